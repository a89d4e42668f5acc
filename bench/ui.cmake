# The main window's lists against plain baselines: File1 over a big folder
# against a readdir-and-match loop, URLList over a document of many links
# against the scan alone.
add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/ui_lists_bench.cc)
target_link_libraries(bench_ui PRIVATE skeinly_ui benchmark::benchmark Qt6::Widgets)
target_include_directories(bench_ui PRIVATE ${CMAKE_SOURCE_DIR}/tests)
