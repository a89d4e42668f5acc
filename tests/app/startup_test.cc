/*
 * Runs Startup against fakes to pin down the order of the start, what the splash lets the user do,
 * and when the program ends. A test sets up the fake store or event pump first, then calls
 * Start(), which builds a Startup from pointers to the fixture's members and runs its Main().
 * Clicks, keys and closes then go to the splash or main window, and the results are read back from
 * the fakes. Except where a test asks for the real quit, the end of the program is only counted in
 * quits_, so a test can go on after it.
 */
#include "app/startup.h"

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/link_label.h"
#include "app/splash.h"
#include "settings/app_settings.h"
#include "support/event_pass.h"
#include "support/fake_event_pump.h"
#include "support/fake_pointer.h"
#include "support/fake_process_launcher.h"
#include "support/fake_profile_store.h"

namespace skeinly::app {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : pointer_(&log_), events_(&log_), launcher_(&log_) {}

  // Starts the program with a stand-in main window that notes what the
  // screen looked like while it loaded.
  // With `real_quit`, the end is QCoreApplication's own.
  void Start(bool real_quit = false) {
    StartupServices services;
    services.settings = &settings_;
    services.store = &store_;
    services.launcher = &launcher_;
    services.pointer = &pointer_;
    services.events = &events_;
    if (!real_quit) services.quit = [this] { ++quits_; };
    services.load_main_window = [this] {
      log_.push_back("load");
      busy_while_loading_ = pointer_.busy();
      // Runs inside Main(), so it records the state during the load, which can no longer be seen
      // once Start() returns.
      splash_shown_while_loading_ =
          startup_->splash() != nullptr && startup_->splash()->isVisible();
      auto window = std::make_unique<QWidget>();
      window->setFixedSize(548, 337);
      return window;
    };
    // Assigned before Main() is called, because load_main_window reads startup_ from inside it.
    // When a test calls Start() again, the new Startup is built before the old one is destroyed.
    startup_ = std::make_unique<Startup>(std::move(services));
    startup_->Main();
  }

  // Finds a child by object name and class, so a widget of another class fails the check too. The
  // splash must still exist: call this after Start() and before Continue removes it.
  template <typename T>
  T* SplashChild(const char* name) {
    T* child = startup_->splash()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Declared before the fakes that are given its address, so it is built before them and outlives
  // them. Sharing one log is what makes the order between different fakes visible.
  std::vector<std::string> log_;
  AppSettings settings_;
  fakes::FakeProfileStore store_;
  fakes::FakePointer pointer_;
  fakes::FakeEventPump events_;
  fakes::FakeProcessLauncher launcher_;
  // Declared after the services it points to, so it is destroyed before them.
  std::unique_ptr<Startup> startup_;
  bool busy_while_loading_ = false;
  bool splash_shown_while_loading_ = false;
  int quits_ = 0;
};

TEST_F(StartupTest, SplashWaitsCentredWhileMainWindowLoadsHidden) {
  store_.Set("Applications", "Browser", "my-browser");
  Start();

  EXPECT_EQ(settings_.Browser, "my-browser");
  ASSERT_EQ(store_.writes().size(), 1u);  // the save at start
  EXPECT_EQ(log_, (std::vector<std::string>{"pointer:busy", "yield", "load",
                                            "pointer:default"}));
  EXPECT_TRUE(busy_while_loading_);
  EXPECT_TRUE(splash_shown_while_loading_);

  Splash* splash = startup_->splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  const QRect frame = splash->frameGeometry();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Half a pixel is allowed because an odd difference in size cannot be split evenly: a 397 wide
  // frame at x 201 has its centre at 399.5 on an 800 wide screen.
  EXPECT_NEAR(frame.x() + frame.width() / 2.0, screen.width() / 2.0, 0.5);
  EXPECT_NEAR(frame.y() + frame.height() / 2.0, screen.height() / 2.0, 0.5);
  EXPECT_EQ(splash->windowType(), Qt::SplashScreen);  // no taskbar entry
  ASSERT_NE(startup_->main_window(), nullptr);
  EXPECT_FALSE(startup_->main_window()->isVisible());
  EXPECT_EQ(quits_, 0);
}

TEST_F(StartupTest, ARefusedSettingsFileIsReportedAndTheProgramGoesOn) {
  store_.refusal = "The settings file is far too large.";
  QString shown;
  // Queued before Start() because the box has to be closed while Start() is still running. If no
  // message box is up when the timer fires, shown stays empty and the check below fails.
  QTimer::singleShot(0, [&] {
    if (auto* box =
            qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->close();
    }
  });
  Start();
  EXPECT_EQ(shown, QStringLiteral("The settings file is far too large."));
  ASSERT_NE(startup_->splash(), nullptr);
  EXPECT_TRUE(startup_->splash()->isVisible());
}

TEST_F(StartupTest, ContinueShowsMainWindowAndRemovesSplash) {
  Start();
  QPointer<Splash> splash = startup_->splash();
  QTest::mouseClick(SplashChild<QPushButton>("Continue"), Qt::LeftButton);

  EXPECT_TRUE(startup_->main_window()->isVisible());
  EXPECT_EQ(startup_->splash(), nullptr);
  // An object given to deleteLater() lives until its DeferredDelete event is delivered. No event
  // loop runs here, so the event is sent by hand before the QPointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());
  EXPECT_EQ(quits_, 0);  // the splash going is not the end

  startup_->main_window()->close();
  EXPECT_EQ(quits_, 1);
}

TEST_F(StartupTest, SplashTakesTheKeyboardAtOnce) {
  struct Case {
    Qt::Key key;
    bool continues;  // else the program ends
  };
  for (const Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Space, true},
                       Case{Qt::Key_Escape, false}}) {
    quits_ = 0;
    Start();
    Splash* splash = startup_->splash();
    // focusWidget() is null until one of the program's windows is active, so the checks and the
    // key below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(splash)) << c.key;
    QPushButton* next = SplashChild<QPushButton>("Continue");
    EXPECT_TRUE(next->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), next) << c.key;
    // The key goes where the application sends it, not to a chosen widget.
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(startup_->main_window()->isVisible(), c.continues) << c.key;
    EXPECT_EQ(quits_, c.continues ? 0 : 1) << c.key;
  }
}

