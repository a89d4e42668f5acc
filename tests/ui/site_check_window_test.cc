#include "ui/site_check_window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/mounts.h"
#include "platform/pictures/real_picture_sizes.h"
#include "site/site_fixture.h"
#include "site/site_report.h"
#include "support/gated_file_system.h"
#include "support/popup_menu.h"
#include "support/site_check_wait.h"
#include "support/window_services.h"
#include "ui/main_window.h"
#include "ui/site_progress_view.h"
#include "ui/window_placement.h"

namespace skeinly::ui {
namespace {

using testing::TempSite;

// The table's rows as "kind | reference | document | line", in view order.
std::vector<std::string> Rows(SiteCheckWindow& window) {
  auto* table = window.findChild<QTableView*>(QStringLiteral("FindingsTable"));
  std::vector<std::string> rows;
  // The rows come from the view's own model, so filtering and sorting show in the result.
  QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    std::string row;
    // An orphan has no line number, so its row ends in an empty fourth part: "Orphan |
    // sub/lonely.htm | sub/lonely.htm | ".
    for (int c = 0; c < 4; ++c) {
      if (c > 0) row += " | ";
      row += model->index(r, c).data().toString().toStdString();
    }
    rows.push_back(row);
  }
  return rows;
}

// What `window` exports to `path`, the file removed afterwards; empty when
// the export failed.
std::string Exported(SiteCheckWindow& window, const std::string& path) {
  if (!window.Export(path)) return {};
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

using testing::WaitFinished;

class SiteCheckWindowTest : public ::testing::Test {
 protected:
  SiteCheckWindowTest() {
    site_.Write("index.htm",
                "<a href=\"gone.htm\">\n<a href=\"sub/a.htm#nowhere\">\n"
                "<a href=\"gone.htm\">");
    site_.Write("sub/a.htm", "<a href=\"../index.htm\"><a href=\"x.gif\">");
    site_.Write("sub/lonely.htm", "<p>");
  }

  std::unique_ptr<SiteCheckWindow> Open(
      SiteCheckWindow::Callbacks callbacks = {}) {
    auto window = std::make_unique<SiteCheckWindow>(
        platform::RealFileSystem(), platform::RealFolderReader(),
        platform::RealPictureSizes(), std::move(callbacks));
    window->show();
    window->Check(site_.root());
    EXPECT_TRUE(WaitFinished(*window));
    return window;
  }

  TempSite site_;
};

TEST_F(SiteCheckWindowTest, FindingsTableFiltersByKindAndText) {
  auto window = Open();
  EXPECT_EQ(Rows(*window),
            std::vector<std::string>(
                {"Missing file | gone.htm | index.htm | 1",
                 "Missing file | gone.htm | index.htm | 3",
                 "Missing file | x.gif | sub/a.htm | 1",
                 "Missing anchor | sub/a.htm#nowhere | index.htm | 2",
                 "Orphan | sub/lonely.htm | sub/lonely.htm | "}));
  auto* kinds = window->findChild<QComboBox*>(QStringLiteral("KindFilter"));
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds->itemText(0), QStringLiteral("All kinds (4)"));
  // The counts say what they count, and follow the filter.
  auto* counts = window->findChild<QLabel*>(QStringLiteral("FindingCounts"));
  EXPECT_EQ(counts->text(),
            QStringLiteral("Missing file: 2 targets, 3 places; Missing "
                           "anchor: 1 target, 1 place; Orphan: 1 file"));
  const int anchor = kinds->findText(QStringLiteral("Missing anchor (1)"));
  ASSERT_GE(anchor, 0);
  kinds->setCurrentIndex(anchor);
  emit kinds->activated(anchor);
  EXPECT_EQ(Rows(*window),
            std::vector<std::string>(
                {"Missing anchor | sub/a.htm#nowhere | index.htm | 2"}));
  EXPECT_TRUE(counts->text().endsWith(QStringLiteral(" (showing 1 of 5 rows)")))
      << counts->text().toStdString();
  kinds->setCurrentIndex(0);
  emit kinds->activated(0);
  window->findChild<QLineEdit*>(QStringLiteral("TextFilter"))
      ->setText(QStringLiteral("SUB/"));
  EXPECT_EQ(Rows(*window).size(), 3u);  // letter case ignored

  // Sorting by line orders numerically.
  window->findChild<QLineEdit*>(QStringLiteral("TextFilter"))->clear();
  const int missing = kinds->findText(QStringLiteral("Missing file (2)"));
  ASSERT_GE(missing, 0);
  kinds->setCurrentIndex(missing);
  emit kinds->activated(missing);
  auto* table = window->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  table->sortByColumn(3, Qt::DescendingOrder);
  EXPECT_EQ(Rows(*window).front(), "Missing file | gone.htm | index.htm | 3");
}

TEST_F(SiteCheckWindowTest, CheckAgainExportAndEdit) {
  std::vector<std::string> edited;
  SiteCheckWindow::Callbacks callbacks;
  callbacks.edit = [&](const std::string& document) {
    edited.push_back(document);
  };
  auto window = Open(callbacks);
  site_.Write("gone.htm", "here now");
  window->findChild<QPushButton*>(QStringLiteral("CheckAgainButton"))->click();
  ASSERT_TRUE(WaitFinished(*window));
  // The new document and the one naming it; sub/ is not read again.
  EXPECT_EQ(window->Report().documents_read, 2u);
  EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("SiteCheckStatus"))
                ->text()
                .indexOf(QStringLiteral("read 2")),
            -1);
  EXPECT_EQ(window->Report().Count(site::FindingKind::kMissingFile), 1u);

  for (const char* name : {"report.json", "report.csv", "report.html"}) {
    const std::string path = site_.root() + "../" + name;
    ASSERT_TRUE(window->Export(path)) << name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string_view start =
        std::string(name).ends_with(".json")  ? site::kJsonReportOpening
        : std::string(name).ends_with(".csv") ? site::kCsvReportOpening
                                              : site::kHtmlReportOpening;
    EXPECT_TRUE(text.str().starts_with(start)) << name;
    std::remove(path.c_str());
  }
  window->findChild<QTableView*>(QStringLiteral("FindingsTable"))
      ->setCurrentIndex(
          window->findChild<QTableView*>(QStringLiteral("FindingsTable"))
              ->model()
              ->index(0, 0));
  window->findChild<QPushButton*>(QStringLiteral("EditHtmlButton"))->click();
  EXPECT_EQ(edited, std::vector<std::string>({site_.root() + "sub/a.htm"}));
}

