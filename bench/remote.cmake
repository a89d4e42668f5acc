# The remote checker against a loopback server with delayed answers, held
# against the ideal schedule for its limits, with its peak memory and the
# time a cancel takes (bench_remote_check).
add_executable(bench_remote_check ${CMAKE_CURRENT_LIST_DIR}/remote_check_bench.cc)
target_link_libraries(bench_remote_check PRIVATE skeinly_platform_net benchmark::benchmark)
target_include_directories(bench_remote_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(bench_remote_check PRIVATE
  SKEINLY_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  SKEINLY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
