# The estimate, the viewer and the attribute editor driven through the main
# window's buttons.
skeinly_add_test(NAME main_window_tools_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_tools_test.cc
                 LIBS skeinly_ui)
