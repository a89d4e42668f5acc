# Template filling, the new-document creation and its parameters dialog.
skeinly_add_test(NAME template_fill_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/template_fill_test.cc
                 LIBS skeinly_tools_core)
skeinly_add_test(NAME new_document_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/new_document_test.cc
                 LIBS skeinly_tools_core)
skeinly_add_test(NAME get_parms_dialog_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/get_parms_dialog_test.cc
                 LIBS skeinly_tools_dialogs)
