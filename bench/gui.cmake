# The desktop program's start against a bare Qt 6 window, each a whole
# process on a private Xvfb, timed from exec to its first window mapped
# (bench_gui_start).
add_executable(skeinly_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cc)
target_link_libraries(skeinly_bare_window PRIVATE Qt6::Widgets)
add_executable(bench_gui_start ${CMAKE_CURRENT_LIST_DIR}/gui_start_bench.cc)
target_link_libraries(bench_gui_start PRIVATE PkgConfig::X11)
target_compile_definitions(bench_gui_start PRIVATE
  SKEINLY_PROGRAM_BINARY="$<TARGET_FILE:skeinly>"
  SKEINLY_BARE_WINDOW_BINARY="$<TARGET_FILE:skeinly_bare_window>")
add_dependencies(bench_gui_start skeinly skeinly_bare_window)
