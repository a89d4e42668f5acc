/*
 * Moves the user's settings between an AppSettings and a profile store, where they lie in two
 * sections, one for the identity and one for the external programs. LoadSettings reads every entry
 * and then passes them to SaveSettings, so loading writes to the store as well.
 */
#include "settings/app_settings.h"

#include <vector>

#include "platform/profile_store.h"
#include "platform/xdg_paths.h"

namespace skeinly::settings {
namespace {

constexpr char kTagInfo[] = "TagInfo";
constexpr char kApplications[] = "Applications";

}  // namespace

void LoadSettings(AppSettings& settings, platform::ProfileStore& store) {
  auto read = [&store](const char* section, const char* key) {
    return store.ReadProfileString(section, key, "");
  };
  settings.Name = read(kTagInfo, "Name");
  settings.Mail = read(kTagInfo, "Mail");
  settings.Editor = read(kApplications, "Editor");
  settings.EditorName = read(kApplications, "EditorName");
  settings.TextEditor = read(kApplications, "TextEditor");
  settings.TextEditorName = read(kApplications, "TextEditorName");
  settings.GraphicsEditor = read(kApplications, "GraphicsEditor");
  settings.Browser = read(kApplications, "Browser");
  // Storing the values straight back gives the store an entry for each key, even one it lacked
  // before the load.
  SaveSettings(settings, store);
}

void SaveSettings(const AppSettings& settings, platform::ProfileStore& store) {
  // This order fixes the layout of a newly created file.
  store.WriteProfileStrings({
      {kTagInfo, "Mail", settings.Mail},
      {kTagInfo, "Name", settings.Name},
      {kApplications, "Editor", settings.Editor},
      {kApplications, "Browser", settings.Browser},
      {kApplications, "EditorName", settings.EditorName},
      {kApplications, "TextEditor", settings.TextEditor},
      {kApplications, "TextEditorName", settings.TextEditorName},
      {kApplications, "GraphicsEditor", settings.GraphicsEditor},
  });
}

// Writes just the two identity entries, so changes to the program entries in `settings` do not
// reach the store through this call.
void SaveIdentity(const AppSettings& settings, platform::ProfileStore& store) {
  store.WriteProfileStrings({
      {kTagInfo, "Mail", settings.Mail},
      {kTagInfo, "Name", settings.Name},
  });
}

std::string SettingsFilePath() {
  return platform::ConfigHome(platform::ProcessXdgEnvironment()) +
         "/Vantrel.INI";
}

}  // namespace skeinly::settings