// The window reads the site's skeinly.toml as skeinly-scan does; one it
// cannot use is named, nothing is checked, and Check again reads it anew.
TEST_F(SiteCheckWindowTest, SiteConfigurationGovernsTheCheck) {
  site_.Write("skeinly.toml",
              "exclude = [\"sub/\"]\nexclude-urls = [\"^gone\"]\n");
  auto window = Open();
  // Links into what is left out are checked all the same.
  const std::string anchor =
      "Missing anchor | sub/a.htm#nowhere | index.htm | 2";
  EXPECT_EQ(Rows(*window), std::vector<std::string>{anchor});
  auto* status = window->findChild<QLabel*>(QStringLiteral("SiteCheckStatus"));
  auto* again =
      window->findChild<QPushButton*>(QStringLiteral("CheckAgainButton"));

  site_.Write("skeinly.toml", "exclude = [\"sub/\"]\n[remote]\nretries = -1\n");
  again->click();
  ASSERT_TRUE(WaitFinished(*window));
  EXPECT_EQ(status->text().toStdString(),
            "The site's configuration cannot be used: " + site_.root() +
                "skeinly.toml:3: remote.retries: wants a whole number from 0 "
                "to 10");
  EXPECT_TRUE(again->isEnabled());

  site_.Write("skeinly.toml", "exclude = [\"sub/\"]\n");
  again->click();
  ASSERT_TRUE(WaitFinished(*window));
  EXPECT_EQ(Rows(*window),
            std::vector<std::string>({"Missing file | gone.htm | index.htm | 1",
                                      "Missing file | gone.htm | index.htm | 3",
                                      anchor}));
}

