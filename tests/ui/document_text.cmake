# A windows-1252 page's references through every place that shows them: the
# window's lists, viewer and new-document dialog, and the command line's
# JSON reports.
if(TARGET skeinly-scan)
  skeinly_add_test(NAME document_text_test KIND widget
                   SOURCES ${CMAKE_CURRENT_LIST_DIR}/document_text_test.cc
                   LIBS skeinly_ui)
  target_compile_definitions(document_text_test PRIVATE
    SKEINLY_SCAN_BINARY="$<TARGET_FILE:skeinly-scan>")
  add_dependencies(document_text_test skeinly-scan)
endif()
