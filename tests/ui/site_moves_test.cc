// Moving and renaming from the main window's lists: the menus, the preview
// that must come before any write, the drop on a folder, the plan's
// progress and Cancel, the undo, and the lists and site check following.
#include "ui/site_moves.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "fix/move_site.h"
#include "site/site_fixture.h"
#include "support/drop_events.h"
#include "support/gated_file_system.h"
#include "support/modal_window.h"
#include "support/popup_menu.h"
#include "support/site_check_wait.h"
#include "support/temp_folder.h"
#include "support/window_services.h"
#include "ui/link_drag.h"
#include "ui/main_window.h"
#include "ui/site_check_window.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {
namespace {

using testing::TempSite;
using testing::TreeBytes;
using testing::WithModalWindows;
using Step = std::pair<QString, std::function<void(QWidget*)>>;

// The preview's rows, each "text | description".
std::vector<std::string> PreviewRows(QWidget* dialog) {
  auto* list = dialog->findChild<QListWidget*>(QStringLiteral("MoveChanges"));
  std::vector<std::string> rows;
  if (list == nullptr) return rows;
  for (int r = 0; r < list->count(); ++r) {
    rows.push_back(list->item(r)->text().toStdString() + " | " +
                   list->item(r)
                       ->data(Qt::AccessibleDescriptionRole)
                       .toString()
                       .toStdString());
  }
  return rows;
}

void Press(QWidget* dialog, const char* button) {
  auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_NE(found, nullptr) << button;
  found->click();
}

Step Typed(const char* dialog, const char* text) {
  return {QString::fromLatin1(dialog), [text](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            input->setTextValue(QString::fromUtf8(text));
            input->accept();
          }};
}

using testing::WaitFinished;

class SiteMovesTest : public ::testing::Test {
 protected:
  SiteMovesTest() {
    site_.Write("index.htm",
                "<html><body>\n<a href=\"a.htm\">A</a>\n"
                "<a href=\"sub/b.htm\">B</a>\n</body></html>\n");
    site_.Write("a.htm",
                "<a href=\"index.htm\">home</a>\n<a href=\"gone.htm\">");
    site_.Write("sub/b.htm", "<a href=\"../a.htm\">a</a>\n");
    fakes_.journal_path = state_.path() + "/skeinly/fix-journal";
  }

  void Show() {
    window_ = std::make_unique<VovAdiz>(fakes_.Make(site_.root() + "."));
    window_->show();
  }

  QListView* List(const char* name) {
    return window_->findChild<QListView*>(QString::fromLatin1(name));
  }
  QModelIndex Row(const char* list, const char* text) {
    const QModelIndexList hits = List(list)->model()->match(
        List(list)->model()->index(0, 0), Qt::DisplayRole,
        QString::fromLatin1(text), 1, Qt::MatchExactly);
    return hits.isEmpty() ? QModelIndex() : hits.front();
  }

  // Opens the context menu of `list` on the row showing `text` and runs
  // `handle` on it.
  bool WithMenu(const char* list, const char* text,
                const std::function<void(QMenu*)>& handle) {
    QListView* view = List(list);
    const QModelIndex row = Row(list, text);
    EXPECT_TRUE(row.isValid()) << text;
    return testing::WithPopupMenu(
        [&] {
          emit view->customContextMenuRequested(view->visualRect(row).center());
        },
        handle);
  }
  // Triggers the action `name` of that menu.
  std::function<void()> Choose(const char* list, const char* text,
                               const char* name) {
    return [=, this] {
      EXPECT_TRUE(WithMenu(list, text, [name](QMenu* menu) {
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
      }));
    };
  }

  std::string Read(const std::string& relative) {
    return TreeBytes(site_.root()).at(relative);
  }

