# The small rules every layer shares: ASCII letter case.
skeinly_add_test(NAME platform_ascii_test KIND unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ascii_test.cc
  LIBS skeinly_platform_core)
