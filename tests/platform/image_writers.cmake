kvarelon_test(image_writers_test SOURCES image_writers_test.cpp LIBS kvarelon::platform GUI)