TEST_F(StartupTest, ClosingTheSplashEndsTheProgram) {
  Start();
  startup_->splash()->close();
  EXPECT_EQ(quits_, 1);
}

TEST_F(StartupTest, ClosingTheSplashBeforeTheEventLoopStillEnds) {
  // The close comes with the events the splash is served while the main
  // window is still to be loaded, before the program's event loop runs.
  events_.on_yield = [this] { startup_->splash()->close(); };
  // A quit() made before exec() has no effect in Qt, so a counted quit would not show whether the
  // program really ends.
  Start(/*real_quit=*/true);
  bool ran_on = false;
  QTimer::singleShot(5000, [&ran_on] {
    ran_on = true;
    QCoreApplication::exit(1);
  });
  // Returns 0 if the early close is still honoured; otherwise the timer ends the loop with 1 after
  // five seconds instead of letting the test hang.
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(ran_on);
}

TEST_F(StartupTest, UrlStartsTheBrowserWithTheAddressAsOneArgument) {
  store_.Set("Applications", "Browser", "\"/opt/My Browser/run\" --new-window");
  Start();
  LinkLabel* url = SplashChild<LinkLabel>("URL");
  EXPECT_EQ(url->text().toStdString(), Splash::kMakerAddress);
  QTest::mouseClick(url, Qt::LeftButton);
  // From the keyboard: Space, and Return, which the focused address takes
  // before the splash's Continue does.
  url->setFocus();
  QTest::keyClick(url, Qt::Key_Space);
  QTest::keyClick(url, Qt::Key_Return);

  ASSERT_EQ(launcher_.calls().size(), 3u);
  for (const auto& call : launcher_.calls()) {
    // The setting reaches the launcher whole, with its quotes and option, and the address travels
    // apart from it as a single argument.
    EXPECT_EQ(call.command_setting, "\"/opt/My Browser/run\" --new-window");
    EXPECT_EQ(call.args, std::vector<std::string>{Splash::kMakerAddress});
  }
  EXPECT_TRUE(startup_->splash()->isVisible());  // the splash stays
}

TEST_F(StartupTest, UrlWithEmptyBrowserSettingStartsAndShowsNothing) {
  Start();
  const int windows_before = QApplication::topLevelWidgets().size();
  QTest::mouseClick(SplashChild<LinkLabel>("URL"), Qt::LeftButton);
  // Lets anything the click queued happen first, so that a late message box would still be
  // counted.
  skeinly::testing::RunPendingEvents();
  EXPECT_EQ(launcher_.started(), 0);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(startup_->splash()->isVisible());
}

}  // namespace
}  // namespace skeinly::app
