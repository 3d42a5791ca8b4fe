add_executable(list_bench ${CMAKE_CURRENT_LIST_DIR}/list_bench.cpp)
target_link_libraries(list_bench PRIVATE kvarelon::list benchmark::benchmark_main
  kvarelon_warnings)
