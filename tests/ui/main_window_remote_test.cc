// Remote links checked from the link list's menu, against a fake checker.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/mounts.h"
#include "platform/profile_file.h"
#include "platform/qt/qt_owned_dialog.h"
#include "site/site_findings.h"
#include "support/fake_remote_checker.h"
#include "support/popup_menu.h"
#include "support/temp_folder.h"
#include "support/window_controls.h"
#include "support/window_services.h"
#include "ui/main_window.h"
#include "ui/site_check_window.h"
#include "ui/status_pictures.h"

namespace skeinly::ui {
namespace {

using platform::RemoteVerdict;

// Drives the main window and the site check window through checks of remote links, with a fake
// checker answering in place of the network. The fixture writes a two-page site and a settings
// file, then shows a window with index.htm scanned. A test sets the fake's answers, starts a check
// from the menu, the main window or the site check, waits for its end, and reads the rows, the
// report and the fake's record of asked addresses. That record only grows within a test, so its
// size tells a repeated question from a kept verdict. The final test compares status pictures and
// needs no window.
class MainWindowRemoteTest : public ::testing::Test {
 protected:
  MainWindowRemoteTest() : store_(dir_.path() + "/Vantrel.INI") {
    dir_.Write("site/index.htm",
               "<a href=\"other.htm\">o</a> <a href=\"http://a.test/ok\">a</a>"
               " <a href=\"http://a.test/ok#part\">b</a>"
               " <a href=\"https://b.test/gone\">g</a>"
               " <a href=\"mailto:ann@example.org\">m</a>"
               " <img src=\"http://a.test/pic.gif\" alt=p height=1 width=1>");
    dir_.Write("site/other.htm", "<p>other</p>");
    dir_.Write("Vantrel.INI", "[RemoteChecks]\nPerHost=2\n");
    // Only this address gets an answer of its own here; the tests expect "reachable (200)" for an
    // address that was given none. A later Answer for the same address replaces the earlier one.
    checker_.Answer("https://b.test/gone", RemoteVerdict::Broken,
                    "broken (404 Not Found)");

    fakes_.mounts = mounts_;
    MainWindowServices services =
        fakes_.Make(dir_.path() + "/site", fakes_.settings, store_);
    // The window gets a bare pointer to the fixture's checker, so the checker has to outlive the
    // window.
    services.remote = &checker_;
    window_ = std::make_unique<VovAdiz>(std::move(services));
    window_->show();
    QListView* file1 = List("File1");
    const auto& names = window_->File1Names();
    const auto at = std::find(names.begin(), names.end(), "index.htm");
    file1->selectionModel()->setCurrentIndex(
        file1->model()->index(int(at - names.begin()), 0),
        QItemSelectionModel::ClearAndSelect);
    // Fills the link and picture lists before the test body starts, so a test can read rows at
    // once. A test that rewrites index.htm has to scan again.
    window_->ScanCurrentFile();
  }

  QListView* List(const char* name) {
    return skeinly::testing::Child<QListView>(*window_, name);
  }

  // What a screen reader and the eye get from the row showing `text`.
  struct Shown {
    QString words;
    QString tip;
    // The icon's cache key, which copies of one QIcon share. Equal keys therefore mean the very
    // same icon was used, with no comparing of pixels.
    qint64 icon = 0;
  };
  // Finds the row by the first line of its tool tip, which holds the reference as written in the
  // page; the first match wins. A missing row fails the test but still gives back empty words and
  // icon 0, so the caller runs on.
  Shown Row(const char* list, const std::string& text) {
    QAbstractItemModel* model = List(list)->model();
    for (int i = 0; i < model->rowCount(); ++i) {
      const QModelIndex index = model->index(i, 0);
      if (index.data(Qt::ToolTipRole).toString().split('\n').first() ==
          QString::fromStdString(text)) {
        return {index.data(Qt::AccessibleDescriptionRole).toString(),
                index.data(Qt::ToolTipRole).toString(),
                index.data(Qt::DecorationRole).value<QIcon>().cacheKey()};
      }
    }
    ADD_FAILURE() << "no row " << text;
    return {};
  }

