#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/folder_reader.h"
#include "platform/mounts.h"
#include "platform/pictures/real_picture_sizes.h"
#include "platform/profile_file.h"
#include "settings/app_settings.h"
#include "support/drop_events.h"
#include "support/event_pass.h"
#include "support/fake_clipboard.h"
#include "support/fake_event_pump.h"
#include "support/fake_key_sender.h"
#include "support/fake_pointer.h"
#include "support/fake_process_launcher.h"
#include "support/fake_window_activator.h"
#include "support/modal_window.h"
#include "support/popup_menu.h"
#include "support/sample_settings.h"
#include "support/temp_folder.h"
#include "support/window_controls.h"
#include "ui/link_drag.h"
#include "ui/main_window.h"

namespace skeinly::ui {
namespace {

using Log = std::vector<std::string>;

// The parts between bars are placeholders filled from the dialog. With the title First, the
// heading new, the page index.htm and the user Bo, the result is
// "<title>First</title><h1>new</h1>index.htm Bo".
constexpr char kTemplate[] =
    "<title>|Title|</title><h1>|MainHeading|</h1>|PreviousPage| |theUser|";

// A settings file with a line of the user's own and a value Config's Done
// has not saved yet.
constexpr char kSettingsFile[] =
    "; my notes\n[TagInfo]\nName=Ann\nMail=ann@example.org\n"
    "[Applications]\nBrowser=old\n";

class MainWindowLaunchTest : public ::testing::Test {
 protected:
  MainWindowLaunchTest()
      : launcher_(&log_),
        pointer_(&log_),
        events_(&log_),
        windows_(&log_),
        keys_(&log_),
        clipboard_(&log_),
        store_(dir_.path() + "/Vantrel.INI") {
    site_ = dir_.path() + "/site";
    dir_.Write("site/index.htm",
               "<a href=\"new.htm\">A <b>new</b>\n page</a>"
               " <a href=\"other.htm\">o</a>"
               " <a href=\"notes.txt\">t</a>"
               " <a href=\"http://example.org/\">x</a>"
               " <a href=\"SUB/page%20two.htm#top\"></a>");
    dir_.Write("site/other.htm", "<p>other</p>");
    dir_.Write("site/notes.txt",
               "");  // there, empty, hidden by the type filter
    dir_.Write("site/sub/keep", "x");
    dir_.Write("template.htm", kTemplate);
    dir_.Write("Vantrel.INI", kSettingsFile);

    windows_.before_wait = [this] {
      if (windows_.windows.empty())
        windows_.AddWindow("Untitled 1 - Mousepad", 4242);
    };

    window_ = std::make_unique<VovAdiz>(MainWindowServices{
        .settings = settings_,
        .fs = platform::RealFileSystem(),
        .folders = platform::RealFolderReader(),
        .processes = launcher_,
        .pointer = pointer_,
        .events = events_,
        .windows = windows_,
        .keys = keys_,
        .clipboard = clipboard_,
        .store = store_,
        .site_fs = platform::RealFileSystem(),
        .site_folders = platform::RealFolderReader(),
        .site_pictures = platform::RealPictureSizes(),
        .mounts = [this] { return mounts_; },
        .template_path = dir_.path() + "/template.htm",
        .start_folder = site_,
    });
    SelectFile("index.htm");
    window_->ScanCurrentFile();
  }

  QListView* List(const char* name) {
    return skeinly::testing::Child<QListView>(*window_, name);
  }

  // With add the earlier selection stays and the named file becomes the current one; without it
  // the file is the only one selected. A name that is not listed ends this helper with a failure,
  // not the calling test.
  void SelectFile(const char* name, bool add = false) {
    QListView* file1 = List("File1");
    const auto& names = window_->File1Names();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    const QModelIndex index = file1->model()->index(int(at - names.begin()), 0);
    file1->selectionModel()->setCurrentIndex(
        index, add ? QItemSelectionModel::Select
                   : QItemSelectionModel::ClearAndSelect);
  }

  // Compares with the link as written in the document, so escapes and fragments have to be given
  // too, as in "SUB/page%20two.htm#top". An unknown link records a failure and gives -1, which is
  // no valid row.
  int LinkRow(const std::string& text) {
    const auto& entries = window_->Links().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].text == text) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no link " << text;
    return -1;
  }

  // Presses and releases at one point, so the drag distance is never covered and no drag starts.
  // The press alone is enough to set the window's drag target.
  void PressLink(const std::string& text) {
    QListView* urls = List("URLList");
    const QModelIndex index = urls->model()->index(LinkRow(text), 0);
    QTest::mousePress(urls->viewport(), Qt::LeftButton, Qt::NoModifier,
                      urls->visualRect(index).center());
    QTest::mouseRelease(urls->viewport(), Qt::LeftButton, Qt::NoModifier,
                        urls->visualRect(index).center());
  }

