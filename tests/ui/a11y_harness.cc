// Shows the main window over a site folder with its index document scanned,
// for the accessibility check (a11y_check.py), until it is terminated.
//   mainwin_a11y_harness SITE_FOLDER [--remote]
// With --remote, the document's remote links are checked first, through a
// fake checker that finds http://example.com/ broken.
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "support/fake_remote_checker.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  skeinly::ui::MainWindowServices services;
  services.start_folder = argv[1];
  const bool remote = argc > 2 && std::strcmp(argv[2], "--remote") == 0;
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
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
