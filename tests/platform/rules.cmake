# The small rules every layer shares: ASCII letter case and the base folders
# of the desktop's folder convention.
skeinly_add_test(NAME platform_ascii_test KIND unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ascii_test.cc
  LIBS skeinly_platform_core)
skeinly_add_test(NAME platform_xdg_paths_test KIND unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xdg_paths_test.cc
  LIBS skeinly_platform_core)
