// Every service the main window takes: fakes for the programs, keys, pointer,
// clipboard and settings file, over the real file system and folder reader
// (the window tests read fixture folders on disk).
#ifndef SKEINLY_TESTS_SUPPORT_WINDOW_SERVICES_H_
#define SKEINLY_TESTS_SUPPORT_WINDOW_SERVICES_H_

#include <string>
#include <vector>

#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/mounts.h"
#include "platform/pictures/real_picture_sizes.h"
#include "platform/xdg_paths.h"
#include "settings/app_settings.h"
#include "support/fake_clipboard.h"
#include "support/fake_event_pump.h"
#include "support/fake_key_sender.h"
#include "support/fake_pointer.h"
#include "support/fake_process_launcher.h"
#include "support/fake_profile_store.h"
#include "support/fake_window_activator.h"
#include "ui/main_window_services.h"

namespace skeinly::fakes {

struct WindowServices {
  // Services over these members, the lists starting at `start_folder`.
  ui::MainWindowServices Make(const std::string& start_folder) {
    return Make(start_folder, settings, store);
  }
  // The same with the caller's settings record and settings file.
  ui::MainWindowServices Make(const std::string& start_folder,
                              skeinly::settings::AppSettings& with_settings,
                              platform::ProfileStore& with_store) {
    return {
        .settings = with_settings,
        .fs = platform::RealFileSystem(),
        .folders = platform::RealFolderReader(),
        .processes = processes,
        .pointer = pointer,
        .events = events,
        .windows = windows,
        .keys = keys,
        .clipboard = clipboard,
        .store = with_store,
        .site_fs = site_fs != nullptr ? *site_fs : platform::RealFileSystem(),
        .site_folders = platform::RealFolderReader(),
        .site_pictures = platform::RealPictureSizes(),
        .mounts = [this] { return mounts; },
        .mover = &platform::RealFileMover(),
        .journal_path = journal_path,
        .start_folder = start_folder,
        .double_click_ms = double_click_ms,
    };
  }

  skeinly::settings::AppSettings settings;
  FakeProcessLauncher processes;
  FakePointer pointer;
  FakeEventPump events;
  FakeWindowActivator windows;
  FakeKeySender keys;
  FakeClipboard clipboard;
  FakeProfileStore store;
  std::vector<platform::MountPoint> mounts = {{"/", "ext4", "/dev/root"}};
  // Zero: no two clicks of a test pair into a double click, so a test clicks
  // row after row without waiting out the desktop's interval.
  int double_click_ms = 0;
  // The journal of the last move: the test's private state folder's, as
  // the program's is the user's.
  std::string journal_path =
      platform::StateHome(platform::ProcessXdgEnvironment()) +
      "/skeinly/fix-journal";
  // What the site check reads documents through; null: the real file
  // system.
  platform::FileSystem* site_fs = nullptr;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_WINDOW_SERVICES_H_
