kvarelon_test(qt_canvas_test SOURCES qt_canvas_test.cpp LIBS kvarelon::platform GUI)