  // Opens the link list's menu (Shift+F10) and runs `handle` on it.
  void OnLinkMenu(const std::function<void(QMenu*)>& handle) {
    // An ASSERT inside `handle` leaves only that function; the test body goes on after the menu.
    QListView* urls = List("URLList");
    EXPECT_TRUE(skeinly::testing::WithPopupMenu(
        [&] {
          urls->setFocus();
          QTest::keyClick(urls, Qt::Key_F10, Qt::ShiftModifier);
        },
        handle));
  }
  // Opens the site check on the site and waits for it to end; null when it
  // did not end.
  SiteCheckWindow* OpenSiteCheck() {
    // Tests call this a second time with the remote box ticked: they expect the same window back
    // and a new run that asks only for addresses without a verdict. CheckAgain differs, as it asks
    // the known ones too.
    window_->OpenSiteCheck(dir_.path() + "/site");
    return SiteCheckFinished() ? window_->SiteCheckWindowShown() : nullptr;
  }
  bool SiteCheckFinished() {
    SiteCheckWindow* check = window_->SiteCheckWindowShown();
    if (check == nullptr) return false;
    // The spy below counts only signals sent after it is made. A check that has already ended must
    // be caught here, or the wait would run its whole 30 seconds and report failure.
    if (!check->Running()) return true;
    QSignalSpy spy(check, &SiteCheckWindow::Finished);
    return spy.wait(30000);
  }

  QAction* Action(QMenu* menu, const char* name) {
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
    // An ASSERT cannot stand in a function that returns a value, so a missing action is recorded
    // here and the null goes back to the caller.
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The order of these members matters. They are built from the top, so the folder exists before
  // store_ takes its path, and destroyed from the bottom, so the window goes first, while the
  // checker it points to still lives.
  skeinly::testing::TempFolder dir_{"main_window_remote"};
  platform::ProfileFile store_;
  fakes::FakeRemoteChecker checker_;
  std::vector<platform::MountPoint> mounts_;
  fakes::WindowServices fakes_;
  std::unique_ptr<VovAdiz> window_;
};

TEST_F(MainWindowRemoteTest,
       MenuChecksEachRemoteReferenceOnceAndTheListsShowTheVerdicts) {
  // Off by default: the scan asks nothing, remote entries keep today's ball.
  const Shown before = Row("URLList", "http://a.test/ok");
  EXPECT_EQ(before.icon, StatusIcon(scan::LinkStatus::NoURL).cacheKey());
  // The fixture has already scanned the page, so an empty record shows that a scan alone asks
  // nothing.
  EXPECT_TRUE(checker_.asked().empty());

  OnLinkMenu([&](QMenu* menu) {
    QAction* check = Action(menu, "CheckRemoteLinks");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Check remote links"));
    EXPECT_TRUE(check->isEnabled());
    check->trigger();
  });
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !window_->RemoteCheckRunning(); }, 5000));
  // The end of the run and the new words in the rows are waited for separately, so the test does
  // not depend on the lists being up to date the moment RemoteCheckRunning turns false.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Row("URLList", "http://a.test/ok").words == "reachable (200)";
      },
      5000));

  EXPECT_EQ(checker_.asked(),
            (std::vector<std::string>{"http://a.test/ok", "https://b.test/gone",
                                      "http://a.test/pic.gif"}));
  EXPECT_EQ(checker_.limits().per_host, 2)
      << "the limits come from the settings file";
  const struct {
    const char* list;
    std::string text;
    QString words;
    qint64 icon;
  } expected[] = {
      {"URLList", "http://a.test/ok", "reachable (200)",
       RemoteIcon(RemoteVerdict::Reachable).cacheKey()},
      {"URLList", "http://a.test/ok#part", "reachable (200)",
       RemoteIcon(RemoteVerdict::Reachable).cacheKey()},
      {"URLList", "https://b.test/gone", "broken (404 Not Found)",
       RemoteIcon(RemoteVerdict::Broken).cacheKey()},
      {"URLList", "mailto:ann@example.org",
       Row("URLList", "mailto:ann@example.org").words,
       StatusIcon(scan::LinkStatus::NoURL).cacheKey()},
      {"PIXList", "http://a.test/pic.gif", "reachable (200)",
       RemoteIcon(RemoteVerdict::Reachable).cacheKey()},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.text);
    const Shown shown = Row(e.list, e.text);
    EXPECT_EQ(shown.words, e.words);
    EXPECT_TRUE(shown.tip.endsWith(e.words)) << shown.tip.toStdString();
    EXPECT_EQ(shown.icon, e.icon);
  }
  // In the table above, the mailto: row takes its expected words from the list itself, which
  // proves little. This line ties them to what an unchecked http row said before the check.
  EXPECT_EQ(Row("URLList", "mailto:ann@example.org").words, before.words);

  // Kept for the session: a new scan shows them and nothing is asked again
  // until "Check remote links again".
  window_->ScanCurrentFile();
  EXPECT_EQ(Row("URLList", "https://b.test/gone").words,
            "broken (404 Not Found)");
  OnLinkMenu([&](QMenu* menu) {
    EXPECT_FALSE(Action(menu, "CheckRemoteLinks")->isEnabled());
    QAction* again = Action(menu, "CheckRemoteLinksAgain");
    EXPECT_TRUE(again->isEnabled());
    again->trigger();
  });
  // The first check asked 3 addresses and asking again repeats them, so the record reaches 3 + 3 =
  // 6. A new scan that asked anything would have disabled no menu item and spoiled this count.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !window_->RemoteCheckRunning() && checker_.asked().size() == 6u;
      },
      5000));
}

