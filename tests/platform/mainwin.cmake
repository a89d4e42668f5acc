skeinly_add_test(NAME mainwin_platform_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/mounts_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/folder_reader_test.cc
                 LIBS skeinly_platform_core)
