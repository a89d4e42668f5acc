# The document scan against plain baselines: the text walk against a memchr
# walk per target (bench_scan), and skeinly-scan as a process against a
# minimal floor program, with its peak memory (bench_scan_process).
add_library(skeinly_bench_site STATIC ${CMAKE_CURRENT_LIST_DIR}/scan_site.cc)
target_include_directories(skeinly_bench_site PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(bench_scan ${CMAKE_CURRENT_LIST_DIR}/scan_walk_bench.cc)
target_link_libraries(bench_scan PRIVATE skeinly_scan skeinly_bench_site
                      benchmark::benchmark)

add_executable(skeinly_scan_floor ${CMAKE_CURRENT_LIST_DIR}/scan_floor.cc)

add_executable(bench_scan_process ${CMAKE_CURRENT_LIST_DIR}/scan_process_bench.cc)
target_link_libraries(bench_scan_process PRIVATE skeinly_bench_site
                      benchmark::benchmark)
target_compile_definitions(bench_scan_process PRIVATE
  SKEINLY_SCAN_BINARY="$<TARGET_FILE:skeinly-scan>"
  SKEINLY_SCAN_FLOOR_BINARY="$<TARGET_FILE:skeinly_scan_floor>")
add_dependencies(bench_scan_process skeinly-scan skeinly_scan_floor)

# The reference resolver on case-variant folders and long climbs against
# plain references of the same length (bench_resolver).
add_executable(bench_resolver ${CMAKE_CURRENT_LIST_DIR}/resolver_bench.cc)
target_link_libraries(bench_resolver PRIVATE skeinly_scan benchmark::benchmark)

# The shown-text rule on documents and references against a plain copy
# (bench_text_encoding).
add_executable(bench_text_encoding ${CMAKE_CURRENT_LIST_DIR}/text_encoding_bench.cc)
target_link_libraries(bench_text_encoding PRIVATE skeinly_scan skeinly_bench_site
                      benchmark::benchmark)
