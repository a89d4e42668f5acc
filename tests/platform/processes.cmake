# Starting the external programs.
skeinly_add_test(NAME platform_process_launcher_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/process_launcher_test.cc
                 LIBS skeinly_platform_core)