TEST_F(MainWindowRemoteTest,
       CancelInTheProgressWindowLeavesTheEntriesUnchecked) {
  const Shown before = Row("URLList", "https://b.test/gone");
  // Has to be set before the check starts: the held checker gives no verdict, which keeps the run
  // at 0 of 3 until Cancel is pressed.
  checker_.hold = true;
  window_->CheckRemoteLinks();
  ASSERT_TRUE(window_->RemoteCheckRunning());
  auto* progress = window_->findChild<QProgressDialog*>(
      QStringLiteral("RemoteCheckProgress"));
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 5000));
  EXPECT_FALSE(progress->isModal()) << "the main window stays usable";
  EXPECT_GE(progress->width(), platform::TitleRoom(*progress))
      << "the whole title shows";
  EXPECT_EQ(progress->findChild<QProgressBar*>()->accessibleName(),
            QStringLiteral("Remote links checked"));
  EXPECT_TRUE(progress->labelText().contains(QStringLiteral("0 of 3")))
      << progress->labelText().toStdString();
  QPushButton* cancel = progress->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !window_->RemoteCheckRunning(); }, 5000));
  EXPECT_TRUE(checker_.saw_cancel);
  // The dialog is hidden, not deleted, when the run is cancelled; this pointer is still used after
  // the run has ended.
  EXPECT_FALSE(progress->isVisible());
  const Shown after = Row("URLList", "https://b.test/gone");
  EXPECT_EQ(after.words, before.words);
  EXPECT_EQ(after.icon, before.icon);
}

