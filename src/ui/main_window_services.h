#ifndef SKEINLY_UI_MAIN_WINDOW_SERVICES_H_
#define SKEINLY_UI_MAIN_WINDOW_SERVICES_H_

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace skeinly::app {
struct AppSettings;
}  // namespace skeinly::app

namespace skeinly::platform {
class Clipboard;
class EventPump;
class FileSystem;
class FolderReader;
class KeySender;
struct MountPoint;
class Pointer;
class ProcessLauncher;
class ProfileStore;
class RemoteChecker;
class WindowActivator;
}  // namespace skeinly::platform

namespace skeinly::ui {

// What the main window reaches the outside world through. All pointers are
// non-owning and must outlive the window; any may be null in a test that does
// not use it (the window falls back to the real file system, folder reader
// and mounts for those, and skips the others).
struct MainWindowServices {
  app::AppSettings* settings = nullptr;
  platform::FileSystem* fs = nullptr;
  platform::FolderReader* folders = nullptr;
  platform::ProcessLauncher* launcher = nullptr;
  platform::Pointer* pointer = nullptr;
  platform::EventPump* events = nullptr;
  platform::WindowActivator* windows = nullptr;
  platform::KeySender* keys = nullptr;
  platform::Clipboard* clipboard = nullptr;
  // The settings file, where the new-document dialog's Okay keeps a changed
  // name and e-mail address for the next start.
  platform::ProfileStore* store = nullptr;

  // Shows the configuration dialog modal over `parent` ("Config" button).
  std::function<void(QWidget* parent)> open_config;

  // The new-document template loaded into Editor2 at start.
  std::string template_path;

  // The folder the folder and file lists start at; empty means the process's
  // current folder.
  std::string start_folder;

  // The drives Drive1 offers; null means the system's mounted file systems.
  const std::vector<platform::MountPoint>* mounts = nullptr;

  // --- launch ---

  // --- remote checks ---
  // Asks remote links and images on request; null: the program offers no
  // remote check. Its limits come from `store` ([RemoteChecks]), read at
  // each check; defaults without a store.
  platform::RemoteChecker* remote = nullptr;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MAIN_WINDOW_SERVICES_H_