// Return, a double-click and Edit HTML open the editor at the finding's
// line and column; Edit HTML opens the document as before when the editor
// takes no line.
TEST_F(SiteCheckWindowTest, AFindingOpensInTheEditorAtItsLine) {
  bool takes_line = true;
  std::vector<std::string> calls;
  SiteCheckWindow::Callbacks callbacks;
  callbacks.show = [&](const std::string& document, const std::string& ref) {
    calls.push_back("show " + document + " " + ref);
  };
  callbacks.edit = [&](const std::string& document) {
    calls.push_back("edit " + document);
  };
  callbacks.edit_at = [&](const std::string& document, std::uint32_t line,
                          std::uint32_t column) {
    calls.push_back("at " + document + " " + std::to_string(line) + ":" +
                    std::to_string(column));
    return takes_line;
  };
  auto window = Open(callbacks);
  auto* table = window->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  int row = -1;  // gone.htm on line 3
  for (int r = 0; r < table->model()->rowCount(); ++r) {
    if (table->model()->index(r, 1).data().toString() ==
            QStringLiteral("gone.htm") &&
        table->model()->index(r, 3).data().toInt() == 3) {
      row = r;
    }
  }
  ASSERT_GE(row, 0);
  table->setCurrentIndex(table->model()->index(row, 1));
  const std::string index = site_.root() + "index.htm";
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(calls, std::vector<std::string>({"show " + index + " gone.htm",
                                             "at " + index + " 3:10"}));
  calls.clear();
  auto* edit =
      window->findChild<QPushButton*>(QStringLiteral("EditHtmlButton"));
  edit->click();
  EXPECT_EQ(calls, std::vector<std::string>({"at " + index + " 3:10"}));
  calls.clear();
  takes_line = false;
  edit->click();
  EXPECT_EQ(calls, std::vector<std::string>(
                       {"at " + index + " 3:10", "edit " + index}));
}

TEST_F(SiteCheckWindowTest, ExportProposesAFolderOutsideTheSiteAndADatedName) {
  const QString documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(QDir().mkpath(documents));
  auto window = Open();
  auto* status = window->findChild<QLabel*>(QStringLiteral("SiteCheckStatus"));
  // Answers the export dialog: where and what it proposes, then `name` is
  // typed with the format `filter` picked.
  const auto export_as = [&](const QString& name, const QString& filter) {
    QString folder;
    QString proposed;
    QTimer::singleShot(0, [&] {
      auto* dialog =
          qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), QStringLiteral("ExportDialog"));
      folder = dialog->directory().absolutePath();
      proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      dialog->selectNameFilter(filter);
      dialog->selectFile(QDir(folder).filePath(name));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    window->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
    return std::pair(folder, proposed);
  };

  const auto [folder, proposed] =
      export_as(QStringLiteral("first"), QStringLiteral("JSON (*.json)"));
  EXPECT_EQ(folder, QDir(documents).absolutePath());
  EXPECT_EQ(proposed, QStringLiteral("site-check-%1.html")
                          .arg(QDate::currentDate().toString(Qt::ISODate)));
  // The name had no extension: the format's is added, and the status says
  // where the report went.
  const QString written = QDir(documents).filePath("first.json");
  EXPECT_TRUE(QFile::exists(written));
  EXPECT_EQ(status->text(),
            QStringLiteral("The report was written to ") + written + ".");

  // The next export is proposed where the last one went.
  const QString elsewhere = QDir(documents).filePath("reports");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  export_as(QStringLiteral("reports/second.csv"),
            QStringLiteral("JSON (*.json)"));
  EXPECT_TRUE(QFile::exists(elsewhere + "/second.csv"));
  EXPECT_EQ(export_as(QStringLiteral("third.html"),
                      QStringLiteral("HTML report (*.html)"))
                .first,
            elsewhere);
  EXPECT_TRUE(QDir(documents).removeRecursively());
}

