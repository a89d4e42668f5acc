// The modal windows of the main window on a real X server with a window
// manager: what its title bar offers, and whom the window belongs to.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/config_dialog.h"
#include "platform/mounts.h"
#include "platform/qt/qt_owned_dialog.h"
#include "settings/app_settings.h"
#include "support/drop_events.h"
#include "support/event_pass.h"
#include "support/fake_profile_store.h"
#include "support/shell.h"
#include "support/window_services.h"
#include "ui/link_drag.h"
#include "ui/main_window.h"

namespace skeinly {
namespace {

const std::string kSite = SKEINLY_TEST_DATA "/ui/site";

using fakes::Shell;

std::string Property(WId window, const char* name) {
  return Shell("xprop -id " + std::to_string(window) + " " + name +
               " 2>/dev/null");
}

// The numbers of a property of 32-bit values as xprop prints them
// ("NAME(TYPE) = 0x3, 0x24, ...").
std::vector<unsigned long> Numbers(const std::string& printed) {
  std::vector<unsigned long> numbers;
  std::size_t at = printed.find('=');
  while (at != std::string::npos && at + 1 < printed.size()) {
    numbers.push_back(std::stoul(printed.substr(at + 1), nullptr, 0));
    at = printed.find(',', at + 1);
  }
  return numbers;
}

struct Seen {
  std::string object_name;
  std::string actions;    // _NET_WM_ALLOWED_ACTIONS as xprop prints it
  std::string transient;  // WM_TRANSIENT_FOR as xprop prints it
  std::vector<unsigned long> motif;  // flags, functions, decorations, ...
  bool back_after_minimize = false;
  int width = 0;
  int title_room = 0;  // the width its whole title needs
};

class ModalWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes_.mounts = mounts_;
    ui::MainWindowServices services = fakes_.Make(kSite, settings_, store_);
    services.open_config = [this](QWidget* parent) {
      app::Config::Open(settings_, store_, parent);
    };
    window_ = std::make_unique<ui::VovAdiz>(std::move(services));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    auto* file1 = window_->findChild<QListView*>("File1");
    const QModelIndexList hits = file1->model()->match(
        file1->model()->index(0, 0), Qt::DisplayRole, "index.htm");
    ASSERT_EQ(hits.size(), 1);
    file1->setCurrentIndex(hits[0]);
    window_->ScanCurrentFile();
    auto* images = window_->findChild<QListView*>("PIXList");
    images->setCurrentIndex(images->model()->index(1, 0));  // img/logo.gif
  }

  // Runs `open`, then reads the modal window it shows once the window
  // manager has taken it on, and closes it.
  Seen Inspect(const std::function<void()>& open) {
    Seen seen;
    bool done = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (modal == nullptr || done) return;
      timer.stop();
      done = true;
      (void)QTest::qWaitFor(
          [&] {
            return Property(modal->winId(), "_NET_WM_ALLOWED_ACTIONS")
                       .find("_NET_WM_ACTION_MOVE") != std::string::npos;
          },
          5000);
      seen.object_name = modal->objectName().toStdString();
      seen.actions = Property(modal->winId(), "_NET_WM_ALLOWED_ACTIONS");
      seen.transient = Property(modal->winId(), "WM_TRANSIENT_FOR");
      seen.motif = Numbers(Property(modal->winId(), "_MOTIF_WM_HINTS"));
      // openbox draws a minimize button whatever the hints say; using it
      // must not leave the screen without a usable window.
      Shell("xdotool windowminimize " + std::to_string(modal->winId()));
      seen.back_after_minimize = QTest::qWaitFor(
          [&] {
            return Shell("xwininfo -id " + std::to_string(modal->winId()))
                           .find("IsViewable") != std::string::npos &&
                   !modal->isMinimized();
          },
          5000);
      seen.width = modal->frameGeometry().width();
      seen.title_room = platform::TitleRoom(*modal);
      modal->reject();
    });
    timer.start(10);
    open();
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return seen;
  }

  std::vector<platform::MountPoint> mounts_ = {{"/", "ext4", "/dev/root"}};
  skeinly::settings::AppSettings settings_;
  fakes::FakeProfileStore store_;
  fakes::WindowServices fakes_;
  std::unique_ptr<ui::VovAdiz> window_;
};

