add_executable(charts_bench charts_bench.cpp)
target_link_libraries(charts_bench PRIVATE kvarelon::charts benchmark::benchmark_main
  kvarelon_warnings)
