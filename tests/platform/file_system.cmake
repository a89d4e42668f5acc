# File queries and atomic writes on the real (POSIX) file system.
skeinly_add_test(NAME posix_file_system_test KIND unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/posix_file_system_test.cc
  LIBS skeinly_platform_core)