TEST_F(MainWindowRemoteTest,
       SiteCheckWindowAsksRemoteLinksOnlyWhenItsBoxIsTicked) {
  using site::FindingKind;
  checker_.Answer("http://a.test/pic.gif", RemoteVerdict::MovedPermanently,
                  "moved permanently", "http://a.test/new.gif");
  SiteCheckWindow* check = OpenSiteCheck();
  ASSERT_NE(check, nullptr);
  const auto finished = [this] { return SiteCheckFinished(); };
  auto* box = check->findChild<QCheckBox*>(QStringLiteral("RemoteLinks"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->accessibleName(), QStringLiteral("Remote links"));
  EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(box->isChecked()) << "off by default";
  EXPECT_TRUE(checker_.asked().empty());
  EXPECT_EQ(check->Report().Count(FindingKind::kRemoteNotChecked), 5u);

  box->setChecked(true);
  check->CheckAgain();
  ASSERT_TRUE(finished());
  // The site check asks in another order than the link menu: here the picture on a.test comes
  // before the page on b.test.
  EXPECT_EQ(checker_.asked(), (std::vector<std::string>{
                                  "http://a.test/ok", "http://a.test/pic.gif",
                                  "https://b.test/gone"}));
  EXPECT_EQ(checker_.limits().per_host, 2)
      << "the limits come from the settings file";
  const site::SiteReport& report = check->Report();
  EXPECT_EQ(report.Count(FindingKind::kRemoteNotChecked),
            1u);  // the mailto: link
  ASSERT_EQ(report.Count(FindingKind::kRemoteBroken), 1u);
  ASSERT_EQ(report.Count(FindingKind::kRemoteMoved), 1u);
  for (const site::Finding& finding : report.findings) {
    if (finding.kind == FindingKind::kRemoteBroken) {
      EXPECT_EQ(finding.subject, "https://b.test/gone");
      EXPECT_EQ(finding.advice, "broken (404 Not Found)");
    } else if (finding.kind == FindingKind::kRemoteMoved) {
      EXPECT_EQ(finding.subject, "http://a.test/pic.gif");
      EXPECT_EQ(finding.advice, "link to http://a.test/new.gif instead");
    }
  }
  auto* counts = check->findChild<QLabel*>(QStringLiteral("FindingCounts"));
  ASSERT_NE(counts, nullptr);
  EXPECT_TRUE(counts->text().contains(
      QStringLiteral("Broken remote link: 1 target, 1 place")))
      << counts->text().toStdString();
  // The status and the bar say what the last phase did, not the documents.
  auto* status = check->findChild<QLabel*>(QStringLiteral("SiteCheckStatus"));
  auto* bar =
      check->findChild<QProgressBar*>(QStringLiteral("SiteCheckProgress"));
  // The documents have not changed since the first check, so none is read again. The 3 counts
  // addresses asked, while the findings count references.
  EXPECT_EQ(status->text().toStdString(),
            "2 documents in 1 folder; read 0; 3 remote links asked; 1 broken, "
            "1 moved permanently.");
  EXPECT_EQ(bar->text(), QStringLiteral("3 of 3 remote links"));

  // Cancel from the keyboard while the remote links are asked: they stay
  // not checked, the report says it is partial, and the focus goes to the
  // findings rather than to the control after Cancel.
  checker_.hold = true;
  // QApplication::focusWidget, compared below, looks at the active window only, so this window has
  // to be active before the focus can be tested.
  check->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(check));
  check->CheckAgain();
  // CheckAgain asks the three known addresses anew, taking the record from 3 to 6. Waiting for the
  // sixth makes sure Cancel falls in the remote phase, with the questions put and none answered.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return checker_.asked().size() == 6u; }, 10000));
  auto* cancel = check->findChild<QPushButton*>(QStringLiteral("CancelButton"));
  cancel->setFocus(Qt::TabFocusReason);
  QTest::keyClick(cancel, Qt::Key_Space);
  ASSERT_TRUE(finished());
  EXPECT_TRUE(checker_.saw_cancel);
  EXPECT_FALSE(check->Report().complete);
  // The verdicts of the earlier complete check do not fill the gaps: what was broken or moved
  // there counts as not checked again, giving the same five as before the box was ticked.
  EXPECT_EQ(check->Report().Count(FindingKind::kRemoteNotChecked), 5u);
  EXPECT_EQ(check->Report().Count(FindingKind::kRemoteBroken), 0u);
  EXPECT_EQ(status->text().toStdString(),
            "Cancelled after 0 of 3 remote links: the findings are partial.");
  EXPECT_EQ(bar->text(), QStringLiteral("0 of 3 remote links"));
  EXPECT_EQ(QApplication::focusWidget(),
            check->findChild<QWidget*>(QStringLiteral("FindingsTable")));

  // Offline, every host fails before it answers: one line says so, and no
  // link is called broken.
  checker_.hold = false;
  // Each address on both hosts now fails its lookup. That is taken as being offline, although the
  // checker's own verdict for each is Broken.
  for (const char* url :
       {"http://a.test/ok", "http://a.test/pic.gif", "https://b.test/gone"}) {
    checker_.Answer(url, RemoteVerdict::Broken, "host not found");
  }
  check->CheckAgain();
  ASSERT_TRUE(finished());
  EXPECT_EQ(check->Report().Count(FindingKind::kRemoteBroken), 0u);
  EXPECT_EQ(check->Report().Count(FindingKind::kRemoteNotChecked), 5u);
  EXPECT_EQ(status->text().toStdString(),
            "2 documents in 1 folder; read 0; offline: no remote link was "
            "checked.");
}

