# The whole-site check on a generated site against a floor on the same
# threads, its thread scaling, peak memory and second check (bench_site).
add_executable(bench_site ${CMAKE_CURRENT_LIST_DIR}/site_check_bench.cc)
target_link_libraries(bench_site PRIVATE skeinly_site skeinly_platform_pictures skeinly_bench_site)
