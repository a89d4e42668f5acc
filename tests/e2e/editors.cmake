# The main window with real editors on a private X display (featherpad, then
# mousepad); skipped for an editor that is not installed.
skeinly_add_test(NAME editors_e2e_test KIND x11 TIMEOUT 280
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/editors_e2e_test.cc
                 LIBS skeinly_ui skeinly_platform_x11)
