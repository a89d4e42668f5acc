# The drives the system has mounted and the entries of a folder.
skeinly_add_test(NAME platform_drives_and_folders_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/mounts_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/folder_reader_test.cc
                 LIBS skeinly_platform_core)