TEST_F(SiteCheckWindowTest, TheKeyboardLeavesTheTableAndClosesTheWindow) {
  auto window = Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* table = window->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  auto* filter = window->findChild<QLineEdit*>(QStringLiteral("TextFilter"));
  // After a filter, the first row shown is current.
  filter->setText(QStringLiteral("x.gif"));
  ASSERT_EQ(table->model()->rowCount(), 1);
  EXPECT_EQ(table->currentIndex().row(), 0);
  filter->setText(QStringLiteral("gone"));
  EXPECT_EQ(table->currentIndex().row(), 0);
  EXPECT_EQ(table->currentIndex().data().toString(), "Missing file");

  // Tab leaves the table for the next control, Shift+Tab comes back.
  table->setFocus(Qt::TabFocusReason);
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), table);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), table);

  // Each button has a mnemonic of its own; screen readers read the words.
  QString letters;
  for (const char* name :
       {"EditHtmlButton", "ExportButton", "CheckAgainButton"}) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    const int amp = button->text().indexOf('&');
    ASSERT_GE(amp, 0) << name;
    EXPECT_FALSE(letters.contains(button->text()[amp + 1].toLower())) << name;
    letters += button->text()[amp + 1].toLower();
    EXPECT_FALSE(button->accessibleName().contains('&')) << name;
  }

  QTest::keyClick(table, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// The exported CSV writes a reference that a spreadsheet would run as a
// formula as text, with a leading "'".
TEST_F(SiteCheckWindowTest, CsvExportHoldsNoFormula) {
  site_.Write("index.htm",
              "<a href=\"=HYPERLINK(&quot;http://127.0.0.1:9/leak&quot;)\">");
  auto window = Open();
  const std::string text = Exported(*window, site_.root() + "../report.csv");
  EXPECT_NE(text.find(",\"'=HYPERLINK(&quot;http://127.0.0.1:9/leak"
                      "&quot;)\","),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(",=HYPERLINK"), std::string::npos) << text;
}

// An HTML export of a filtered table holds the rows shown, counted as the
// window counts them, and says it came from the window and how much it
// holds; its links lead to the site beside it by relative paths.
TEST_F(SiteCheckWindowTest, HtmlExportOfAFilteredTableHoldsTheRowsShown) {
  auto window = Open();
  window->findChild<QLineEdit*>(QStringLiteral("TextFilter"))
      ->setText(QStringLiteral("gone"));
  ASSERT_EQ(Rows(*window).size(), 2u);
  const std::string path = site_.root() + "../report.html";
  const std::string html = Exported(*window, path);
  EXPECT_NE(html.find("exported from the site check window."),
            std::string::npos);
  EXPECT_NE(html.find("Showing 2 of 5 rows of the check (filtered by text "
                      "&quot;gone&quot;)"),
            std::string::npos);
  EXPECT_NE(html.find("Missing file: 1 target, 2 places</h2>"),
            std::string::npos);
  EXPECT_EQ(html.find("x.gif"), std::string::npos);
  EXPECT_EQ(html.find("<h2 id=\"orphan\""), std::string::npos);
  const std::string site_name =
      std::filesystem::path(site_.root()).parent_path().filename().string();
  EXPECT_NE(html.find("href=\"" + site_name + "/index.htm\""),
            std::string::npos);

  // Unfiltered, the export is the whole check.
  window->findChild<QLineEdit*>(QStringLiteral("TextFilter"))->clear();
  const std::string all = Exported(*window, path);
  EXPECT_EQ(all.find("id=\"shown\""), std::string::npos);
  EXPECT_NE(all.find("<h2 id=\"orphan\""), std::string::npos);
}

// Symbolic links out of the site (to a sibling folder, to the folder above,
// to "/") are rows of their own and are never followed: no document out
// there is read or listed.
TEST(SiteCheckWindowLinksTest, LinksOutOfTheSiteAreListedNotFollowed) {
  TempSite outside;
  outside.Write(
      "diary.htm",
      "<a href=\"gone.htm\"><a href=\"http://127.0.0.1:9/?t=SECRET\">");
  TempSite site;
  site.Write("index.htm", "<a href=\"ext/diary.htm\">");
  site.Link("ext", outside.root());
  site.Link("up", "..");
  site.Link("root", "/");
  SiteCheckWindow window(platform::RealFileSystem(),
                         platform::RealFolderReader(),
                         platform::RealPictureSizes(), {});
  window.show();
  window.Check(site.root());
  ASSERT_TRUE(WaitFinished(window));
  EXPECT_EQ(Rows(window),
            std::vector<std::string>(
                {"Leaves the site | ext/ | ext/ | ",
                 "Leaves the site | ext/diary.htm | index.htm | 1",
                 "Leaves the site | root/ | root/ | ",
                 "Leaves the site | up/ | up/ | "}));
  EXPECT_EQ(window.Report().documents, 1u);
}

TEST_F(SiteCheckWindowTest, TableAndProgressReadByScreenReaders) {
  auto window = Open();
  for (const char* name :
       {"FindingsTable", "SiteCheckProgress", "KindFilter", "TextFilter",
        "CancelButton", "CheckAgainButton", "ExportButton", "EditHtmlButton"}) {
    auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << name;
  }
  // The filter's clear button says what it does.
  const auto clear = window->findChild<QLineEdit*>(QStringLiteral("TextFilter"))
                         ->findChildren<QToolButton*>();
  ASSERT_FALSE(clear.isEmpty());
  for (QToolButton* button : clear) {
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Clear the filter"));
  }
  // A label showing a value is spoken by its text, and says what it is.
  for (const char* name : {"SiteFolder", "SiteCheckStatus", "FindingCounts"}) {
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
    EXPECT_FALSE(label->text().isEmpty()) << name;
    EXPECT_EQ(spoken->text(QAccessible::Name), label->text()) << name;
    EXPECT_FALSE(spoken->text(QAccessible::Description).isEmpty()) << name;
  }
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(
      window->findChild<QTableView*>(QStringLiteral("FindingsTable")));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("gone.htm"));
  QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(
      window->findChild<QProgressBar*>(QStringLiteral("SiteCheckProgress")));
  ASSERT_NE(progress, nullptr);
  ASSERT_NE(progress->valueInterface(), nullptr);
  EXPECT_EQ(progress->valueInterface()->currentValue().toInt(), 3);
}

