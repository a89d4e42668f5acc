# The settings file and the rules of its text.
skeinly_add_test(NAME platform_ini_text_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_text_test.cc
                 LIBS skeinly_platform_core)
skeinly_add_test(NAME platform_profile_file_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_file_test.cc
                 LIBS skeinly_platform_core)
