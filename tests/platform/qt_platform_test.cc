/*
 * Exercises the Qt side of the platform layer: pumping events, converting and centring
 * coordinates, and switching the busy cursor. The tests need a live application object and a
 * primary screen, and expected pixel sizes are computed from that screen's DPI, so they hold at
 * other resolutions. The cursor test reads state that Qt keeps for the whole application, so an
 * override cursor left by earlier code would upset its last check.
 */
#include <cmath>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_pointer.h"

namespace skeinly::platform {
namespace {

TEST(QtEventPumpTest, WaitUntilServesEventsUntilDoneOrTimeout) {
  bool flag = false;
  QTimer::singleShot(30, [&] { flag = true; });
  EXPECT_TRUE(RealEventPump().WaitUntil([&] { return flag; }, 5000));

  int checks = 0;
  // The counter goes 1, 2, 3 and is never below zero, so only the 50 ms limit can end this wait.
  EXPECT_FALSE(RealEventPump().WaitUntil([&] { return ++checks < 0; }, 50));
  EXPECT_GT(checks, 1);  // checked repeatedly, not once after a sleep
}

TEST(QtEventPumpTest, YieldOnceRunsPendingEvents) {
  bool ran = false;
  // A queued connection posts the lambda even on the same thread, so it runs only once YieldOnce
  // delivers posted events.
  QMetaObject::invokeMethod(
      qApp, [&] { ran = true; }, Qt::QueuedConnection);
  RealEventPump().YieldOnce();
  EXPECT_TRUE(ran);
}

TEST(QtGeometryTest, TwipsFollowTheLogicalResolution) {
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  // 1440 twips make one inch, so the result is the DPI itself; at 96 DPI, 8220 twips give 548
  // pixels.
  EXPECT_EQ(TwipsToPixels(1440), std::lround(dpi));
  EXPECT_EQ(TwipsToPixels(8220), std::lround(8220 * dpi / 1440));
  EXPECT_EQ(TwipsRect(240, 576, 5412, 1740),
            QRect(TwipsToPixels(240), TwipsToPixels(576), TwipsToPixels(5412),
                  TwipsToPixels(1740)));
}

TEST(QtGeometryTest, CentredPositionDividesBeforeRounding) {
  // Halves go up, not away from zero: (801 - 200) / 2 = 300.5 becomes 301, but (800 - 1001) / 2 =
  // -100.5 becomes -100, where std::lround would give -101. The last row adds the screen's own
  // origin: 1280 + 300 = 1580.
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
  // Positions are whole pixels, so an odd difference between screen and frame leaves the centre
  // half a pixel off.
  EXPECT_NEAR(frame.x() + frame.width() / 2.0, screen.width() / 2.0, 0.5);
  EXPECT_NEAR(frame.y() + frame.height() / 2.0, screen.height() / 2.0, 0.5);
  EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST(QtPointerTest, DefaultUndoesAnyNumberOfBusyCalls) {
  // Qt stacks override cursors; a push per call would leave one behind after the single SetDefault
  // below.
  RealPointer().SetBusy();
  RealPointer().SetBusy();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  RealPointer().SetDefault();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace skeinly::platform
