# The document scanner: text buffer, status lists, path rules, the scan and
# its report tool.
foreach(name text_buffer picture_list path_rules attribute_capture document_scan
             html_references
             info_sizes
             status_recheck
             presence_memory
             remote_verdicts
             report)
  skeinly_add_test(NAME scan_${name}_test KIND unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cc LIBS skeinly_scan)
endforeach()
if(TARGET skeinly-scan)
  skeinly_add_test(NAME scan_cli_test KIND unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeinly_scan_cli_test.cc LIBS skeinly_scan)
  target_compile_definitions(scan_cli_test PRIVATE
    SKEINLY_SCAN_BINARY="$<TARGET_FILE:skeinly-scan>"
    SKEINLY_VERSION="${PROJECT_VERSION}")
  add_dependencies(scan_cli_test skeinly-scan)
  skeinly_add_test(NAME scan_cli_remote_test KIND unit TIMEOUT 120
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeinly_scan_remote_test.cc)
  target_compile_definitions(scan_cli_remote_test PRIVATE
    SKEINLY_SCAN_BINARY="$<TARGET_FILE:skeinly-scan>")
  add_dependencies(scan_cli_remote_test skeinly-scan)
endif()
