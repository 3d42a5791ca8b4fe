kvarelon_test(menu_commands_test SOURCES menu_commands_test.cpp LIBS kvarelon::app GUI)
kvarelon_test(export_test SOURCES export_test.cpp LIBS kvarelon::app GUI)
