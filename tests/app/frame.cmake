# The settings record, the start of the program and the configuration dialog.
skeinly_add_test(NAME app_settings_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_settings_test.cc
                 LIBS skeinly_settings)
skeinly_add_test(NAME app_startup_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cc
                 LIBS skeinly_app)
skeinly_add_test(NAME app_config_dialog_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_dialog_test.cc
                 LIBS skeinly_app)
