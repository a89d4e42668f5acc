# The document scanner: text buffer, status lists, path rules, the scan and
# its report tool.
foreach(name text_buffer path_rules attribute_capture document_scan scan_report)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cc)
    string(REGEX REPLACE "^scan_" "" short ${name})
    skeinly_add_test(NAME scan_${short}_test KIND unit
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cc LIBS skeinly_scan)
  endif()
endforeach()
if(TARGET skeinly-scan AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/skeinly_scan_cli_test.cc)
  skeinly_add_test(NAME scan_cli_test KIND unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeinly_scan_cli_test.cc LIBS skeinly_scan)
  target_compile_definitions(scan_cli_test PRIVATE
    SKEINLY_SCAN_BINARY="$<TARGET_FILE:skeinly-scan>")
  add_dependencies(scan_cli_test skeinly-scan)
endif()
