# The start of the program and the configuration dialog.
skeinly_add_test(NAME app_startup_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cc
                 LIBS skeinly_app)
skeinly_add_test(NAME app_config_dialog_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_dialog_test.cc
                 LIBS skeinly_app)
# The real program under Xvfb and openbox: splash, main window, end.
skeinly_add_test(NAME app_program_x11_test KIND x11
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_x11_test.cc
                 LIBS PkgConfig::X11)
set_property(TEST app_program_x11_test APPEND PROPERTY ENVIRONMENT
             "SKEINLY_BINARY=$<TARGET_FILE:skeinly>")
add_dependencies(app_program_x11_test skeinly)
# The modal windows under Xvfb and openbox: transient for the main window,
# no minimize or maximize.
skeinly_add_test(NAME app_modal_windows_x11_test KIND x11
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/modal_windows_x11_test.cc
                 LIBS skeinly_app skeinly_ui)
