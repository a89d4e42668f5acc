# The external programs' key sequences and command lines, and their wiring
# into the main window (drag of a missing link, drop on File1, template
# preload).
skeinly_add_test(NAME external_programs_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/external_programs_test.cc
                 LIBS skeinly_ui)
skeinly_add_test(NAME main_window_launch_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_launch_test.cc
                 LIBS skeinly_ui)
