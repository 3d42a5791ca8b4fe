# The chart requests and the list file commands, driven through the test toolkit.
kvarelon_test(chart_requests_test SOURCES chart_requests_test.cpp LIBS kvarelon::app Qt6::Test GUI)
kvarelon_test(file_commands_test SOURCES file_commands_test.cpp LIBS kvarelon::app Qt6::Test GUI)
