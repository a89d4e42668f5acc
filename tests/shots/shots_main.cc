// Takes screenshots of the registered windows on the current X display:
//   skeinly-shots OUTPUT_FOLDER [NAME...]
// Without names every registered window is taken. Meant to run under
// scripts/with-xvfb.sh (a private Xvfb with a window manager), so the
// pictures include the window frames and do not depend on the desktop.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/qt/qt_event_pump.h"
#include "shots/shot_registry.h"

namespace skeinly::shots {

std::vector<Shot>& Shots() {
  static std::vector<Shot> shots;
  return shots;
}

ShotRegistrar::ShotRegistrar(std::string name, ShotFactory make) {
  Shots().push_back({std::move(name), std::move(make)});
}

const std::string& FixtureFolder() {
  // Made on first use, removed with its name when the program ends.
  struct Folder {
    Folder() : path(QDir::tempPath().toStdString() + "/skeinly-shots-XXXXXX") {
      if (mkdtemp(path.data()) == nullptr) path.clear();
    }
    ~Folder() {
      if (!path.empty()) QDir(QString::fromStdString(path)).removeRecursively();
    }
    std::string path;
  };
  static const Folder folder;
  return folder.path;
}

QString CopyFixture(const QString& source, const QString& name) {
  const QString to =
      QString::fromStdString(FixtureFolder()) + QLatin1Char('/') + name;
  QDirIterator it(source, QDir::Files | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString target = to + from.mid(source.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(from, target);
  }
  return to;
}

void MakeCurrent(QWidget& window, const char* list, const QString& text) {
  auto* view = window.findChild<QListView*>(QString::fromLatin1(list));
  if (view == nullptr) return;
  const QModelIndexList hits = view->model()->match(
      view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
  if (!hits.isEmpty()) {
    view->selectionModel()->setCurrentIndex(
        hits[0], QItemSelectionModel::ClearAndSelect);
  }
}

namespace {

QImage GrabFrame(QWidget& window) {
  const QRect frame = window.frameGeometry();
  return window.screen()
      ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Whether the screen shows what the window paints: its inner area in the
// grab equals the window's own rendering.
bool OnScreen(QWidget& window, const QImage& grab) {
  const QImage own =
      window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint inner =
      window.geometry().topLeft() - window.frameGeometry().topLeft();
  return grab.copy(QRect(inner, own.size())) == own;
}

// Shows `window`, waits until the window manager has put its frame around
// it and its paint has reached the screen, and grabs the frame's rectangle.
QImage Take(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
  (void)QTest::qWaitForWindowExposed(&window, 5000);
  platform::EventPump& events = platform::RealEventPump();
  const bool framed = !(window.windowFlags() & Qt::FramelessWindowHint);
  events.WaitUntil(
      [&] { return !framed || window.frameGeometry() != window.geometry(); },
      2000);
  if (!events.WaitUntil([&] { return OnScreen(window, GrabFrame(window)); },
                        3000)) {
    std::fprintf(stderr, "%s: the screen does not show the window yet\n",
                 qPrintable(window.objectName()));
  }
  // The frame's own drawing follows the window's; give it a moment.
  events.WaitUntil([] { return false; }, 200);
  return GrabFrame(window);
}

}  // namespace
}  // namespace skeinly::shots

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [NAME...]\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  const std::set<std::string> wanted(argv + 2, argv + argc);
  std::set<std::string> missing = wanted;

  int failures = 0;
  int taken = 0;
  for (const skeinly::shots::Shot& shot : skeinly::shots::Shots()) {
    if (!wanted.empty() && wanted.count(shot.name) == 0) continue;
    std::unique_ptr<QWidget> window = shot.make();
    const QString path = out + QStringLiteral("/") +
                         QString::fromStdString(shot.name) +
                         QStringLiteral(".png");
    const QImage image = window ? skeinly::shots::Take(*window) : QImage();
    if (image.isNull() || !image.save(path)) {
      std::fprintf(stderr, "could not take %s\n", shot.name.c_str());
      ++failures;
      continue;
    }
    std::printf("%s (%dx%d)\n", path.toLocal8Bit().constData(), image.width(),
                image.height());
    ++taken;
    missing.erase(shot.name);
  }
  for (const std::string& name : missing) {
    std::fprintf(stderr, "no shot named %s\n", name.c_str());
    ++failures;
  }
  return failures == 0 && taken > 0 ? 0 : 1;
}
