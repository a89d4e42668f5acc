// Shows the main window over a site folder with its index document scanned,
// for the accessibility check (a11y_check.py), until it is terminated.
//   main_window_a11y_harness SITE_FOLDER [--remote | --site | --active |
//                                         --menu]
// With --remote, the document's remote links are checked first, through a
// fake checker that finds http://example.com/ broken. With --site, F7 is
// pressed in the folder list once the window shows, which opens the "Site
// check" window on SITE_FOLDER; that check reads its first document and
// then holds until a line (or the end) arrives on standard input, so a screen
// reader can read it mid-way. With --active, the window is active before it
// says it is ready, so keys typed then reach it. With --menu, the link
// list's context menu is opened from the keyboard once the window shows,
// and stays open.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include "platform/mounts.h"
#include "support/fake_remote_checker.h"
#include "support/gated_file_system.h"
#include "support/window_services.h"
#include "ui/main_window.h"
#include "ui/popup_menus_accessible.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  skeinly::ui::ExposePopupMenus();  // as the program does
  if (argc < 2) return 2;
  const bool remote = argc > 2 && std::strcmp(argv[2], "--remote") == 0;
  const bool site = argc > 2 && std::strcmp(argv[2], "--site") == 0;
  const bool active = argc > 2 && std::strcmp(argv[2], "--active") == 0;
  const bool menu = argc > 2 && std::strcmp(argv[2], "--menu") == 0;
  // The check reads its first document, then waits for Open().
  skeinly::fakes::GatedFileSystem gate(1);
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
  if (active) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return 6;
  }
  if (menu) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return 6;
    auto* links = window.findChild<QListView*>("URLList");
    if (links == nullptr) return 4;
    links->setFocus();
    links->setCurrentIndex(links->model()->index(0, 0));
    // The menu runs its own loop; it opens once the main loop runs.
    QTimer::singleShot(0, links, [links] {
      QTest::keyClick(links, Qt::Key_F10, Qt::ShiftModifier);
    });
  }
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
