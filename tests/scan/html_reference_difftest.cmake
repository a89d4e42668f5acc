# The references skeinly-scan lists against an HTML5 parser that is not ours
# (html5lib): on the hand-made fixtures, and on every page of a few small
# Debian HTML manuals that scripts/deps.sh test installs (skipped where one
# is missing). Debian's own interpreter runs them, since that is where the
# parser's package installs.
if(TARGET skeinly-scan)
  set(difftest ${CMAKE_CURRENT_LIST_DIR}/html_reference_difftest.py)
  add_test(NAME scan_html_reference_difftest
           COMMAND /usr/bin/python3 ${difftest} --scan $<TARGET_FILE:skeinly-scan>
                   --fixtures ${CMAKE_SOURCE_DIR}/tests/data/scan/html)
  add_test(NAME scan_html_reference_manuals_difftest
           COMMAND /usr/bin/python3 ${difftest} --scan $<TARGET_FILE:skeinly-scan>
                   --manuals debian-faq m4-doc libjansson-doc maint-guide)
  foreach(name scan_html_reference_difftest scan_html_reference_manuals_difftest)
    set(home ${SKEINLY_TEST_HOME}/${name})
    file(MAKE_DIRECTORY ${home})
    set_tests_properties(${name} PROPERTIES
      LABELS differential TIMEOUT 120 SKIP_RETURN_CODE 77
      ENVIRONMENT "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache")
  endforeach()
endif()
