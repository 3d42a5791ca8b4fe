# Charts rendered into picture files, in this process and by the program run without a display.
kvarelon_test(render_test SOURCES render_test.cpp LIBS kvarelon::cli GUI)
add_dependencies(render_test kvarelon)
target_compile_definitions(render_test PRIVATE KVARELON_EXECUTABLE="$<TARGET_FILE:kvarelon>")