// What the bar and the status line show at each step of a check: a site
// without documents is said to have none (never "Reading " with no folder),
// and the steps after the documents say what they do with the bar full.
TEST(SiteProgressViewTest, EachStepSaysWhatItDoes) {
  using site::SiteStep;
  const struct {
    site::SiteProgress progress;
    const char* format;
    int maximum;
    int value;
    const char* status;
  } cases[] = {
      {{0, 0, "/web/caf\xe9/", SiteStep::kFolders},
       "",
       0,
       0,
       "Reading /web/caf\u00e9/"},
      {{0, 4, "", SiteStep::kDocuments},
       "%v of %m documents",
       4,
       0,
       "0 of 4 documents checked"},
      {{3, 4, "", SiteStep::kDocuments},
       "%v of %m documents",
       4,
       3,
       "3 of 4 documents checked"},
      {{0, 0, "", SiteStep::kDocuments},
       "No documents",
       1,
       1,
       "No documents to check"},
      {{4, 4, "", SiteStep::kAnchors},
       "%v of %m documents",
       4,
       4,
       "Checking the anchors links lead to"},
      {{4, 4, "", SiteStep::kOrphans},
       "%v of %m documents",
       4,
       4,
       "Looking for files no document links to"},
      {{0, 0, "", SiteStep::kOrphans},
       "%v of %m document",
       1,
       1,
       "Looking for files no document links to"},
  };
  for (const auto& c : cases) {
    const SiteProgressView view = ViewOfSiteProgress(c.progress);
    EXPECT_EQ(view.format.toStdString(), c.format) << c.status;
    EXPECT_EQ(view.maximum, c.maximum) << c.status;
    EXPECT_EQ(view.value, c.value) << c.status;
    EXPECT_EQ(view.status, QString::fromUtf8(c.status));
  }
}

// The words a check ends with: counts in the singular where they are one,
// the remote phase said when it ran, and a cancel said where it stopped.
TEST(SiteProgressViewTest, TheEndSaysWhatHappened) {
  site::SiteReport one;
  one.readable = true;
  one.complete = true;
  one.documents = 1;
  one.folders = 1;
  one.documents_read = 1;
  site::SiteReport many = one;
  many.documents = 36;
  many.folders = 4;
  many.documents_read = 3;
  many.findings.push_back(
      {site::FindingKind::kRemoteBroken, "http://a/", "", {}});
  site::SiteReport cancelled = many;
  cancelled.complete = false;
  site::SiteReport unreadable;
  const struct {
    const site::SiteReport& report;
    RemoteTally remote;
    const char* bar;
    const char* status;
  } cases[] = {
      {one, {}, "1 of 1 document", "1 document in 1 folder; read 1."},
      {many, {}, "36 of 36 documents", "36 documents in 4 folders; read 3."},
      {many,
       {true, 49, 49, false},
       "49 of 49 remote links",
       "36 documents in 4 folders; read 3; 49 remote links asked; 1 broken."},
      {many,
       {true, 1, 1, false},
       "1 of 1 remote link",
       "36 documents in 4 folders; read 3; 1 remote link asked; 1 broken."},
      {many,
       {true, 0, 49, true},
       "0 of 49 remote links",
       "36 documents in 4 folders; read 3; offline: no remote link was "
       "checked."},
      {cancelled,
       {true, 7, 49, false},
       "7 of 49 remote links",
       "Cancelled after 7 of 49 remote links: the findings are partial."},
      {cancelled,
       {},
       "3 of 36 documents",
       "Cancelled: the findings are partial."},
      {unreadable, {}, "0 of 1 document", "The folder cannot be read."},
  };
  for (const auto& c : cases) {
    const SiteProgressView view = ViewOfSiteEnd(c.report, c.remote);
    QProgressBar bar;
    bar.setFormat(view.format);
    bar.setRange(0, view.maximum);
    bar.setValue(view.value);
    EXPECT_EQ(bar.text().toStdString(), c.bar) << c.status;
    EXPECT_EQ(view.status.toStdString(), c.status);
  }
}