// Opened from the keyboard, the link menu highlights its first item that can
// run (here the new-document item is off: the link's file exists), so one
// Return runs it.
TEST_F(MainWindowRemoteTest, KeyboardMenuHighlightsItsFirstEnabledItem) {
  QListView* urls = List("URLList");
  // Row 0 is the local link other.htm. The remote check is still on offer there, since it covers
  // the page's remote references and not just the current row.
  urls->setCurrentIndex(urls->model()->index(0, 0));
  OnLinkMenu([&](QMenu* menu) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->activeAction(); }, 2000));
    EXPECT_FALSE(Action(menu, "NewDocumentFromLink")->isEnabled());
    EXPECT_EQ(menu->activeAction()->objectName(),
              QStringLiteral("CheckRemoteLinks"));
  });
}

// Offline (no host can be looked up), the link menu's check says so once
// and leaves every entry as it was, not "host not found" on each.
TEST_F(MainWindowRemoteTest, OfflineTheCheckSaysSoOnceAndChangesNoEntry) {
  const Shown before = Row("URLList", "http://a.test/ok");
  for (const char* url :
       {"http://a.test/ok", "http://a.test/pic.gif", "https://b.test/gone"}) {
    checker_.Answer(url, RemoteVerdict::Broken, "host not found");
  }
  window_->CheckRemoteLinks();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !window_->RemoteCheckRunning(); }, 5000));
  auto* progress = window_->findChild<QProgressDialog*>(
      QStringLiteral("RemoteCheckProgress"));
  // Unlike after Cancel, the dialog stays open once the run is over, to show the offline message;
  // its one button then reads Close.
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 5000));
  EXPECT_EQ(progress->labelText(),
            QStringLiteral("Offline: no remote link was checked."));
  EXPECT_EQ(Row("URLList", "http://a.test/ok").words, before.words);
  EXPECT_EQ(Row("URLList", "http://a.test/ok").icon, before.icon);
  QPushButton* close = progress->findChild<QPushButton*>();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("Close"));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(progress->isVisible());
}

// Within one run, the main window and the site check use each other's
// verdicts instead of asking again; a permanent move has a ball of its own.
TEST_F(MainWindowRemoteTest, MainWindowAndSiteCheckShareTheirVerdicts) {
  checker_.Answer("http://a.test/pic.gif", RemoteVerdict::MovedPermanently,
                  "moved permanently to http://a.test/new.gif",
                  "http://a.test/new.gif");
  window_->CheckRemoteLinks();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !window_->RemoteCheckRunning(); }, 5000));
  ASSERT_EQ(checker_.asked().size(), 3u);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Row("PIXList", "http://a.test/pic.gif").icon ==
               RemoteIcon(RemoteVerdict::MovedPermanently).cacheKey();
      },
      5000));

  // The site check asks only what the main window has not: a link of
  // another page.
  dir_.Write("site/other.htm", "<a href=\"http://c.test/new\">c</a>");
  checker_.Answer("http://c.test/new", RemoteVerdict::Broken,
                  "broken (410 Gone)");
  SiteCheckWindow* check = OpenSiteCheck();
  ASSERT_NE(check, nullptr);
  check->findChild<QCheckBox*>(QStringLiteral("RemoteLinks"))->setChecked(true);
  ASSERT_EQ(OpenSiteCheck(), check);
  EXPECT_EQ(
      checker_.asked(),
      (std::vector<std::string>{"http://a.test/ok", "https://b.test/gone",
                                "http://a.test/pic.gif", "http://c.test/new"}));
  EXPECT_EQ(check->Report().Count(site::FindingKind::kRemoteBroken), 2u);
  EXPECT_EQ(check->Report().Count(site::FindingKind::kRemoteMoved), 1u);

  // The main window shows the site check's verdict without asking.
  window_->ShowDocumentReference(dir_.path() + "/site/other.htm",
                                 "http://c.test/new");
  EXPECT_EQ(Row("URLList", "http://c.test/new").words,
            QStringLiteral("broken (410 Gone)"));
  EXPECT_EQ(checker_.asked().size(), 4u);
}

