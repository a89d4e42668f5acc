#ifndef SKEINLY_UI_EXTERNAL_PROGRAMS_H_
#define SKEINLY_UI_EXTERNAL_PROGRAMS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/editor_driver.h"

namespace skeinly::settings {
struct AppSettings;
}  // namespace skeinly::settings

namespace skeinly::platform {
class EventPump;
class FileSystem;
class ProcessLauncher;
}  // namespace skeinly::platform

namespace skeinly::scan {
class PictureList;
}  // namespace skeinly::scan

namespace skeinly::ui {

// What ExternalPrograms drives; all must be non-null and outlive it.
struct ExternalProgramServices {
  platform::ProcessLauncher* processes = nullptr;
  platform::WindowActivator* windows = nullptr;
  platform::KeySender* keys = nullptr;
  platform::EventPump* events = nullptr;
  platform::FileSystem* fs = nullptr;
  platform::EditorWaits editor_waits = {};
};

// Opens documents and images in the external programs the user configured.
// Holds no state between calls: the settings are read at every call, so a
// change in the configuration applies to the next press of a button.
// A step that fails ends the action; each action returns, for the user, why
// it did nothing (empty when it did its work), and says nothing of failures
// after the program was started.
class ExternalPrograms {
 public:
  explicit ExternalPrograms(const ExternalProgramServices& services)
      : services_(services) {}

  // Opens the documents `selected_names` of `folder`, in the given order, in
  // the HTML editor: activates the window titled EditorName, or starts the
  // Editor command and waits for its window; then for each document
  // re-activates that window and runs File > Open with the document's path.
  // Keys go to the editor's own window only: when it cannot be found or
  // activated, or a step shows no effect, nothing more is typed.
  std::string OpenInHtmlEditor(const skeinly::settings::AppSettings& settings,
                               std::string_view folder,
                               const std::vector<std::string>& selected_names);

  // The same with TextEditor and TextEditorName, and Window > Tile after
  // each document (an editor without such a menu is left alone).
  std::string OpenInTextEditor(const skeinly::settings::AppSettings& settings,
                               std::string_view folder,
                               const std::vector<std::string>& selected_names);

  // Starts the Browser command with the path of `file_names[index]` as one
  // argument; nothing when `index` names no entry (-1: no current entry).
  std::string OpenInBrowser(const skeinly::settings::AppSettings& settings,
                            std::string_view folder,
                            const std::vector<std::string>& file_names,
                            int index);

  // Starts the Browser command with the user's guide `manual_path` (empty:
  // none was found, which is said instead) as one argument.
  std::string OpenManual(const skeinly::settings::AppSettings& settings,
                         const std::string& manual_path);

  // Starts the GraphicsEditor command with the file the scan found for image
  // `selected` (its resolved_path) as one argument; only an image whose
  // status is Found is opened, nothing when `selected` names no entry.
  std::string OpenInGraphicsEditor(
      const skeinly::settings::AppSettings& settings,
      const scan::PictureList& images, int selected);

 private:
  std::string OpenDocuments(const std::string& command,
                            const std::string& title, std::string_view folder,
                            const std::vector<std::string>& names, bool tile);

  ExternalProgramServices services_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_EXTERNAL_PROGRAMS_H_