// Offline is every host failing before any answer, over more than one host:
// one host not found is that host's fault, and any answer means a network.
TEST(SiteProgressViewTest, OfflineOnlyWhenNoHostCouldBeReached) {
  using platform::RemoteVerdict;
  const platform::RemoteResult not_found{RemoteVerdict::Broken, 0, "",
                                         "host not found"};
  const platform::RemoteResult no_route{RemoteVerdict::Broken, 0, "",
                                        "could not connect"};
  const platform::RemoteResult gone{RemoteVerdict::Broken, 404, "",
                                    "broken (404 Not Found)"};
  const platform::RemoteResult skipped = platform::NotCheckedResult();
  const std::vector<std::string> two_hosts = {"http://a.test/x#p",
                                              "https://B.test/y", "mailto:c"};
  const struct {
    std::vector<std::string> addresses;
    std::vector<platform::RemoteResult> results;
    bool offline;
  } cases[] = {
      {two_hosts, {not_found, no_route, skipped}, true},
      {two_hosts, {not_found, gone, skipped}, false},
      {{"http://a.test/x", "http://a.test/y"}, {not_found, not_found}, false},
      {{"http://a.test/x", "http://A.TEST/y"}, {not_found, not_found}, false},
      {{}, {}, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(LooksOffline(cases[i].addresses, cases[i].results),
              cases[i].offline)
        << i;
  }
}

// A window opens centred over its main window, shrunk and moved to lie
// wholly on the screen.
TEST(WindowPlacementTest, CentredAndWhollyOnScreen) {
  const QRect screen(0, 0, 800, 600);
  const struct {
    QSize wanted;
    QRect over;
    QRect placed;
  } cases[] = {
      {{400, 300}, {}, {200, 150, 400, 300}},
      {{820, 520}, {}, {0, 40, 800, 520}},
      {{400, 300}, {100, 100, 200, 100}, {0, 0, 400, 300}},
      {{400, 300}, {500, 400, 300, 200}, {400, 300, 400, 300}},
      {{200, 100}, {100, 100, 400, 300}, {200, 200, 200, 100}},
      {{900, 700}, {100, 100, 400, 300}, {0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlacedWindow(c.wanted, c.over, screen), c.placed)
        << c.wanted.width() << "x" << c.wanted.height();
  }
  EXPECT_EQ(PlacedWindow({400, 300}, {}, {800, 0, 800, 600}),
            QRect(1000, 150, 400, 300))
      << "a second screen keeps its origin";
}

// At its smallest the window still shows five findings, and a long "What to
// do" is whole in the row's tool tip.
TEST_F(SiteCheckWindowTest,
       SmallestWindowKeepsFiveRowsAndLongAdviceShowsWhole) {
  auto window = Open();
  window->resize(window->minimumSizeHint());
  QApplication::processEvents();
  auto* table = window->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  EXPECT_GE(table->viewport()->height(),
            5 * table->verticalHeader()->defaultSectionSize());
  QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    const QString advice = model->index(r, 4).data().toString();
    EXPECT_TRUE(model->index(r, 4)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(advice.toHtmlEscaped()))
        << r;
  }
}

// A bigger site: the window answers its events while the check runs, and
// Cancel stops it with a partial report. The longest wait of an event is
// recorded (the test's XML output), not asserted: the machine's load decides
// it.
TEST(SiteCheckWindowLoadTest, StaysResponsiveAndCancels) {
  TempSite site;
  std::string page;
  for (int k = 0; k < 100; ++k) {
    page += "<a href=\"../f" + std::to_string(k % 10) + "/p" +
            std::to_string(k) + ".htm#x\">";
  }
  for (int i = 0; i < 3000; ++i) {
    site.Write("f" + std::to_string(i % 10) + "/p" + std::to_string(i) + ".htm",
               page);
  }
  // Half the documents are read before the gate holds the check.
  fakes::GatedFileSystem fs(1500);
  SiteCheckWindow window(fs, platform::RealFolderReader(),
                         platform::RealPictureSizes(), {});
  struct OpenFirst {  // the window waits for its check when it goes
    fakes::GatedFileSystem& fs;
    ~OpenFirst() { fs.Open(); }
  } open_first{fs};
  window.show();
  QElapsedTimer since;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (since.isValid()) longest = std::max(longest, since.elapsed());
    since.restart();
  });
  tick.start();
  window.Check(site.root());
  auto* progress =
      window.findChild<QProgressBar*>(QStringLiteral("SiteCheckProgress"));
  QTRY_VERIFY_WITH_TIMEOUT(fs.Reached() && progress->value() > 0, 60000);
  ASSERT_TRUE(window.Running());
  window.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
  QElapsedTimer cancel;
  cancel.start();
  fs.Open();
  ASSERT_TRUE(WaitFinished(window));
  const qint64 stop_ms = cancel.elapsed();
  tick.stop();
  ::testing::Test::RecordProperty("longest_event_wait_ms",
                                  static_cast<int>(longest));
  ::testing::Test::RecordProperty("cancel_ms", static_cast<int>(stop_ms));
  std::printf("longest event wait %lld ms, cancel took %lld ms\n",
              static_cast<long long>(longest), static_cast<long long>(stop_ms));
  EXPECT_FALSE(window.Report().complete);
  // Usable again: after a cancelled check, Check again reads the whole folder
  // to its end. The folder is made small first, so that end comes soon and
  // its findings can be told exactly.
  for (int f = 0; f < 10; ++f) {
    std::filesystem::remove_all(site.root() + "f" + std::to_string(f));
  }
  site.Write("index.htm", "<a href=\"gone.htm\">\n<a href=\"sub/a.htm\">");
  site.Write("sub/a.htm", "<a href=\"../index.htm#nowhere\">");
  window.CheckAgain();
  ASSERT_TRUE(WaitFinished(window));
  EXPECT_TRUE(window.Report().complete);
  EXPECT_EQ(window.Report().documents_read, 2u);
  EXPECT_EQ(Rows(window),
            std::vector<std::string>({"Missing file | gone.htm | index.htm | 1",
                                      "Missing anchor | ../index.htm#nowhere | "
                                      "sub/a.htm | 1"}));
}