  TempSite site_;
  testing::TempFolder state_{"skeinly-state"};
  fakes::WindowServices fakes_;
  std::unique_ptr<VovAdiz> window_;
};

TEST_F(SiteMovesTest, RenameShowsThePreviewWritesOnOkayAndUndoPutsItBack) {
  Show();
  const auto before = TreeBytes(site_.root());
  // Before any move there is nothing to undo.
  EXPECT_TRUE(WithMenu("File1", "a.htm", [](QMenu* menu) {
    std::vector<std::string> items;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) {
        items.push_back(action->text().toStdString() +
                        (action->isEnabled() ? "" : " (disabled)"));
      }
    }
    EXPECT_EQ(items, std::vector<std::string>(
                         {"Rename\u2026", "Move to\u2026",
                          "Undo the last move or fix (disabled)"}));
  }));

  // Cancel in the preview writes nothing.
  std::vector<std::string> rows;
  ASSERT_TRUE(WithModalWindows(
      Choose("File1", "a.htm", "RenameAction"),
      {Typed("RenameDialog", "b.htm"),
       {QStringLiteral("MovePreview"), [&](QWidget* preview) {
          rows = PreviewRows(preview);
          EXPECT_TRUE(preview->findChild<QLabel*>(QStringLiteral("MoveSummary"))
                          ->text()
                          .startsWith(QStringLiteral(
                              "Rename a.htm to b.htm in the site ")));
          Press(preview, "CancelButton");
        }}}));
  EXPECT_EQ(TreeBytes(site_.root()), before);
  EXPECT_EQ(
      rows,
      std::vector<std::string>(
          {"index.htm | changes in index.htm",
           "@@ -1,4 +1,4 @@ | from line 1 of index.htm",
           " <html><body> | line 1 of index.htm, unchanged",
           "-<a href=\"a.htm\">A</a> | line 2 of index.htm, removed",
           "+<a href=\"b.htm\">A</a> | line 2 of index.htm, written "
           "instead",
           " <a href=\"sub/b.htm\">B</a> | line 3 of index.htm, unchanged",
           " </body></html> | line 4 of index.htm, unchanged",
           "sub/b.htm | changes in sub/b.htm",
           "@@ -1 +1 @@ | from line 1 of sub/b.htm",
           "-<a href=\"../a.htm\">a</a> | line 1 of sub/b.htm, removed",
           "+<a href=\"../b.htm\">a</a> | line 1 of sub/b.htm, written "
           "instead"}));

  // Okay writes it; the file list shows the new name at once.
  ASSERT_TRUE(WithModalWindows(
      Choose("File1", "a.htm", "RenameAction"),
      {Typed("RenameDialog", "b.htm"),
       {QStringLiteral("MovePreview"),
        [](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  const auto moved = TreeBytes(site_.root());
  EXPECT_EQ(moved.count("a.htm"), 0u);
  EXPECT_EQ(moved.at("b.htm"), before.at("a.htm"));
  EXPECT_NE(moved.at("index.htm").find("<a href=\"b.htm\">A</a>"),
            std::string::npos);
  EXPECT_TRUE(Row("File1", "b.htm").isValid());
  EXPECT_FALSE(Row("File1", "a.htm").isValid());

  // Ctrl+Z takes it all back, byte for byte.
  auto* undo =
      window_->findChild<QShortcut*>(QStringLiteral("UndoMoveShortcut"));
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->key(), QKeySequence(QKeySequence::Undo));
  emit undo->activated();
  EXPECT_EQ(TreeBytes(site_.root()), before);
  EXPECT_TRUE(Row("File1", "a.htm").isValid());
  // Nothing is left to undo: it says so.
  QString said;
  EXPECT_TRUE(testing::WithModalWindow(
      [&] { emit undo->activated(); },
      [&](QWidget* box) { said = qobject_cast<QMessageBox*>(box)->text(); }));
  EXPECT_EQ(said, QStringLiteral("There is no move to undo."));
}

TEST_F(SiteMovesTest, AFileDroppedOnAFolderMovesIntoItAndTheFolderMenuUndoes) {
  Show();
  const auto before = TreeBytes(site_.root());
  QListView* dir1 = List("Dir1");
  const QModelIndex sub = Row("Dir1", "sub");
  ASSERT_TRUE(sub.isValid());
  std::unique_ptr<QMimeData> mime(NewPathDragData(site_.root() + "a.htm"));
  bool dropped = false;
  ASSERT_TRUE(WithModalWindows(
      [&] {
        dropped = fakes::DropAt(dir1->viewport(), *mime,
                                dir1->visualRect(sub).center(), Qt::MoveAction);
      },
      {{QStringLiteral("MovePreview"),
        [](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  EXPECT_TRUE(dropped);
  const auto moved = TreeBytes(site_.root());
  EXPECT_EQ(moved.count("a.htm"), 0u);
  // The moved page's own links are re-based, and the links to it follow.
  EXPECT_EQ(moved.at("sub/a.htm"),
            "<a href=\"../index.htm\">home</a>\n<a href=\"../gone.htm\">");
  EXPECT_EQ(moved.at("sub/b.htm"), "<a href=\"a.htm\">a</a>\n");

  // A folder is no place to drop it onto itself or where it is.
  std::unique_ptr<QMimeData> folder(NewPathDragData(site_.root() + "sub"));
  EXPECT_FALSE(fakes::DropAt(dir1->viewport(), *folder,
                             dir1->visualRect(Row("Dir1", "sub")).center(),
                             Qt::MoveAction));

  ASSERT_TRUE(WithMenu("Dir1", "sub", [](QMenu* menu) {
    auto* undo = menu->findChild<QAction*>(QStringLiteral("UndoMoveAction"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
  }));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return TreeBytes(site_.root()) == before; }, 5000));
}

TEST_F(SiteMovesTest, AFolderRenamedFromTheFolderMenuTakesTheListsAlong) {
  Show();
  window_->OpenFolder(site_.root() + "sub");
  ASSERT_TRUE(WithModalWindows(
      Choose("Dir1", "sub", "RenameAction"),
      {Typed("RenameDialog", "pages"),
       {QStringLiteral("MovePreview"),
        [](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  EXPECT_EQ(window_->FolderPath(), site_.root() + "pages");
  EXPECT_TRUE(Row("File1", "b.htm").isValid());
  EXPECT_NE(Read("index.htm").find("<a href=\"pages/b.htm\">"),
            std::string::npos);
}

TEST_F(SiteMovesTest, RefusalsAndAChangeBeforeOkayWriteNothingAndSayWhy) {
  Show();
  const auto before = TreeBytes(site_.root());
  // A name taken already: no preview, the reason.
  QString said;
  const Step told{QStringLiteral("MoveRefused"), [&](QWidget* box) {
                    said = qobject_cast<QMessageBox*>(box)->text();
                  }};
  ASSERT_TRUE(WithModalWindows(Choose("File1", "a.htm", "RenameAction"),
                               {Typed("RenameDialog", "index.htm"), told}));
  EXPECT_TRUE(said.contains(QStringLiteral("exists already")))
      << said.toStdString();
  ASSERT_TRUE(WithModalWindows(Choose("File1", "a.htm", "RenameAction"),
                               {Typed("RenameDialog", "x/b.htm"), told}));
  EXPECT_TRUE(said.contains(QStringLiteral("Move to"))) << said.toStdString();
  EXPECT_EQ(TreeBytes(site_.root()), before);

  // A page edited while the preview is open is named, and nothing moves.
  ASSERT_TRUE(WithModalWindows(
      Choose("File1", "a.htm", "MoveToAction"),
      {Typed("MoveToDialog", "sub/"),
       {QStringLiteral("MovePreview"),
        [&](QWidget* preview) {
          site_.Write("index.htm", "<a href=\"a.htm\">edited</a>");
          Press(preview, "OkayButton");
        }},
       {QStringLiteral("MoveFailed"), [&](QWidget* box) {
          said = qobject_cast<QMessageBox*>(box)->text();
        }}}));
  EXPECT_TRUE(said.contains(QString::fromStdString(
      "Changed since the preview, not overwritten: " + site_.root() +
      "index.htm")))
      << said.toStdString();
  EXPECT_TRUE(platform::RealFileMover().Exists(site_.root() + "a.htm"));
  EXPECT_FALSE(platform::RealFileMover().Exists(site_.root() + "sub/a.htm"));
}

// The plan runs off the window's thread: its progress counts the documents,
// and Cancel stops it with nothing shown or written.
TEST_F(SiteMovesTest, ThePlanShowsItsProgressAndCancelStopsIt) {
  for (int i = 0; i < 5; ++i) {
    site_.Write("p" + std::to_string(i) + ".htm", "<a href=\"a.htm\">");
  }
  fakes::GatedFileSystem gate(1);  // the plan reads one page, then waits
  fakes_.site_fs = &gate;
  Show();
  // However the test ends, the plan is let go before the window.
  struct Release {
    fakes::GatedFileSystem& gate;
    ~Release() { gate.Open(); }
  } release{gate};
  const auto before = TreeBytes(site_.root());
  int value = -1;
  int maximum = -1;
  ASSERT_TRUE(WithModalWindows(
      [&] {
        window_->MoveItem(site_.root() + "a.htm", site_.root() + "c.htm");
      },
      {{QStringLiteral("MovePlanProgress"), [&](QWidget* modal) {
          auto* bar =
              modal->findChild<QProgressBar*>(QStringLiteral("MovePlanBar"));
          ASSERT_NE(bar, nullptr);
          // The window still answers while the plan waits.
          EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 1; }, 5000));
          value = bar->value();
          maximum = bar->maximum();
          EXPECT_EQ(bar->accessibleDescription(),
                    QStringLiteral("1 of 8 documents read"));
          Press(modal, "CancelButton");
          gate.Open();
        }}}));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(maximum, 8);  // every page of the site
  // No preview follows, and nothing was written.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(TreeBytes(site_.root()), before);
}

TEST_F(SiteMovesTest, AnOpenSiteCheckFollowsTheMoveAndItsUndo) {
  Show();
  window_->OpenSiteCheck(site_.root());
  SiteCheckWindow* check = window_->SiteCheckWindowShown();
  ASSERT_NE(check, nullptr);
  ASSERT_TRUE(WaitFinished(*check));
  const auto documents = [&] {
    std::vector<std::string> found;
    for (const site::Finding& finding : check->Report().findings) {
      for (const site::Place& place : finding.places) {
        found.push_back(place.document + " " + place.reference);
      }
    }
    return found;
  };
  ASSERT_EQ(documents(), std::vector<std::string>({"a.htm gone.htm"}));
  ASSERT_TRUE(WithModalWindows(
      [&] { window_->MoveItem(site_.root() + "a.htm", site_.root() + "sub/"); },
      {{QStringLiteral("MovePreview"),
        [](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !check->Running(); }, 10000));
  EXPECT_EQ(documents(), std::vector<std::string>({"sub/a.htm ../gone.htm"}));

  // Ctrl+Z in the site check window undoes the move; the check follows.
  auto* undo = check->findChild<QShortcut*>(QStringLiteral("UndoMoveShortcut"));
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->key(), QKeySequence(QKeySequence::Undo));
  emit undo->activated();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !check->Running(); }, 10000));
  EXPECT_EQ(documents(), std::vector<std::string>({"a.htm gone.htm"}));
}

// A double-click on a finding opens the configured editor at its line and
// column, when the editor takes them on its command line.
TEST_F(SiteMovesTest, AFindingOpensInTheEditorAtItsLine) {
  fakes_.settings.Editor = "featherpad";
  Show();
  window_->OpenSiteCheck(site_.root());
  SiteCheckWindow* check = window_->SiteCheckWindowShown();
  ASSERT_TRUE(WaitFinished(*check));
  auto* table = check->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  ASSERT_EQ(table->model()->rowCount(), 1);
  const QPoint at = table->visualRect(table->model()->index(0, 1)).center();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_FALSE(fakes_.processes.calls().empty());
  const auto& call = fakes_.processes.calls().back();
  EXPECT_EQ(call.command_setting, "featherpad");
  // Line 2, column 10 of a.htm: FeatherPad counts the column from 0.
  EXPECT_EQ(call.args,
            std::vector<std::string>({"+2,9", site_.root() + "a.htm"}));
  EXPECT_EQ(window_->DocumentPath(), site_.root() + "a.htm");
}

// An image without ALT has no text to write for the author: Fix opens the
// editor at the image, and there is no Fix all like this.
TEST_F(SiteMovesTest, FixOpensTheEditorAtAnImageWithoutAlt) {
  fakes_.settings.Editor = "nano";
  site_.Write("a.htm", "<p>\n  <img src=\"pic.gif\" width=2 height=3>");
  site_.Write("pic.gif", testing::GifBytes(2, 3));
  Show();
  window_->OpenSiteCheck(site_.root());
  SiteCheckWindow* check = window_->SiteCheckWindowShown();
  ASSERT_TRUE(WaitFinished(*check));
  auto* table = check->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  ASSERT_EQ(table->model()->rowCount(), 1);
  ASSERT_EQ(table->model()->index(0, 0).data().toString(),
            QStringLiteral("Image without ALT"));
  table->setCurrentIndex(table->model()->index(0, 1));
  auto* fix = check->findChild<QPushButton*>(QStringLiteral("FixButton"));
  EXPECT_FALSE(check->findChild<QPushButton*>(QStringLiteral("FixAllButton"))
                   ->isEnabled());
  ASSERT_TRUE(fix->isEnabled());
  fix->click();
  ASSERT_FALSE(fakes_.processes.calls().empty());
  EXPECT_EQ(fakes_.processes.calls().back().args,
            std::vector<std::string>({"+2,13", site_.root() + "a.htm"}));
}

// Fix and Fix all like this in the site check window: the fix previewed,
// written on Okay, the check following, and Ctrl+Z taking it back; a
// finding without a fix offers none.
TEST_F(SiteMovesTest, FindingsAreFixedFromTheSiteCheckAfterAPreview) {
  site_.Write("index.htm", "<a href=\"A.htm\">A</a>\n<a href=\"gone.htm\">");
  // A link written as the site's address is fixed as one.
  site_.Write("skeinly.toml", "site-url = \"http://example.org/\"\n");
  site_.Write("sub/b.htm",
              "<a href=\"../A.HTM\">a</a>\n"
              "<a href=\"HTTP://Example.org/A.htm\">a</a>\n");
  Show();
  const auto before = TreeBytes(site_.root());
  window_->OpenSiteCheck(site_.root());
  SiteCheckWindow* check = window_->SiteCheckWindowShown();
  ASSERT_TRUE(WaitFinished(*check));
  auto* table = check->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  auto* fix = check->findChild<QPushButton*>(QStringLiteral("FixButton"));
  auto* fix_all =
      check->findChild<QPushButton*>(QStringLiteral("FixAllButton"));
  ASSERT_NE(fix, nullptr);
  ASSERT_NE(fix_all, nullptr);
  const auto select = [&](const char* reference) {
    for (int r = 0; r < table->model()->rowCount(); ++r) {
      if (table->model()->index(r, 1).data().toString() ==
          QString::fromLatin1(reference)) {
        table->setCurrentIndex(table->model()->index(r, 1));
        return true;
      }
    }
    return false;
  };
  // A missing file with no file of its name in the site: Fix finds nothing
  // to write, opens no preview and says why.
  ASSERT_TRUE(select("gone.htm"));
  ASSERT_TRUE(fix->isEnabled());
  bool previewed = false;
  QTimer guard;  // a preview that should not be there is closed, and told
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      previewed = true;
      modal->close();
    }
  });
  guard.start(100);
  fix->click();
  guard.stop();
  EXPECT_FALSE(previewed);
  EXPECT_TRUE(check->findChild<QLabel*>(QStringLiteral("SiteCheckStatus"))
                  ->text()
                  .startsWith(QStringLiteral("Nothing to fix")));
  EXPECT_EQ(TreeBytes(site_.root()), before);

  // Fix writes the spelling that exists at this one place.
  ASSERT_TRUE(select("A.htm"));
  ASSERT_TRUE(fix->isEnabled());
  std::vector<std::string> rows;
  ASSERT_TRUE(
      WithModalWindows([&] { fix->click(); },
                       {{QStringLiteral("MovePreview"), [&](QWidget* preview) {
                           rows = PreviewRows(preview);
                           Press(preview, "OkayButton");
                         }}}));
  EXPECT_EQ(rows,
            std::vector<std::string>(
                {"index.htm | changes in index.htm",
                 "@@ -1,2 +1,2 @@ | from line 1 of index.htm",
                 "-<a href=\"A.htm\">A</a> | line 1 of index.htm, removed",
                 "+<a href=\"a.htm\">A</a> | line 1 of index.htm, "
                 "written instead",
                 " <a href=\"gone.htm\"> | line 2 of index.htm, unchanged",
                 "\\ No newline at end of file | the line above ends "
                 "the file without a line break"}));
  EXPECT_EQ(Read("index.htm"),
            "<a href=\"a.htm\">A</a>\n<a href=\"gone.htm\">");
  EXPECT_EQ(Read("sub/b.htm"), before.at("sub/b.htm"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !check->Running(); }, 10000));
  ASSERT_TRUE(WaitFinished(*check));

  // Fix all like this writes every other one of its kind.
  ASSERT_TRUE(select("../A.HTM"));
  ASSERT_TRUE(WithModalWindows(
      [&] { fix_all->click(); },
      {{QStringLiteral("MovePreview"),
        [&](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  EXPECT_EQ(Read("sub/b.htm"),
            "<a href=\"../a.htm\">a</a>\n"
            "<a href=\"HTTP://Example.org/a.htm\">a</a>\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !check->Running(); }, 10000));
  ASSERT_TRUE(WaitFinished(*check));
  EXPECT_EQ(check->Report().Count(site::FindingKind::kWorksOnlyHere), 0u);

  // Ctrl+Z takes the last fix back.
  emit check->findChild<QShortcut*>(QStringLiteral("UndoMoveShortcut"))
      ->activated();
  EXPECT_EQ(Read("sub/b.htm"), before.at("sub/b.htm"));
  EXPECT_EQ(Read("index.htm"),
            "<a href=\"a.htm\">A</a>\n<a href=\"gone.htm\">");
}

// A name in another encoding than UTF-8 keeps its bytes where the text
// typed in Move to… leaves it as shown.
TEST_F(SiteMovesTest, MoveToKeepsTheBytesOfANameLeftAsShown) {
  site_.Write("caf\xe9/a.htm", "<a href=\"../index.htm\">home</a>");
  Show();
  window_->OpenFolder(site_.root() + "caf\xe9");
  const QString folder = TextFromBytes("caf\xe9");
  ASSERT_TRUE(WithModalWindows(
      Choose("File1", "a.htm", "MoveToAction"),
      {{QStringLiteral("MoveToDialog"),
        [&](QWidget* modal) {
          auto* input = qobject_cast<QInputDialog*>(modal);
          ASSERT_NE(input, nullptr);
          EXPECT_EQ(input->textValue(), folder + QStringLiteral("/a.htm"));
          input->setTextValue(folder + QStringLiteral("/b.htm"));
          input->accept();
        }},
       {QStringLiteral("MovePreview"),
        [](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  EXPECT_TRUE(platform::RealFileMover().Exists(site_.root() + "caf\xe9/b.htm"));
  EXPECT_EQ(TreeBytes(site_.root()).count("caf\xe9/a.htm"), 0u);
}

// The site's skeinly.toml names its pages and addresses: a page of its own
// kind follows a move too, a link written as one of its addresses stays
// one, and a file that cannot be used moves nothing.
TEST_F(SiteMovesTest, TheSitesConfigurationNamesThePagesWhoseLinksFollow) {
  site_.Write("skeinly.toml",
              "documents = [\"*.htm\", \"*.page\"]\n"
              "site-url = [\"https://www.example.org/\", "
              "\"http://example.org/\"]\n");
  site_.Write("notes.page",
              "<a href=\"a.htm\">a</a>"
              "<a href=\"http://example.org/a.htm#top\">a</a>");
  Show();
  ASSERT_TRUE(WithModalWindows(
      [&] {
        window_->MoveItem(site_.root() + "a.htm", site_.root() + "c.htm");
      },
      {{QStringLiteral("MovePreview"),
        [](QWidget* preview) { Press(preview, "OkayButton"); }}}));
  EXPECT_EQ(Read("notes.page"),
            "<a href=\"c.htm\">a</a>"
            "<a href=\"http://example.org/c.htm#top\">a</a>");

  site_.Write("skeinly.toml", "documents = 3\n");
  const auto before = TreeBytes(site_.root());
  QString said;
  ASSERT_TRUE(WithModalWindows(
      [&] {
        window_->MoveItem(site_.root() + "c.htm", site_.root() + "d.htm");
      },
      {{QStringLiteral("MoveRefused"), [&](QWidget* box) {
          said = qobject_cast<QMessageBox*>(box)->text();
        }}}));
  EXPECT_TRUE(said.contains(QStringLiteral("skeinly.toml:1")))
      << said.toStdString();
  EXPECT_EQ(TreeBytes(site_.root()), before);
}

}  // namespace
}  // namespace skeinly::ui
