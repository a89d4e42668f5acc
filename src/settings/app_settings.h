#ifndef SKEINLY_SETTINGS_APP_SETTINGS_H_
#define SKEINLY_SETTINGS_APP_SETTINGS_H_

#include <string>

namespace skeinly::platform {
class ProfileStore;
}  // namespace skeinly::platform

namespace skeinly::settings {

// The user's identity and the external programs, held for the whole run.
// One instance is owned by the program's start and handed to every window
// that reads or changes it. Fields hold any text; nothing is validated.
struct AppSettings {
  std::string Name;            // [TagInfo] the user's name
  std::string Mail;            // [TagInfo] the user's e-mail address
  std::string Editor;          // [Applications] command of the HTML editor
  std::string EditorName;      // [Applications] its main window's title
  std::string TextEditor;      // [Applications] command of the text editor
  std::string TextEditorName;  // [Applications] its main window's title
  std::string GraphicsEditor;  // [Applications] command of the graphics editor
  std::string Browser;         // [Applications] command of the web browser
};

// Fills every field from `store` (a missing key reads as empty) and at once
// writes them all back, so that after each start the store holds every key.
void LoadSettings(AppSettings& settings, platform::ProfileStore& store);

// Writes all eight fields to `store` in one step. A failure is not
// reported: the record keeps its values for the rest of the run.
void SaveSettings(const AppSettings& settings, platform::ProfileStore& store);

// Writes the user's name and e-mail address (Name and Mail) to `store` in
// one step, leaving every other value of the store as it is. A failure is
// not reported, as for SaveSettings.
void SaveIdentity(const AppSettings& settings, platform::ProfileStore& store);

// Where the settings file lives: "Vantrel.INI" in the user's configuration
// folder (platform::ConfigHome of the process environment).
std::string SettingsFilePath();

}  // namespace skeinly::settings

#endif  // SKEINLY_SETTINGS_APP_SETTINGS_H_
