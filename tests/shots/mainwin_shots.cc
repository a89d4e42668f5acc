// The main window after a click on the index page of the fixture site.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <QWidget>
#include <memory>

#include "shots/shot_registry.h"
#include "ui/main_window.h"

namespace skeinly::shots {
namespace {

const QString kSite = QStringLiteral(SKEINLY_TEST_DATA "/ui/site");

// A copy of the site under a short path, so the folder list reads well.
QString SiteCopy() {
  const QString to =
      QString::fromStdString(FixtureFolder()) + QStringLiteral("/site");
  QDirIterator it(kSite, QDir::Files | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString target = to + from.mid(kSite.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(from, target);
  }
  return to;
}

void Select(QWidget& window, const char* list, const QString& text) {
  auto* view = window.findChild<QListView*>(QString::fromLatin1(list));
  if (view == nullptr) return;
  const QModelIndexList hits = view->model()->match(
      view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
  if (!hits.isEmpty()) {
    view->selectionModel()->setCurrentIndex(
        hits[0], QItemSelectionModel::ClearAndSelect);
  }
}

const ShotRegistrar kMainWindow("main_window", [] {
  ui::MainWindowServices services;
  services.start_folder = SiteCopy().toStdString();
  auto window = std::make_unique<ui::VovAdiz>(std::move(services));
  Select(*window, "File1", QStringLiteral("index.htm"));
  window->ScanCurrentFile();
  Select(*window, "URLList", QStringLiteral("missing.htm"));
  return window;
});

}  // namespace
}  // namespace skeinly::shots
