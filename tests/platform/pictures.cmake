# Picture sizes from the files' headers, on byte fixtures and real files.
skeinly_add_test(NAME picture_header_test KIND unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_header_test.cc
  LIBS skeinly_platform_pictures)
