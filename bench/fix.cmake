# A move's preview and write on a generated site against the site check of
# the same site and a plain atomic write of the same files (bench_fix).
add_executable(bench_fix ${CMAKE_CURRENT_LIST_DIR}/fix_move_bench.cc)
target_link_libraries(bench_fix PRIVATE skeinly_fix skeinly_platform_pictures)