TEST(SiteCheckMainWindowTest, FolderMenuShortcutAndDoubleClick) {
  TempSite site;
  site.Write("index.htm", "<a href=\"sub/page.htm\">");
  site.Write("sub/page.htm",
             "<a href=\"../index.htm\">\n<img src=\"pic.gif\">\n"
             "<a href=\"gone.htm\">");
  fakes::WindowServices fakes;
  VovAdiz main_window(fakes.Make(site.root() + "."));
  main_window.show();

  // The folder list's context menu on the row of sub checks that folder.
  auto* dir1 = main_window.findChild<QListView*>(QStringLiteral("Dir1"));
  ASSERT_NE(dir1, nullptr);
  const QModelIndexList sub =
      dir1->model()->match(dir1->model()->index(0, 0), Qt::DisplayRole,
                           QStringLiteral("sub"), 1, Qt::MatchExactly);
  ASSERT_EQ(sub.size(), 1);
  QString action_text;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    auto* check = menu->findChild<QAction*>(QStringLiteral("CheckSiteAction"));
    ASSERT_NE(check, nullptr);
    action_text = check->text();
    check->trigger();
    menu->close();
  });
  emit dir1->customContextMenuRequested(dir1->visualRect(sub[0]).center());
  EXPECT_EQ(action_text,
            QStringLiteral("Check this folder and its subfolders\u2026"));
  ASSERT_NE(main_window.SiteCheckWindowShown(), nullptr);
  ASSERT_TRUE(WaitFinished(*main_window.SiteCheckWindowShown()));
  EXPECT_EQ(main_window.SiteCheckWindowShown()->Report().site_folder,
            site.root() + "sub/");

  // Shift+F10 opens the same menu, its item highlighted: one Return runs it.
  dir1->setCurrentIndex(sub[0]);
  dir1->setFocus();
  bool highlighted = false;
  EXPECT_TRUE(skeinly::testing::WithPopupMenu(
      [&] { QTest::keyClick(dir1, Qt::Key_F10, Qt::ShiftModifier); },
      [&](QMenu* menu) {
        highlighted = QTest::qWaitFor(
            [&] {
              return menu->activeAction() != nullptr &&
                     menu->activeAction()->objectName() ==
                         QStringLiteral("CheckSiteAction");
            },
            2000);
      }));
  EXPECT_TRUE(highlighted);

  // The window opens wholly on the screen, over the main window's centre.
  {
    SiteCheckWindow* opened = main_window.SiteCheckWindowShown();
    const QRect screen = opened->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(opened->geometry()))
        << opened->geometry().x() << "," << opened->geometry().y() << " "
        << opened->geometry().width() << "x" << opened->geometry().height()
        << " on " << screen.width() << "x" << screen.height();
  }

  // Reading a document makes its folder the most recent site; the folder
  // menu's "Recent sites" goes back there.
  main_window.ShowDocumentReference(site.root() + "sub/page.htm", "pic.gif");
  EXPECT_EQ(fakes.store.Get("RecentSites", "Site1"), site.root() + "sub");
  main_window.OpenFolder("/");
  ASSERT_TRUE(skeinly::testing::WithPopupMenu(
      [&] { emit dir1->customContextMenuRequested(QPoint(1, 1)); },
      [&](QMenu* menu) {
        auto* recent =
            menu->findChild<QMenu*>(QStringLiteral("RecentSitesMenu"));
        ASSERT_NE(recent, nullptr);
        ASSERT_FALSE(recent->actions().isEmpty());
        EXPECT_EQ(recent->actions().front()->text().toStdString(),
                  site.root() + "sub");
        recent->actions().front()->trigger();
      }));
  EXPECT_EQ(main_window.FolderPath(), site.root() + "sub");

  // F7 checks the folder the lists show.
  auto* shortcut =
      main_window.findChild<QShortcut*>(QStringLiteral("CheckSiteShortcut"));
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(shortcut->key(), QKeySequence(Qt::Key_F7));
  emit shortcut->activated();
  SiteCheckWindow* window = main_window.SiteCheckWindowShown();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(WaitFinished(*window));

  auto* table = window->findChild<QTableView*>(QStringLiteral("FindingsTable"));
  int row = -1;
  for (int r = 0; r < table->model()->rowCount(); ++r) {
    if (table->model()->index(r, 1).data().toString() ==
        QStringLiteral("gone.htm")) {
      row = r;
    }
  }
  ASSERT_GE(row, 0);
  const QModelIndex cell = table->model()->index(row, 1);
  // A double-click, as the mouse gives it (press, release, double-click,
  // release).
  const QPoint at = table->visualRect(cell).center();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(main_window.DocumentPath(), site.root() + "sub/page.htm");
  ASSERT_GE(main_window.SelectedLinkIndex(), 0);
  EXPECT_EQ(main_window.Links().List(main_window.SelectedLinkIndex()),
            "gone.htm");

  // A missing image is selected in the image list.
  for (int r = 0; r < table->model()->rowCount(); ++r) {
    if (table->model()->index(r, 1).data().toString() ==
        QStringLiteral("pic.gif")) {
      row = r;
    }
  }
  std::string document;
  std::string reference;
  ASSERT_TRUE(window->PlaceAt(row, document, reference));
  main_window.ShowDocumentReference(document, reference);
  EXPECT_EQ(main_window.SelectedLinkIndex(), -1);
  ASSERT_GE(main_window.SelectedImageIndex(), 0);
  EXPECT_EQ(main_window.Images().List(main_window.SelectedImageIndex()),
            "pic.gif");
}

}  // namespace
}  // namespace skeinly::ui
