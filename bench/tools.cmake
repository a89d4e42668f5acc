# The new document's template fill over many placeholders against the same
# fill over a template of the same size without any (bench_tools).
add_executable(bench_tools ${CMAKE_CURRENT_LIST_DIR}/template_fill_bench.cc)
target_link_libraries(bench_tools PRIVATE skeinly_tools_core benchmark::benchmark)
