# The size and time estimate, the attribute editor's logic, the image viewer
# and the estimate's window.
skeinly_add_test(NAME tools_logic_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/estimate_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/image_attributes_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/attribute_apply_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/attribute_session_test.cc
                 LIBS skeinly_tools_core)
skeinly_add_test(NAME tools_widget_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/info_form_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/picture_viewer_test.cc
                 LIBS skeinly_tools_dialogs)
