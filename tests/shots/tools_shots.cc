// The size and time estimate, the image viewer and the attribute panel.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <QLocale>
#include <QWidget>
#include <memory>

#include "platform/file_system.h"
#include "shots/shot_registry.h"
#include "tools/info_form_dialog.h"
#include "tools/view_image_dialog.h"
#include "ui/main_window.h"

namespace skeinly::shots {
namespace {

const QString kSite = QStringLiteral(SKEINLY_TEST_DATA "/tools/site");

// A copy of the tools' fixture site, so nothing can touch the sources.
QString SiteCopy() {
  const QString to =
      QString::fromStdString(FixtureFolder()) + QStringLiteral("/tools-site");
  QDirIterator it(kSite, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString target = to + from.mid(kSite.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(from, target);
  }
  return to;
}

// Makes row `text` of the list `name` its current entry.
void Pick(QWidget& window, const char* name, const QString& text) {
  auto* view = window.findChild<QListView*>(QString::fromLatin1(name));
  if (view == nullptr) return;
  const QModelIndexList hits = view->model()->match(
      view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
  if (!hits.isEmpty()) {
    view->selectionModel()->setCurrentIndex(
        hits[0], QItemSelectionModel::ClearAndSelect);
  }
}

const ShotRegistrar kInfoForm("info_form", [] {
  tools::InfoSizes sizes;
  sizes.document_size = 18734;
  sizes.images_total_size = 42507;
  sizes.images_count = 7;
  return std::make_unique<tools::InfoForm>(
      QStringLiteral("index.htm"), sizes,
      QLocale(QLocale::English, QLocale::UnitedStates));
});

const ShotRegistrar kViewImage("view_image", [] {
  auto viewer = std::make_unique<tools::ViewImage>(platform::RealFileSystem());
  viewer->Open(QStringLiteral("images/logo.gif"),
               kSite + QStringLiteral("/images/logo.gif"));
  return viewer;
});

const ShotRegistrar kAttributePanel("attribute_panel", [] {
  ui::MainWindowServices services;
  services.start_folder = SiteCopy().toStdString();
  auto window = std::make_unique<ui::VovAdiz>(std::move(services));
  Pick(*window, "File1", QStringLiteral("page.htm"));
  window->ScanCurrentFile();
  Pick(*window, "PIXList", QStringLiteral("images/logo.gif"));
  window->OptionButtonClicked(7);  // "Attributes"
  return window;
});

}  // namespace
}  // namespace skeinly::shots
