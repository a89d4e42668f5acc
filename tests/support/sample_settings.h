#ifndef SKEINLY_TESTS_SUPPORT_SAMPLE_SETTINGS_H_
#define SKEINLY_TESTS_SUPPORT_SAMPLE_SETTINGS_H_

#include "settings/app_settings.h"

namespace skeinly::testing {

// The settings of a user who filled in every field: each program is named
// by a plain command (the browser's with an option), and each editor's name
// is the title its windows carry.
inline skeinly::settings::AppSettings SampleSettings() {
  skeinly::settings::AppSettings s;
  s.Name = "Ann";
  s.Mail = "ann@example.org";
  s.Editor = "bluefish --new";
  s.EditorName = "Bluefish";
  s.TextEditor = "mousepad";
  s.TextEditorName = "Mousepad";
  s.GraphicsEditor = "gimp";
  s.Browser = "firefox --new-window";
  return s;
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_SAMPLE_SETTINGS_H_
