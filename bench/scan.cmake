# The document scan against a plain walk in one process: the text walk
# against a memchr walk per target (bench_scan).
add_library(skeinly_bench_site STATIC ${CMAKE_CURRENT_LIST_DIR}/scan_site.cc)
target_include_directories(skeinly_bench_site PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(bench_scan ${CMAKE_CURRENT_LIST_DIR}/scan_walk_bench.cc)
target_link_libraries(bench_scan PRIVATE skeinly_scan skeinly_bench_site
                      benchmark::benchmark)

# The reference resolver on case-variant folders and long climbs against
# plain references of the same length (bench_resolver).
add_executable(bench_resolver ${CMAKE_CURRENT_LIST_DIR}/resolver_bench.cc)
target_link_libraries(bench_resolver PRIVATE skeinly_scan benchmark::benchmark)

# The shown-text rule on documents and references against a plain copy
# (bench_text_encoding).
add_executable(bench_text_encoding ${CMAKE_CURRENT_LIST_DIR}/text_encoding_bench.cc)
target_link_libraries(bench_text_encoding PRIVATE skeinly_scan skeinly_bench_site
                      benchmark::benchmark)
