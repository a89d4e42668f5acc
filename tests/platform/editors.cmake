# Window activation, keystrokes and the clipboard.
skeinly_add_test(NAME window_match_test KIND unit
  SOURCES window_match_test.cc LIBS skeinly_platform_core)
skeinly_add_test(NAME key_notation_test KIND unit
  SOURCES key_notation_test.cc LIBS skeinly_platform_core)
skeinly_add_test(NAME editor_driver_test KIND unit
  SOURCES editor_driver_test.cc LIBS skeinly_platform_core)
skeinly_add_test(NAME x11_editor_test KIND x11 TIMEOUT 240
  SOURCES x11_editor_test.cc LIBS skeinly_platform_x11 skeinly_platform_qt PkgConfig::X11)
skeinly_add_test(NAME x11_no_session_test KIND widget
  SOURCES x11_no_session_test.cc LIBS skeinly_platform_x11 skeinly_platform_qt)
skeinly_add_test(NAME editor_line_test KIND unit
  SOURCES editor_line_test.cc LIBS skeinly_platform_core)
