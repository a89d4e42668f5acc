// The program's entry point: picks the real platform services and runs the
// start of the program.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "app/config_dialog.h"
#include "app/program_arguments.h"
#include "app/startup.h"
#include "app/user_manual.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/mounts.h"
#include "platform/net/curl_remote_checker.h"
#include "platform/pictures/real_picture_sizes.h"
#include "platform/process_launcher.h"
#include "platform/profile_file.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_pointer.h"
#include "platform/real_path.h"
#include "platform/remote_cache.h"
#include "platform/x11/x11_key_sender.h"
#include "platform/x11/x11_window_activator.h"
#include "platform/xdg_paths.h"
#include "settings/app_settings.h"
#include "settings/recent_sites.h"
#include "tools/template_fill.h"
#include "ui/main_window.h"
#include "ui/main_window_services.h"
#include "ui/popup_menus_accessible.h"

int main(int argc, char** argv) {
  using namespace skeinly;
  // Answered before Qt opens the display: --help works without one.
  const app::ProgramArguments asked = app::ReadProgramArguments(
      std::vector<std::string>(argv + 1, argv + argc));
  switch (asked.action) {
    case app::ProgramArguments::Action::kHelp:
    case app::ProgramArguments::Action::kVersion:
      std::fputs(asked.text.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 2;
    case app::ProgramArguments::Action::kError:
      std::fputs(asked.text.c_str(), stderr);
      return 2;
    case app::ProgramArguments::Action::kRun:
      break;
  }
  app::StartPlace start{platform::CurrentFolder(), {}};
  if (!asked.path.empty()) {
    const char* home = std::getenv("HOME");
    const std::optional<app::StartPlace> named =
        app::StartPlaceOf(asked.path, start.folder, home != nullptr ? home : "",
                          platform::RealFileSystem());
    if (!named) {
      std::fprintf(stderr,
                   "skeinly: no folder or document '%s' to open (see skeinly "
                   "--help)\n",
                   asked.path.c_str());
      return 2;
    }
    start = *named;
  }
  QApplication application(argc, argv);
  ui::ExposePopupMenus();
  QApplication::setApplicationName(QStringLiteral("Skeinly"));
  QApplication::setOrganizationName(QStringLiteral("Vantrel"));
  // The end of the program is the main window's close (or the splash's),
  // not the moment no window happens to be visible.
  QApplication::setQuitOnLastWindowClosed(false);

  skeinly::settings::AppSettings settings;
  platform::ProfileFile store(skeinly::settings::SettingsFilePath());
  if (asked.path.empty()) {
    const char* home = std::getenv("HOME");
    start.folder = app::ChooseStartFolder(
        start.folder, home != nullptr ? home : "",
        skeinly::settings::LoadRecentSites(store), platform::RealFileSystem());
  }

  // The site check reads from worker threads; the real file system and
  // folder reader are safe there.
  ui::MainWindowServices window_services{
      .settings = settings,
      .fs = platform::RealFileSystem(),
      .folders = platform::RealFolderReader(),
      .processes = platform::RealProcessLauncher(),
      .pointer = platform::RealPointer(),
      .events = platform::RealEventPump(),
      .windows = platform::RealWindowActivator(),
      .keys = platform::RealKeySender(),
      .clipboard = platform::RealClipboard(),
      .store = store,
      .site_fs = platform::RealFileSystem(),
      .site_folders = platform::RealFolderReader(),
      .site_pictures = platform::RealPictureSizes(),
      .mounts = [] { return platform::ReadMounts(); },
      .remote = &platform::RealRemoteChecker(),
      .remote_cache =
          platform::RemoteCachePath(platform::ProcessXdgEnvironment()),
      .mover = &platform::RealFileMover(),
      // The journal skeinly-fix keeps too: one undo for both.
      .journal_path =
          platform::FixJournalPath(platform::ProcessXdgEnvironment()),
      .start_folder = start.folder,
      .start_document = start.document,
  };
  window_services.open_config = [&settings, &store](QWidget* parent) {
    app::Config::Open(settings, store, parent);
  };
  window_services.template_path =
      tools::FindTemplateFromEnvironment(platform::RealFileSystem());
  window_services.manual_path = app::FindManual(
      app::ManualCandidates(
          platform::FollowLinks("/proc/self/exe").path,
          platform::DataDirs(platform::ProcessXdgEnvironment())),
      platform::RealFileSystem());

  app::StartupServices services;
  services.settings = &settings;
  services.store = &store;
  services.launcher = &platform::RealProcessLauncher();
  services.pointer = &platform::RealPointer();
  services.events = &platform::RealEventPump();
  services.load_main_window = [&window_services] {
    return std::make_unique<ui::VovAdiz>(window_services);
  };

  app::Startup startup(std::move(services));
  startup.Main();
  return application.exec();
}