  // Drops `mime` on File1 as a drag from URLList would; returns whether
  // File1 took it.
  bool DropOnFile1(const QMimeData& mime) {
    return fakes::DropOn(List("File1")->viewport(), mime);
  }

  // The payload is the row as decimal text, "0" for new.htm, and not the link's path. It therefore
  // has a meaning only for the list as it stands at the drop.
  bool DropLink(const std::string& text) {
    QMimeData mime;
    mime.setData(kLinkMimeType, QByteArray::number(LinkRow(text)));
    return DropOnFile1(mime);
  }

  // Runs `handle` on the next modal window that opens, within a few seconds;
  // returns whether one opened.
  bool OnModal(const std::function<void(QWidget*)>& handle) {
    // The opener is empty because the drop or menu action that leads to the window comes before
    // this call.
    return skeinly::testing::WithModalWindow([] {}, handle);
  }

  // Runs `open`, which should pop up the link list's menu, and `handle` on
  // that menu's document action; returns whether the menu opened. The menu
  // is closed afterwards unless `handle` triggered the action.
  bool OnLinkMenu(const std::function<void()>& open,
                  const std::function<void(QAction*)>& handle) {
    return skeinly::testing::WithPopupMenu(open, [&](QMenu* menu) {
      EXPECT_EQ(menu->objectName(), QStringLiteral("LinkMenu"));
      QAction* action =
          menu->findChild<QAction*>(QStringLiteral("NewDocumentFromLink"));
      EXPECT_NE(action, nullptr);
      // A menu without the action records a failure and skips the handler, but the menu still
      // counts as opened.
      if (action != nullptr) {
        EXPECT_EQ(action->text(),
                  QStringLiteral("New document from this link\u2026"));
        handle(action);
      }
    });
  }

  static QString Box(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
  }
  static void Click(QWidget* dialog, const char* name) {
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QString::fromLatin1(name)),
        Qt::LeftButton);
  }

  // The text "(none)" tells a file that cannot be opened from an empty one.
  std::string ReadSettingsFile() {
    QFile file(QString::fromStdString(dir_.Path("Vantrel.INI")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                          : std::string("(none)");
  }

  // Matches the start of an entry, since rfind from position 0 can only find the prefix there.
  // Count needs the whole entry to be equal.
  bool Logged(const std::string& prefix) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& e) {
      return e.rfind(prefix, 0) == 0;
    });
  }

  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
  }

  skeinly::testing::TempFolder dir_{"main_window_launch"};
  std::string site_;
  std::vector<platform::MountPoint> mounts_ = {{"/", "ext4", "/dev/root"}};
  Log log_;
  skeinly::settings::AppSettings settings_ = skeinly::testing::SampleSettings();
  fakes::FakeProcessLauncher launcher_;
  fakes::FakePointer pointer_;
  fakes::FakeEventPump events_;
  fakes::FakeWindowActivator windows_;
  fakes::FakeKeySender keys_;
  fakes::FakeClipboard clipboard_;
  platform::ProfileFile store_;
  std::unique_ptr<VovAdiz> window_;
};

