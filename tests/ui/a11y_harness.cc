// Shows the main window over a site folder with its index document scanned,
// for the accessibility check (a11y_check.py), until it is terminated.
//   main_window_a11y_harness SITE_FOLDER [--remote | --site]
// With --remote, the document's remote links are checked first, through a
// fake checker that finds http://example.com/ broken. With --site, F7 is
// pressed in the folder list once the window shows, which opens the "Site
// check" window on SITE_FOLDER; that check reads its first document and
// then holds until a line (or the end) arrives on standard input, so a screen
// reader can read it mid-way.
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include "platform/file_system.h"
#include "platform/mounts.h"
#include "support/fake_remote_checker.h"
#include "support/window_services.h"
#include "ui/main_window.h"

namespace {

// The real file system, but every document read after the first waits
// until Open(): the check stops after one document, for as long as the
// caller likes.
class GatedFileSystem final : public skeinly::platform::FileSystem {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

  std::optional<std::string> ReadFile(const std::string& path) override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (reads_++ > 0) opened_.wait(lock, [this] { return open_; });
    }
    return base_.ReadFile(path);
  }
  std::optional<std::uint64_t> FileLength(const std::string& path) override {
    return base_.FileLength(path);
  }
  std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) override {
    return base_.ListFolder(path);
  }
  std::optional<skeinly::platform::FileStamp> Stamp(
      const std::string& path) override {
    return base_.Stamp(path);
  }
  bool IsWriteProtected(const std::string& path) override {
    return base_.IsWriteProtected(path);
  }
  bool WriteFile(const std::string&, std::string_view) override {
    return false;
  }

 private:
  skeinly::platform::FileSystem& base_ = skeinly::platform::RealFileSystem();
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  int reads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const bool remote = argc > 2 && std::strcmp(argv[2], "--remote") == 0;
  const bool site = argc > 2 && std::strcmp(argv[2], "--site") == 0;
  GatedFileSystem gate;
  skeinly::fakes::WindowServices fakes;
  if (site) fakes.site_fs = &gate;
  skeinly::ui::MainWindowServices services = fakes.Make(argv[1]);
  services.mounts = skeinly::platform::ReadMounts;
  if (site) {
    // A line or the end of standard input lets the site check go on.
    auto* go = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(go, &QSocketNotifier::activated, [&gate, go] {
      char byte;
      if (read(STDIN_FILENO, &byte, 1) <= 0 || byte == '\n') {
        go->setEnabled(false);
        gate.Open();
      }
    });
    // The window's check may wait on the gate from its own thread: open it
    // before the window goes.
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [&gate] { gate.Open(); });
  }
  skeinly::fakes::FakeRemoteChecker checker;
  checker.Answer("http://example.com/",
                 skeinly::platform::RemoteVerdict::Broken,
                 "broken (404 Not Found)");
  if (remote) services.remote = &checker;
  skeinly::ui::VovAdiz window(services);
  auto* file1 = window.findChild<QListView*>("File1");
  const QModelIndexList hits =
      file1->model()->match(file1->model()->index(0, 0), Qt::DisplayRole,
                            "index.htm", 1, Qt::MatchExactly);
  if (hits.isEmpty()) return 3;
  file1->setCurrentIndex(hits[0]);
  window.ScanCurrentFile();
  if (remote) {
    window.CheckRemoteLinks();
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!window.RemoteCheckRunning()) wait.quit();
    });
    poll.start(10);
    wait.exec();
  }
  window.show();
  if (site) {
    auto* dir1 = window.findChild<QListView*>("Dir1");
    if (dir1 == nullptr) return 4;
    // The shortcut belongs to the window: it answers only while the window
    // is active.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return 6;
    // Through the shortcut map, as a key the user types.
    QTest::keyClick(dir1, Qt::Key_F7);
    if (window.SiteCheckWindowShown() == nullptr) return 5;
  }
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
