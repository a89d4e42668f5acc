/*
 * Exercises the Qt-backed platform pieces against a running Qt application: event waits, twips and
 * centring arithmetic, the busy cursor and path watching. Timers, queued calls and watcher notices
 * arrive only while events are processed, so each such test hands control to WaitUntil, YieldOnce
 * or QTest::qWaitFor before it looks at the result. In the watcher tests a change on disk reaches
 * ToldPaths through the watcher's callback, and Soon polls that record while events run.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_path_watcher.h"
#include "platform/qt/qt_pointer.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

TEST(QtEventPumpTest, WaitUntilServesEventsUntilDoneOrTimeout) {
  bool flag = false;
  QTimer::singleShot(30, [&] { flag = true; });
  EXPECT_TRUE(RealEventPump().WaitUntil([&] { return flag; }, 5000));

  // The condition counts its own calls and is never true, so the wait can end only by its 50 ms
  // limit.
  int checks = 0;
  EXPECT_FALSE(RealEventPump().WaitUntil([&] { return ++checks < 0; }, 50));
  EXPECT_GT(checks, 1);  // checked repeatedly, not once after a sleep
}

TEST(QtEventPumpTest, YieldOnceRunsPendingEvents) {
  bool ran = false;
  // A queued call is posted even from the same thread; a direct one would set the flag before
  // YieldOnce had done anything.
  QMetaObject::invokeMethod(
      qApp, [&] { ran = true; }, Qt::QueuedConnection);
  RealEventPump().YieldOnce();
  EXPECT_TRUE(ran);
}

TEST(QtGeometryTest, TwipsFollowTheLogicalResolution) {
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  EXPECT_EQ(TwipsToPixels(1440), std::lround(dpi));
  // An inch is 1440 twips, so at 96 dots per inch this is 8220 * 96 / 1440 = 548 pixels.
  EXPECT_EQ(TwipsToPixels(8220), std::lround(8220 * dpi / 1440));
  EXPECT_EQ(TwipsRect(240, 576, 5412, 1740),
            QRect(TwipsToPixels(240), TwipsToPixels(576), TwipsToPixels(5412),
                  TwipsToPixels(1740)));
}

TEST(QtGeometryTest, CentredPositionDividesBeforeRounding) {
  // Halves round towards positive infinity, also below zero: (801 - 200) / 2 = 300.5 gives 301,
  // while (800 - 1001) / 2 = -100.5 gives -100, where std::lround would give -101. The last row
  // adds the screen's own origin: 1280 + 300 = 1580.
  const struct {
    QRect screen;
    QSize frame;
    QPoint expected;
  } cases[] = {
      {QRect(0, 0, 800, 600), QSize(200, 100), QPoint(300, 250)},
      {QRect(0, 0, 801, 601), QSize(200, 100), QPoint(301, 251)},     // .5 up
      {QRect(0, 0, 800, 600), QSize(1001, 900), QPoint(-100, -150)},  // also
      {QRect(1280, 100, 800, 600), QSize(200, 100), QPoint(1580, 350)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CenteredPosition(c.screen, c.frame), c.expected);
  }
}

TEST(QtGeometryTest, CenterOnScreenPlacesTheOuterFrame) {
  QWidget window;
  window.setFixedSize(300, 200);
  window.show();
  CenterOnScreen(window);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = window.frameGeometry();
  EXPECT_NEAR(frame.x() + frame.width() / 2.0, screen.width() / 2.0, 0.5);
  EXPECT_NEAR(frame.y() + frame.height() / 2.0, screen.height() / 2.0, 0.5);
  EXPECT_EQ(window.size(), QSize(300, 200));
}

// Qt stacks override cursors, so two pushes would need two restores; one SetDefault must leave
// none, whatever came before.
TEST(QtPointerTest, DefaultUndoesAnyNumberOfBusyCalls) {
  RealPointer().SetBusy();
  RealPointer().SetBusy();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  RealPointer().SetDefault();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The paths a watcher has told of, each once, in order.
struct ToldPaths {
  std::vector<std::string> paths;
  void operator()(const std::string& path) {
    // One change may be notified several times; dropping repeats lets the tests compare the whole
    // list exactly.
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
      paths.push_back(path);
    }
  }
  // True once `path` is told, within a second.
  bool Soon(const std::string& path) {
    return QTest::qWaitFor(
        [&] {
          return std::find(paths.begin(), paths.end(), path) != paths.end();
        },
        1000);
  }
};

TEST(QtPathWatcherTest, AFolderNamedInAnyEncodingIsToldOfItsEntries) {
  // The last two names are not valid UTF-8. Decoding them to Unicode and back could alter their
  // bytes, and the path told would then differ from the one added.
  for (const char* name :
       {"plain", "caf\xc3\xa9 (UTF-8)", "caf\xe9 (windows-1252)", "\x81\xfe"}) {
    SCOPED_TRACE(name);
    testing::TempFolder site;
    const std::string folder = site.Path(name);
    site.Write(std::string(name) + "/old.htm", "x");
    ToldPaths told;
    // std::ref makes the watcher call this very object; a stored copy would collect the paths
    // where the test can't see them.
    QtPathWatcher watcher(std::ref(told));
    ASSERT_TRUE(watcher.Add(folder));
    site.Write(std::string(name) + "/new.htm", "x");
    EXPECT_TRUE(told.Soon(folder));
    EXPECT_EQ(told.paths, std::vector<std::string>{folder});
  }
}

TEST(QtPathWatcherTest, AFileIsToldOfWritesAndNoLongerWatchedOnceRemoved) {
  testing::TempFolder site;
  const std::string page = site.Path("page.htm");
  site.Write("page.htm", "one");
  ToldPaths told;
  QtPathWatcher watcher(std::ref(told));
  EXPECT_FALSE(watcher.Add(site.Path("missing.htm")));
  ASSERT_TRUE(watcher.Add(page));
  site.Write("page.htm", "two");
  EXPECT_TRUE(told.Soon(page));

  // Without clearing, the entry left by the write would satisfy Soon at once and the removal would
  // go untested.
  told.paths.clear();
  ASSERT_EQ(::unlink(page.c_str()), 0);
  EXPECT_TRUE(told.Soon(page));
  EXPECT_TRUE(watcher.Paths().empty());
  // A new file under the name is a new watch.
  site.Write("page.htm", "three");
  EXPECT_TRUE(watcher.Add(page));
}

TEST(QtPathWatcherTest, TwoPathsOfOneFolderAreToldAndRemovedApart) {
  testing::TempFolder site;
  site.Write("real/a.htm", "x");
  const std::string real = site.Path("real");
  const std::string link = site.Path("link");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  ToldPaths told;
  QtPathWatcher watcher(std::ref(told));
  ASSERT_TRUE(watcher.Add(real));
  ASSERT_TRUE(watcher.Add(link));
  site.Write("real/b.htm", "x");
  EXPECT_TRUE(told.Soon(real));
  EXPECT_TRUE(told.Soon(link));

  // The kernel's one watch of the folder stays for the other path.
  watcher.Remove(link);
  // Cleared after Remove, so the final comparison shows the link staying silent although c.htm
  // also appears in its folder.
  told.paths.clear();
  site.Write("real/c.htm", "x");
  EXPECT_TRUE(told.Soon(real));
  EXPECT_EQ(told.paths, std::vector<std::string>{real});
}

}  // namespace
}  // namespace skeinly::platform
