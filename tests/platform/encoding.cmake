kvarelon_test(cp1251_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/cp1251_test.cpp LIBS kvarelon::platform)
