# The main window's rules without a window, then the window itself.
skeinly_add_test(NAME main_window_logic_test KIND unit
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/click_pairing_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/navigation_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/row_carry_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/link_drag_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/new_document_from_link_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/folder_watch_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/action_bar_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/remote_checks_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/site_check_opener_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/report_export_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/reference_caveats_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/move_targets_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/diff_rows_test.cc
                 LIBS skeinly_ui)
skeinly_add_test(NAME main_window_widget_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_list_model_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/main_window_watch_test.cc
                 LIBS skeinly_ui)

# The accessibility check: an AT-SPI client reads the window of a small
# harness under a private X server and D-Bus session.
add_executable(main_window_a11y_harness ${CMAKE_CURRENT_LIST_DIR}/a11y_harness.cc)
target_link_libraries(main_window_a11y_harness PRIVATE skeinly_ui Qt6::Widgets Qt6::Test)
target_include_directories(main_window_a11y_harness PRIVATE ${CMAKE_SOURCE_DIR}/tests)
set(main_window_a11y_home ${SKEINLY_TEST_HOME}/main_window_a11y_check)
file(MAKE_DIRECTORY ${main_window_a11y_home})
add_test(NAME main_window_a11y_check
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh --no-wm /usr/bin/python3
                 ${CMAKE_CURRENT_LIST_DIR}/a11y_check.py
                 $<TARGET_FILE:main_window_a11y_harness>
                 ${CMAKE_SOURCE_DIR}/tests/data/ui/site)
set_tests_properties(main_window_a11y_check PROPERTIES
  LABELS x11
  TIMEOUT 120
  ENVIRONMENT "HOME=${main_window_a11y_home};XDG_CONFIG_HOME=${main_window_a11y_home}/.config;XDG_RUNTIME_DIR=${main_window_a11y_home}/run")

# Remote links checked from the link list's menu, against a fake checker, and
# kept between runs, against a web server on the loopback address.
skeinly_add_test(NAME main_window_remote_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_remote_test.cc
                         ${CMAKE_CURRENT_LIST_DIR}/main_window_remote_cache_test.cc
                 LIBS skeinly_ui skeinly_platform_net)

# The "Site check" window, alone and opened from the main window.
skeinly_add_test(NAME site_check_window_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/site_check_window_test.cc
                         ${CMAKE_SOURCE_DIR}/tests/site/site_fixture.cc
                 LIBS skeinly_ui)

# Moving and renaming from the lists, previewed, written and undone.
skeinly_add_test(NAME site_moves_test KIND widget
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/site_moves_test.cc
                         ${CMAKE_SOURCE_DIR}/tests/fix/move_site.cc
                         ${CMAKE_SOURCE_DIR}/tests/site/site_fixture.cc
                 LIBS skeinly_ui)

# Rename from the context menu, a file dragged onto a folder, the preview
# read by a screen reader, Okay and Ctrl+Z, on a real X server.
set(site_moves_x11_home ${SKEINLY_TEST_HOME}/site_moves_x11_check)
file(MAKE_DIRECTORY ${site_moves_x11_home})
add_test(NAME site_moves_x11_check
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh /usr/bin/python3
                 ${CMAKE_CURRENT_LIST_DIR}/move_x11_check.py
                 $<TARGET_FILE:main_window_a11y_harness>
                 ${CMAKE_SOURCE_DIR}/tests/data/ui/site)
set_tests_properties(site_moves_x11_check PROPERTIES
  LABELS x11
  TIMEOUT 120
  RESOURCE_LOCK skeinly_x11
  ENVIRONMENT "HOME=${site_moves_x11_home};XDG_CONFIG_HOME=${site_moves_x11_home}/.config;XDG_STATE_HOME=${site_moves_x11_home}/.local/state;XDG_RUNTIME_DIR=${site_moves_x11_home}/run")
