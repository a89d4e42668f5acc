# Settings-file rules, the settings file, process start and the Qt services.
skeinly_add_test(NAME platform_ini_text_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_text_test.cc
                 LIBS skeinly_platform_core)
skeinly_add_test(NAME platform_profile_file_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_file_test.cc
                 LIBS skeinly_platform_core)
skeinly_add_test(NAME platform_process_launcher_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/process_launcher_test.cc
                 LIBS skeinly_platform_core)
skeinly_add_test(NAME platform_qt_services_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/qt_platform_test.cc
                 LIBS skeinly_platform_qt)
