// Shows the main window over a site folder with its index document scanned,
// for the accessibility check (a11y_check.py), until it is terminated.
//   mainwin_a11y_harness SITE_FOLDER
#include <QApplication>
#include <QListView>
#include <cstdio>

#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  skeinly::ui::MainWindowServices services;
  services.start_folder = argv[1];
  skeinly::ui::VovAdiz window(services);
  auto* file1 = window.findChild<QListView*>("File1");
  const QModelIndexList hits =
      file1->model()->match(file1->model()->index(0, 0), Qt::DisplayRole,
                            "index.htm", 1, Qt::MatchExactly);
  if (hits.isEmpty()) return 3;
  file1->setCurrentIndex(hits[0]);
  window.ScanCurrentFile();
  window.show();
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