// The window asks a reference as a browser asks it: "&amp;" and "&" are one
// address, asked once, each row showing its verdict under its own text; the
// site check then asks only the address it has no verdict on, a page's
// "&amp;amp;" asking "&amp;".
TEST_F(MainWindowRemoteTest, AsksAddressesWithTheirCharacterReferencesDecoded) {
  using site::FindingKind;
  dir_.Write("site/index.htm",
             "<a href=\"other.htm\">o</a>"
             " <a href=\"http://a.test/x?a=1&amp;b=2\">x</a>"
             " <a href=\"http://a.test/x?a=1&b=2#part\">y</a>");
  dir_.Write("site/other.htm",
             "<a href=\"http://a.test/x?a=1&amp;amp;b=2\">z</a>");
  // The answer is stored under the decoded address. Were the window to ask the text as written,
  // with "&amp;", it would miss this answer and the rows would not turn broken.
  checker_.Answer("http://a.test/x?a=1&b=2", RemoteVerdict::Broken,
                  "broken (404 Not Found)");
  window_->ScanCurrentFile();
  window_->CheckRemoteLinks();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !window_->RemoteCheckRunning(); }, 5000));
  EXPECT_EQ(checker_.asked(),
            (std::vector<std::string>{"http://a.test/x?a=1&b=2"}));
  for (const char* written :
       {"http://a.test/x?a=1&amp;b=2", "http://a.test/x?a=1&b=2#part"}) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Row("URLList", written).words == "broken (404 Not Found)";
        },
        5000))
        << written;
  }

  SiteCheckWindow* check = OpenSiteCheck();
  ASSERT_NE(check, nullptr);
  check->findChild<QCheckBox*>(QStringLiteral("RemoteLinks"))->setChecked(true);
  ASSERT_EQ(OpenSiteCheck(), check);
  // Decoding happens once: "&amp;amp;" becomes "&amp;", not "&". The second address therefore
  // differs from the first, even though it reads like the first link's source text.
  EXPECT_EQ(checker_.asked(),
            (std::vector<std::string>{"http://a.test/x?a=1&b=2",
                                      "http://a.test/x?a=1&amp;b=2"}));
  const site::SiteReport& report = check->Report();
  EXPECT_EQ(report.Count(FindingKind::kRemoteNotChecked), 0u);
  std::vector<std::string> broken;
  for (const site::Finding& finding : report.findings) {
    if (finding.kind == FindingKind::kRemoteBroken)
      broken.push_back(finding.subject);
  }
  // Subjects keep the text of the page, so one broken address gives two findings. The link in
  // other.htm is missing here because its own address was given no broken answer.
  EXPECT_EQ(broken, (std::vector<std::string>{"http://a.test/x?a=1&amp;b=2",
                                              "http://a.test/x?a=1&b=2#part"}));
}

TEST(RemoteBalls, DifferFromEachOtherAndFromTheLocalBalls) {
  for (qreal ratio : {1.0, 2.0}) {
    std::vector<QImage> balls = {
        RemotePixmap(RemoteVerdict::Reachable, ratio).toImage(),
        RemotePixmap(RemoteVerdict::Broken, ratio).toImage(),
        RemotePixmap(RemoteVerdict::MovedPermanently, ratio).toImage(),
        StatusPixmap(scan::LinkStatus::Found, ratio).toImage(),
        StatusPixmap(scan::LinkStatus::NotFound, ratio).toImage(),
        StatusPixmap(scan::LinkStatus::NoURL, ratio).toImage(),
    };
    // Only the three remote pictures, at indexes 0 to 2, take the outer place; each is held
    // against the other five. Pairs of local pictures are not compared.
    for (std::size_t i = 0; i < 3; ++i) {
      // Images of different sizes are unequal whatever they show, so equal sizes are required
      // first to make the comparison below one of content.
      EXPECT_EQ(balls[i].size(), balls[3].size());
      for (std::size_t j = 0; j < balls.size(); ++j) {
        if (i == j) continue;
        EXPECT_NE(balls[i], balls[j]) << i << " vs " << j << " at " << ratio;
      }
    }
  }
}

}  // namespace
}  // namespace skeinly::ui
