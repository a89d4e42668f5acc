#ifndef SKEINLY_UI_MAIN_WINDOW_SERVICES_H_
#define SKEINLY_UI_MAIN_WINDOW_SERVICES_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/editor_driver.h"

class QWidget;

namespace skeinly::settings {
struct AppSettings;
}  // namespace skeinly::settings

namespace skeinly::platform {
class Clipboard;
class EventPump;
class FileMover;
class FileSystem;
class FolderReader;
class PictureSizes;
struct MountPoint;
class Pointer;
class ProcessLauncher;
class ProfileStore;
class RemoteChecker;
}  // namespace skeinly::platform

namespace skeinly::ui {

// What the main window reaches the outside world through; every service is
// required (the program passes the real ones, tests pass fakes) and must
// outlive the window. The window never picks a service of its own.
struct MainWindowServices {
  skeinly::settings::AppSettings& settings;
  platform::FileSystem& fs;
  platform::FolderReader& folders;
  platform::ProcessLauncher& processes;
  platform::Pointer& pointer;
  platform::EventPump& events;
  platform::WindowActivator& windows;
  platform::KeySender& keys;
  platform::Clipboard& clipboard;
  // The settings file, where the new-document dialog's Okay keeps a changed
  // name and e-mail address for the next start, and where the remote
  // checks' limits ([RemoteChecks]) are read at each check.
  platform::ProfileStore& store;

  // The site check reads through these from its worker threads, so they
  // must be safe there (the window's own `fs` and `folders` need not be).
  platform::FileSystem& site_fs;
  platform::FolderReader& site_folders;
  platform::PictureSizes& site_pictures;

  // The drives Drive1 offers, read at start and again each time its list
  // opens.
  std::function<std::vector<platform::MountPoint>()> mounts;

  // Shows the configuration dialog modal over `parent` ("Config" button);
  // empty: the button does nothing.
  std::function<void(QWidget* parent)> open_config = {};

  // Asks remote links and images on request; null: the program offers no
  // remote check (the menu's actions say so).
  platform::RemoteChecker* remote = nullptr;
  // The file remote verdicts are kept in between runs
  // (platform::RemoteCachePath); empty: none are kept.
  std::string remote_cache = {};

  // Renames and folders made by a move of the lists' files and folders,
  // and the file keeping the journal of the last move (the one
  // `skeinly-fix undo` reads); either unset: no move is offered.
  platform::FileMover* mover = nullptr;
  std::string journal_path = {};

  // The new-document template loaded into Editor2 at start; empty: none.
  std::string template_path = {};
  // The user's guide F1 opens in the browser; empty: none was found.
  std::string manual_path = {};

  // The folder the folder and file lists start at (absolute).
  std::string start_folder;
  // A document of `start_folder` (its name) scanned at the start, as a
  // click on it would; empty, or a name the file list does not show: none.
  std::string start_document = {};

  // The longest time between the two clicks of a double click on Dir1, in
  // milliseconds; unset means the desktop's setting, read at each click.
  std::optional<int> double_click_ms = {};

  // How long the editors may take to show their windows.
  platform::EditorWaits editor_waits = {};
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MAIN_WINDOW_SERVICES_H_