TEST_F(MainWindowLaunchTest, DroppedMissingLinkBecomesADocument) {
  EXPECT_EQ(window_->Editor2().WholeText(), kTemplate);
  PressLink("new.htm");
  EXPECT_EQ(window_->DragTargetPath(), site_ + "/new.htm");

  ASSERT_TRUE(DropLink("new.htm"));
  ASSERT_TRUE(OnModal([](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("GETParms"));
    // The words the link shows; the link without words gives its name.
    EXPECT_EQ(Box(dialog, "txtTitle"), QStringLiteral("A new page"));
    EXPECT_EQ(Box(dialog, "txtMainHeading"), QStringLiteral("A new page"));
    EXPECT_EQ(Box(dialog, "txtPreviousPage"), QStringLiteral("index.htm"));
    EXPECT_EQ(Box(dialog, "txtUser"), QStringLiteral("Ann"));
    EXPECT_FALSE(Box(dialog, "txtTodaysDate").isEmpty());
    dialog->findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText("First");
    dialog->findChild<QLineEdit*>(QStringLiteral("txtUser"))->setText("Bo");
    Click(dialog, "Button(1)");
  }));
  EXPECT_EQ(settings_.Name, "Bo") << "Okay keeps the name for the run";
  EXPECT_EQ(ReadSettingsFile(),
            "; my notes\n[TagInfo]\nName=Bo\nMail=ann@example.org\n"
            "[Applications]\nBrowser=old\n[RecentSites]\nSite1=" +
                site_ + "\n")
      << "and in the settings file for the next start, nothing else changed "
         "but the site worked in";
  ASSERT_TRUE(QFile::remove(QString::fromStdString(dir_.Path("Vantrel.INI"))));
  EXPECT_EQ(window_->Parameters().Title, "First");
  EXPECT_EQ(clipboard_.Text(),
            "<title>First</title><h1>A new page</h1>index.htm Bo");
  EXPECT_EQ(Count("start:mousepad"), 1);
  EXPECT_EQ(Count("text:" + site_ + "/new.htm"), 1);
  EXPECT_FALSE(pointer_.busy());

  // A second document in the same run is filled from the template again; the
  // link's own folder name and escapes are taken as the disk has them, its
  // title is the decoded name and its back link climbs out of the folder.
  ASSERT_TRUE(DropLink("SUB/page%20two.htm#top"));
  ASSERT_TRUE(OnModal([](QWidget* dialog) { Click(dialog, "Button(1)"); }));
  EXPECT_EQ(clipboard_.Text(),
            "<title>page two</title><h1>page two</h1>../index.htm Bo");
  EXPECT_EQ(Count("text:" + site_ + "/sub/page two.htm"), 1);
  EXPECT_EQ(window_->Editor2().WholeText(), kTemplate);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir_.Path("Vantrel.INI"))))
      << "an unchanged name and address are not written again";
}

TEST_F(MainWindowLaunchTest, LinkMenuMakesTheDocumentAsADropDoes) {
  QListView* urls = List("URLList");
  urls->setCurrentIndex(urls->model()->index(LinkRow("new.htm"), 0));
  urls->setFocus();
  const auto shift_f10 = [&] {
    QTest::keyClick(urls, Qt::Key_F10, Qt::ShiftModifier);
  };
  ASSERT_TRUE(OnLinkMenu(shift_f10, [](QAction* action) {
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
  }));
  ASSERT_TRUE(OnModal([](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("GETParms"));
    EXPECT_EQ(Box(dialog, "txtTitle"), QStringLiteral("A new page"));
    Click(dialog, "Button(1)");
  }));
  EXPECT_EQ(window_->DragTargetPath(), site_ + "/new.htm");
  EXPECT_EQ(clipboard_.Text(),
            "<title>A new page</title><h1>A new page</h1>index.htm Ann");
  EXPECT_EQ(Count("start:mousepad"), 1);
  EXPECT_EQ(Count("text:" + site_ + "/new.htm"), 1);

  // The Menu key opens it too; a right click opens it for the entry under
  // the pointer, where a link that is there or not local cannot be made.
  EXPECT_TRUE(
      OnLinkMenu([&] { QTest::keyClick(urls, Qt::Key_Menu); },
                 [](QAction* action) { EXPECT_TRUE(action->isEnabled()); }));
  for (const char* other : {"other.htm", "http://example.org/"}) {
    const QPoint at =
        urls->visualRect(urls->model()->index(LinkRow(other), 0)).center();
    const auto right_click = [&] {
      QContextMenuEvent request(QContextMenuEvent::Mouse, at,
                                urls->viewport()->mapToGlobal(at));
      QApplication::sendEvent(urls->viewport(), &request);
    };
    EXPECT_TRUE(OnLinkMenu(right_click, [&](QAction* action) {
      EXPECT_FALSE(action->isEnabled()) << other;
      EXPECT_FALSE(action->toolTip().isEmpty()) << other;
    }));
  }
  skeinly::testing::RunPendingEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Count("start:mousepad"), 1);
}

TEST_F(MainWindowLaunchTest, ExistingFileIsReportedInsteadOfCreated) {
  // notes.txt is empty and hidden by the type filter; NEW.HTM appears on
  // disk after the scan.
  dir_.Write("site/NEW.HTM", "<p>made meanwhile</p>");
  // The message names the file as the disk has it.
  const std::pair<const char*, const char*> cases[] = {
      {"notes.txt", "notes.txt"}, {"new.htm", "NEW.HTM"}};
  for (const auto& [link, on_disk] : cases) {
    // The scan has both links as missing although both files are on disk by now. The refusal
    // therefore has to come from a look at the disk at the time of the drop, and that look has to
    // ignore case to match new.htm with NEW.HTM.
    ASSERT_EQ(window_->Links().Status(LinkRow(link)),
              scan::LinkStatus::NotFound)
        << link;
    ASSERT_TRUE(DropLink(link));
    ASSERT_TRUE(OnModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr) << link;
      EXPECT_EQ(
          box->text().toStdString(),
          site_ + "/" + on_disk + " already exists.\nSelect another URL.");
      box->button(QMessageBox::Ok)->click();
    }));
  }
  // Checked after both cases: a refused link starts no program and leaves the clipboard as it was.
  EXPECT_TRUE(launcher_.calls().empty());
  EXPECT_FALSE(Logged("clipboard:"));
}