TEST_F(ModalWindowsTest, BelongToTheMainWindowWithoutMinimizeOrMaximize) {
  const auto drop_missing_link = [&] {
    const auto& links = window_->Links();
    int missing = -1;
    for (int i = 0; i < links.ListCount(); ++i) {
      if (links.Status(i) == scan::LinkStatus::NotFound) missing = i;
    }
    QMimeData mime;
    mime.setData(ui::kLinkMimeType, QByteArray::number(missing));
    fakes::DropOn(window_->findChild<QListView*>("File1")->viewport(), mime);
  };
  const struct {
    const char* name;
    std::function<void()> open;
    bool fits_title;  // its layout leaves room to widen it for the title
    bool titled;      // it has a title bar (with a close button)
  } cases[] = {
      {"InfoForm",
       [&] { window_->OptionButtonClicked(ui::ActionButton::kWebInfo); }, true,
       true},
      {"ViewImage",
       [&] { window_->OptionButtonClicked(ui::ActionButton::kViewImage); },
       false, true},
      {"Config",
       [&] { window_->OptionButtonClicked(ui::ActionButton::kConfig); }, true,
       true},
      {"GETParms", drop_missing_link, true, false},
  };
  const std::string main_window =
      "window id # 0x" + QString::number(window_->winId(), 16).toStdString();
  for (const auto& c : cases) {
    const Seen seen = Inspect(c.open);
    ASSERT_EQ(seen.object_name, c.name);
    if (c.titled) {
      EXPECT_NE(seen.actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos)
          << c.name << ": " << seen.actions;
    }
    // The hints offer neither minimize nor maximize: the functions are
    // listed one by one (not "all") and leave both out, and so do the
    // buttons.
    ASSERT_GE(seen.motif.size(), 3u) << c.name;
    constexpr unsigned long kFunctions = 1, kDecorations = 2, kAll = 1;
    constexpr unsigned long kMinimizeFunction = 8, kMaximizeFunction = 16;
    constexpr unsigned long kMinimizeButton = 32, kMaximizeButton = 64;
    if (c.titled) {
      EXPECT_TRUE(seen.motif[0] & kFunctions) << c.name;
      EXPECT_EQ(seen.motif[1] & (kAll | kMinimizeFunction | kMaximizeFunction),
                0u)
          << c.name;
      if (seen.motif[0] & kDecorations) {
        EXPECT_EQ(seen.motif[2] & (kAll | kMinimizeButton | kMaximizeButton),
                  0u)
            << c.name;
      }
    } else {
      // No title bar at all, so no buttons on it.
      EXPECT_TRUE(seen.motif[0] & kDecorations) << c.name;
      EXPECT_EQ(seen.motif[2], 0u) << c.name;
    }
    EXPECT_TRUE(seen.back_after_minimize) << c.name;
    for (const char* refused :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
          "_NET_WM_ACTION_RESIZE"}) {
      EXPECT_EQ(seen.actions.find(refused), std::string::npos)
          << c.name << " offers " << refused;
    }
    EXPECT_NE(seen.transient.find(main_window), std::string::npos)
        << c.name << ": " << seen.transient;
    if (c.fits_title) {
      EXPECT_GE(seen.width, seen.title_room) << c.name;
    }
  }
}

// Notes when the program receives the release of `key`, whichever of its
// objects the release goes to.
class KeyReleaseSeen : public QObject {
 public:
  explicit KeyReleaseSeen(int key) : key_(key) {
    QApplication::instance()->installEventFilter(this);
  }
  bool seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == key_) {
      seen_ = true;
    }
    return false;
  }

 private:
  int key_;
  bool seen_ = false;
};

// On X11 Qt makes the Menu key a context menu request of its own; the link
// list must open its menu once for it, at the current link.
TEST_F(ModalWindowsTest, MenuKeyOpensTheLinkMenuOnce) {
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  auto* links = window_->findChild<QListView*>("URLList");
  links->setFocus();
  links->setCurrentIndex(links->model()->index(1, 0));  // missing.htm
  int menus = 0;
  bool enabled = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    ++menus;
    const QList<QAction*> actions = menu->actions();
    enabled = !actions.isEmpty() && actions.front()->isEnabled();
    menu->close();
  });
  timer.start(10);
  KeyReleaseSeen released(Qt::Key_Menu);
  Shell("xdotool key Menu");
  (void)QTest::qWaitFor([&] { return menus > 0 && released.seen(); }, 5000);
  // Press and release have both arrived; a second menu would come from them
  // or from what they queued.
  skeinly::testing::RunPendingEvents();
  EXPECT_EQ(menus, 1);
  EXPECT_TRUE(enabled);
}

}  // namespace
}  // namespace skeinly