TEST_F(MainWindowLaunchTest, CancelChangesNothing) {
  const std::string settings_file = ReadSettingsFile();
  ASSERT_TRUE(DropLink("new.htm"));
  ASSERT_TRUE(OnModal([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("txtUser"))->setText("Bo");
    Click(dialog, "Button(0)");
  }));
  EXPECT_EQ(settings_.Name, "Ann");
  EXPECT_EQ(ReadSettingsFile(), settings_file);
  EXPECT_TRUE(launcher_.calls().empty());
  EXPECT_FALSE(Logged("clipboard:"));
  EXPECT_EQ(Count("pointer:busy"), 0);
}

TEST_F(MainWindowLaunchTest, OnlyMissingLinksAreDraggedAndOnlyLinksDropped) {
  // Pressing on an entry and moving with the button down; offscreen the drag
  // ends at once, and its object lives on until events are next served.
  auto drag_from = [&](const std::string& text) -> std::optional<QByteArray> {
    QListView* urls = List("URLList");
    const QPoint from =
        urls->visualRect(urls->model()->index(LinkRow(text), 0)).center();
    // The events are built by hand because the move has to report the left button as held. For a
    // move the button that changed is none, and the held ones are given separately.
    QMouseEvent press(QEvent::MouseButtonPress, from,
                      urls->viewport()->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(urls->viewport(), &press);
    // Five pixels beyond the platform's drag distance, so the move counts as a drag whatever that
    // setting is.
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 5, 0);
    QMouseEvent move(QEvent::MouseMove, to, urls->viewport()->mapToGlobal(to),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(urls->viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to,
                        urls->viewport()->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(urls->viewport(), &release);
    std::optional<QByteArray> carried;
    // The drag object is a child of the list, which is how its payload can be read after the drag
    // has ended. No such child means that no drag began, and the result stays empty.
    if (auto* drag = urls->findChild<QDrag*>()) {
      EXPECT_FALSE(drag->pixmap().isNull()) << text;
      carried = drag->mimeData()->data(kLinkMimeType);
      // Deleted at once, or the next call would find this drag and report it for a link that
      // started none.
      delete drag;
    }
    return carried;
  };
  EXPECT_EQ(drag_from("new.htm"), QByteArray::number(LinkRow("new.htm")));
  EXPECT_EQ(window_->DragTargetPath(), site_ + "/new.htm");
  for (const char* other : {"other.htm", "http://example.org/"}) {
    EXPECT_EQ(drag_from(other), std::nullopt) << other;
    // Pressing a link that cannot be made leaves the earlier target in place instead of clearing
    // it.
    PressLink(other);
    EXPECT_EQ(window_->DragTargetPath(), site_ + "/new.htm") << other;
  }
  DropLink("other.htm");  // found: nothing to create

  QMimeData files;
  // Plain text is refused by File1 even if it looks like a file address, because only the link
  // type is accepted.
  files.setText(QStringLiteral("file:///etc/passwd"));
  EXPECT_FALSE(DropOnFile1(files));
  skeinly::testing::RunPendingEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(launcher_.calls().empty());
}

TEST_F(MainWindowLaunchTest, ButtonsOpenTheSelectedFiles) {
  // Listed before the click, so the files go to this window and no editor has to be started.
  windows_.AddWindow("Untitled 1 - Mousepad", 99);
  SelectFile("other.htm", true);  // index.htm and other.htm, other current
  // Editing text takes each selected file in turn: both paths are typed, and the key sequence is
  // sent once for each.
  window_->OptionButtonClicked(ActionButton::kEditText);
  EXPECT_EQ(Count("text:" + site_ + "/index.htm"), 1);
  EXPECT_EQ(Count("text:" + site_ + "/other.htm"), 1);
  EXPECT_EQ(Count("keys:%WT"), 2);

  window_->OptionButtonClicked(ActionButton::kBrowse);
  // Browsing opens the current file alone, although two are selected. A total of one call also
  // shows that the text edit before it launched nothing.
  ASSERT_EQ(launcher_.calls().size(), 1u);
  EXPECT_EQ(launcher_.calls()[0].args,
            std::vector<std::string>{site_ + "/other.htm"});
}

}  // namespace
}  // namespace skeinly::ui
