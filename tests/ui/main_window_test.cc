#include "ui/main_window.h"

#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/mounts.h"
#include "platform/qt/qt_geometry.h"
#include "support/event_pass.h"
#include "support/temp_folder.h"
#include "support/window_controls.h"
#include "support/window_services.h"
#include "ui/action_bar.h"
#include "ui/status_pictures.h"

namespace skeinly::ui {
namespace {

using scan::LinkStatus;

const std::string kSite = SKEINLY_TEST_DATA "/ui/site";

class MainWindowTest : public ::testing::Test {
 protected:
  // Two clicks on Dir1 pair into a double click only within
  // `double_click_ms`; none of the tests' separate clicks pair by default.
  void Build(const std::string& start = kSite, int double_click_ms = 0) {
    fakes_.mounts = mounts_;
    fakes_.double_click_ms = double_click_ms;
    MainWindowServices services = fakes_.Make(start);
    services.open_config = [this](QWidget*) { ++config_opened_; };
    window_ = std::make_unique<VovAdiz>(std::move(services));
  }

  template <typename T>
  T* Control(const char* name) {
    return skeinly::testing::Child<T>(*window_, name);
  }
  QPushButton* Button(int i) {
    return Control<QPushButton>(
        QStringLiteral("OptionButton(%1)").arg(i).toLatin1());
  }

  // Texts of a list's rows, as shown.
  std::vector<std::string> Rows(const char* name) {
    QAbstractItemModel* model = Control<QListView>(name)->model();
    std::vector<std::string> rows;
    for (int i = 0; i < model->rowCount(); ++i) {
      rows.push_back(model->index(i, 0).data().toString().toStdString());
    }
    return rows;
  }

  // Clicks the row of a list whose text is `text`.
  void ClickRow(const char* list, const QString& text,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto* view = Control<QListView>(list);
    const QModelIndexList hits = view->model()->match(
        view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1) << text.toStdString();
    view->scrollTo(hits[0]);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(hits[0]).center());
  }

  void PickType(const char* caption) {
    auto* combo = Control<QComboBox>("Combo1");
    const int row = combo->findText(QString::fromLatin1(caption));
    ASSERT_GE(row, 0);
    combo->setCurrentIndex(row);
    emit combo->activated(row);
  }

  std::vector<platform::MountPoint> mounts_ = {{"/", "ext4", "/dev/root"}};
  fakes::WindowServices fakes_;
  int config_opened_ = 0;
  std::unique_ptr<VovAdiz> window_;
};

TEST_F(MainWindowTest, ControlsStandAtTheirTwipsRectangles) {
  Build();
  EXPECT_EQ(window_->size(), platform::TwipsRect(0, 0, 8220, 5052).size());
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window_->windowTitle().startsWith("Vantrel Skeinly"));

  struct Case {
    const char* name;
    double x, y, w, h;
  };
  const Case cases[] = {
      {"TitlePic", 576, 96, 7212, 372},
      {"OptionButton(0)", 96, 720, 1500, 396},
      {"OptionButton(4)", 96, 2256, 1500, 396},
      {"OptionButton(5)", 96, 2928, 1500, 396},  // after the gap
      {"MainPanel", 1632, 624, 6540, 4380},
      {"Dir1", 96, 432, 3132, 1536},
      {"File1", 3312, 96, 3132, 1584},
      {"Combo1", 3312, 1680, 3132, 288},
      {"PIXList", 96, 2304, 3132, 1932},
      {"ImageInfoPanel", 96, 2304, 3132, 1932},
      {"AttriButton", 2832, 0, 300, 300},
      {"URLList", 3312, 2304, 3132, 1932},
  };
  for (const Case& c : cases) {
    QWidget* control = Control<QWidget>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), platform::TwipsRect(c.x, c.y, c.w, c.h))
        << c.name;
    EXPECT_FALSE(control->accessibleName().isEmpty()) << c.name;
  }
}

// Each action button is pressed by Alt and a letter of its own; a screen
// reader reads the caption without the mark.
TEST_F(MainWindowTest, EveryActionButtonHasAMnemonicOfItsOwn) {
  Build();
  QString letters;
  for (std::size_t i = 0; i < kActionButtonCount; ++i) {
    const std::string name = "OptionButton(" + std::to_string(i) + ")";
    auto* button = Control<QPushButton>(name.c_str());
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    ASSERT_FALSE(mnemonic.isEmpty()) << name;
    const QString letter = mnemonic.toString().right(1).toLower();
    EXPECT_FALSE(letters.contains(letter)) << name;
    letters += letter;
    EXPECT_EQ(button->accessibleName().toStdString(),
              kActionButtons[i].caption);
  }
  window_->show();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const int opened = config_opened_;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  // A mnemonic presses its button as a click does, after a moment.
  EXPECT_TRUE(QTest::qWaitFor([&] { return config_opened_ == opened + 1; }))
      << "Alt+O presses Config";
}

// A document named at the start (skeinly ~/site/index.htm) is current and
// scanned at once; a name the file list does not show scans nothing.
TEST_F(MainWindowTest, ADocumentNamedAtTheStartIsScanned) {
  for (const char* name : {"index.htm", "gone.htm"}) {
    SCOPED_TRACE(name);
    fakes_.mounts = mounts_;
    MainWindowServices services = fakes_.Make(kSite);
    services.start_document = name;
    window_ = std::make_unique<VovAdiz>(std::move(services));
    if (std::string(name) == "gone.htm") {
      EXPECT_EQ(window_->Links().ListCount(), 0);
      continue;
    }
    EXPECT_EQ(window_->File1CurrentName(), name);
    EXPECT_EQ(window_->Editor1().LoadedPath(), kSite + "/" + name);
    EXPECT_GT(window_->Links().ListCount() + window_->Images().ListCount(), 0);
  }
}

TEST_F(MainWindowTest, StartsAtTheStartFolderWithHtmlDocuments) {
  Build();
  EXPECT_EQ(window_->FolderPath(), kSite);
  EXPECT_EQ(Control<QComboBox>("Combo1")->currentText(),
            "HTML Document (*.ht*)");
  // Case ignored in matching and order; hidden files and folders left out.
  EXPECT_EQ(Rows("File1"),
            (std::vector<std::string>{"about.htm", "Data.HTML", "index.htm"}));
  const std::vector<std::string> folders = Rows("Dir1");
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders.front(), "/");
  EXPECT_EQ((std::vector<std::string>(folders.end() - 3, folders.end())),
            (std::vector<std::string>{"site", "img", "sub"}));
  EXPECT_EQ(Control<QListView>("Dir1")->currentIndex().row(),
            static_cast<int>(folders.size()) - 3);

  for (int i = 0; i < 10; ++i) EXPECT_EQ(Button(i)->isEnabled(), i < 8) << i;
  EXPECT_EQ(Button(5)->text(), "&View Image");
  EXPECT_TRUE(Control<QGroupBox>("ImageInfoPanel")->isHidden());
  EXPECT_EQ(window_->Links().ListCount(), 0);
}

TEST_F(MainWindowTest, TypesAndFoldersChangeTheFileList) {
  Build();
  PickType("Text Document (*.tx*)");
  EXPECT_EQ(window_->File1Pattern(), "*.tx*");
  EXPECT_EQ(Rows("File1"),
            (std::vector<std::string>{"notes.txt", "readme.TXT"}));
  PickType("All Files (*.*)");
  EXPECT_EQ(Rows("File1"),
            (std::vector<std::string>{"about.htm", "Data.HTML", "index.htm",
                                      "notes.txt", "plain", "readme.TXT"}));

  // A text that names no type changes nothing, even when "picked".
  auto* combo = Control<QComboBox>("Combo1");
  combo->setEditText("*.htm");
  emit combo->activated(0);
  EXPECT_EQ(window_->File1Pattern(), "*.*");

  // One click opens a subfolder; the pattern stays.
  ClickRow("Dir1", "sub");
  EXPECT_EQ(window_->FolderPath(), kSite + "/sub");
  EXPECT_EQ(Rows("File1"), (std::vector<std::string>{"page.htm"}));
  EXPECT_EQ(Rows("Dir1").back(), "deeper");
  // A click on a folder of the chain goes back up.
  ClickRow("Dir1", "site");
  EXPECT_EQ(window_->FolderPath(), kSite);

  // The keyboard moves through the folder list; Enter opens.
  auto* dir1 = Control<QListView>("Dir1");
  dir1->setFocus();
  QTest::keyClick(dir1, Qt::Key_End);
  EXPECT_EQ(window_->FolderPath(), kSite);
  QTest::keyClick(dir1, Qt::Key_Return);
  EXPECT_EQ(window_->FolderPath(), kSite + "/sub");

  // A folder that cannot be read shows no files.
  window_->OpenFolder(kSite + "/no-such-folder");
  EXPECT_EQ(Rows("File1"), std::vector<std::string>{});
  EXPECT_EQ(Rows("Dir1").back(), "no-such-folder");
}

TEST_F(MainWindowTest, ADoubleClickOnAFolderIsTwoClicksOnlyWithinTheInterval) {
  // The first click opens sub, and the rebuilt list puts deeper where sub
  // stood: a second click that pairs with the first opens nothing more, one
  // that comes after the interval is a click of its own on deeper.
  struct Case {
    int double_click_ms;
    const char* opened;
  };
  const Case cases[] = {
      {60'000, "/sub"},
      {0, "/sub/deeper"},
  };
  for (const Case& c : cases) {
    Build(kSite, c.double_click_ms);
    auto* view = Control<QListView>("Dir1");
    const QModelIndex sub = view->model()->match(view->model()->index(0, 0),
                                                 Qt::DisplayRole, "sub")[0];
    const QPoint at = view->visualRect(sub).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window_->FolderPath(), kSite + c.opened) << c.double_click_ms;
  }
}

TEST_F(MainWindowTest, ClickOnADocumentListsLinksAndImagesWithStatus) {
  Build();
  ClickRow("File1", "index.htm");
  EXPECT_EQ(window_->File1CurrentName(), "index.htm");

  struct Row {
    const char* text;
    const char* words;
  };
  const auto check = [&](const char* list, const std::vector<Row>& expected) {
    QAbstractItemModel* model = Control<QListView>(list)->model();
    ASSERT_EQ(model->rowCount(), static_cast<int>(expected.size())) << list;
    for (int i = 0; i < model->rowCount(); ++i) {
      const QModelIndex row = model->index(i, 0);
      EXPECT_EQ(row.data().toString(), expected[i].text) << list << i;
      EXPECT_EQ(row.data(Qt::AccessibleDescriptionRole).toString(),
                expected[i].words)
          << list << i;
    }
  };
  check("URLList", {{"about.htm", "file found"},
                    {"missing.htm", "file missing"},
                    {"http://example.com/", "not a local file"},
                    // Found by ignoring letter case, as the site check says.
                    {"Sub/Page.htm",
                     "works only here: a web server will not find it; the "
                     "file is sub/page.htm"}});
  check("PIXList", {{"img/paper.gif", "background: file found"},
                    {"img/logo.gif", "file found"},
                    {"img/gone.png", "file missing"}});
  EXPECT_EQ(window_->AltList().size(), 3u);
  // The tool tip holds the whole reference, which a narrow list elides in
  // the middle so the file name stays in sight, and the file it was
  // resolved to.
  for (const char* list : {"URLList", "PIXList"}) {
    EXPECT_EQ(Control<QListView>(list)->textElideMode(), Qt::ElideMiddle);
  }
  EXPECT_TRUE(Control<QListView>("URLList")
                  ->model()
                  ->index(3, 0)
                  .data(Qt::ToolTipRole)
                  .toString()
                  .startsWith(QString::fromStdString("Sub/Page.htm\n" + kSite +
                                                     "/sub/page.htm")));
  EXPECT_EQ(window_->Editor1().LoadedPath(), kSite + "/index.htm");

  // Another type keeps the document's lists; another folder clears them.
  PickType("All Files (*.*)");
  EXPECT_EQ(window_->Links().ListCount(), 4);
  ClickRow("Dir1", "sub");
  EXPECT_EQ(window_->Links().ListCount(), 0);
  EXPECT_EQ(Rows("PIXList").size(), 0u);

  // Moving the current entry with the keyboard scans that document.
  auto* file1 = Control<QListView>("File1");
  file1->setFocus();
  QTest::keyClick(file1, Qt::Key_Home);
  EXPECT_EQ(window_->File1CurrentName(), "page.htm");
  EXPECT_EQ(Rows("URLList"), (std::vector<std::string>{"../index.htm"}));
  EXPECT_EQ(Rows("PIXList"), std::vector<std::string>{});

  // A document that cannot be read (here a link to nowhere) is still listed;
  // a click on it empties both lists and shows no message.
  QTemporaryDir folder;
  ASSERT_TRUE(QFile::link(folder.filePath("nowhere.htm"),
                          folder.filePath("broken.htm")));
  window_->OpenFolder(folder.path().toStdString());
  EXPECT_EQ(Rows("File1"), (std::vector<std::string>{"broken.htm"}));
  ClickRow("File1", "broken.htm");
  skeinly::testing::RunPendingEvents();
  EXPECT_EQ(Rows("URLList"), std::vector<std::string>{});
  EXPECT_EQ(Rows("PIXList"), std::vector<std::string>{});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, ReferencesTheSiteCheckFindsWrongHaveBallsOfTheirOwn) {
  skeinly::testing::TempFolder site;
  site.Write("about.htm", "<p>");
  site.Write("img/Photo.JPG", "jpeg");
  site.Write("index.htm",
             "<a href=\"about.htm#history\"><a href=\"about.htm\">"
             "<img src=\"img/photo.jpg\">");
  Build(site.path());
  ClickRow("File1", "index.htm");
  struct Row {
    const char* list;
    int row;
    const char* words;
    const QIcon* ball;
  };
  const Row rows[] = {
      {"URLList", 0, "the page has no anchor history",
       &CaveatIcon(Caveat::kMissingAnchor)},
      {"URLList", 1, "file found", &StatusIcon(LinkStatus::Found)},
      {"PIXList", 0,
       "works only here: a web server will not find it; the file is "
       "Photo.JPG",
       &CaveatIcon(Caveat::kWorksOnlyHere)},
  };
  for (const Row& r : rows) {
    const QModelIndex entry =
        Control<QListView>(r.list)->model()->index(r.row, 0);
    EXPECT_EQ(entry.data(Qt::AccessibleDescriptionRole).toString(), r.words)
        << r.list << r.row;
    EXPECT_TRUE(entry.data(Qt::ToolTipRole).toString().endsWith(r.words))
        << r.list << r.row;
    EXPECT_EQ(entry.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              r.ball->cacheKey())
        << r.list << r.row;
  }
  // The status stays Found for every rule that reads it.
  EXPECT_EQ(window_->Images().Status(0), LinkStatus::Found);
  EXPECT_EQ(window_->Links().Status(0), LinkStatus::Found);
}

TEST_F(MainWindowTest, SelectionAndCurrentEntryOfTheFileList) {
  Build();
  // Focus alone gives the list a current entry but scans nothing.
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  auto* file1 = Control<QListView>("File1");
  file1->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(file1->currentIndex().isValid());
  EXPECT_EQ(window_->Editor1().LoadedPath(), "");

  ClickRow("File1", "about.htm");
  ClickRow("File1", "index.htm", Qt::ControlModifier);
  EXPECT_EQ(window_->File1SelectedNames(),
            (std::vector<std::string>{"about.htm", "index.htm"}));
  EXPECT_EQ(window_->File1CurrentName(), "index.htm");
  ClickRow("File1", "about.htm", Qt::ShiftModifier);
  EXPECT_EQ(window_->File1SelectedNames(),
            (std::vector<std::string>{"about.htm", "Data.HTML", "index.htm"}));
  EXPECT_EQ(window_->File1CurrentIndex(), 0);
  EXPECT_EQ(window_->Editor1().LoadedPath(), kSite + "/about.htm");
}

TEST_F(MainWindowTest, AttributeButtonsAndCancel) {
  Build();
  auto* panel = Control<QGroupBox>("ImageInfoPanel");
  auto* pix_list = Control<QListView>("PIXList");
  QTest::mouseClick(Button(7), Qt::LeftButton);
  EXPECT_FALSE(Button(7)->isEnabled());
  EXPECT_TRUE(Button(8)->isEnabled());
  EXPECT_TRUE(Button(9)->isEnabled());
  // Other controls stay usable while the attributes are edited.
  EXPECT_TRUE(Button(5)->isEnabled());
  EXPECT_TRUE(Control<QListView>("File1")->isEnabled());

  panel->show();
  QTest::mouseClick(Button(9), Qt::LeftButton);
  EXPECT_TRUE(Button(7)->isEnabled());
  EXPECT_FALSE(Button(8)->isEnabled());
  EXPECT_FALSE(Button(9)->isEnabled());
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(pix_list->isHidden());

  // Disabled buttons do not act.
  QTest::mouseClick(Button(9), Qt::LeftButton);
  EXPECT_TRUE(Button(7)->isEnabled());

  QTest::mouseClick(Button(4), Qt::LeftButton);
  EXPECT_EQ(config_opened_, 1);
}

TEST_F(MainWindowTest, DriveChangeReturnsToTheLastFolderOnThatDrive) {
  mounts_ = {{"/", "ext4", "/dev/root"},
             {kSite, "ext4", "/dev/site"},
             {"/no-such-mount", "vfat", "/dev/gone"}};
  Build(kSite + "/sub");
  auto* drive1 = Control<QComboBox>("Drive1");
  EXPECT_EQ(drive1->currentIndex(), 1);
  const auto pick_drive = [&](int row) {
    drive1->setCurrentIndex(row);
    emit drive1->activated(row);
  };

  pick_drive(0);  // never visited: its mount point
  EXPECT_EQ(window_->FolderPath(), "/");
  const QString temp = QDir::tempPath();
  window_->OpenFolder(temp.toStdString());
  pick_drive(1);
  EXPECT_EQ(window_->FolderPath(), kSite + "/sub");
  pick_drive(0);
  EXPECT_EQ(window_->FolderPath(), QDir(temp).absolutePath().toStdString());

  // A drive that cannot be read changes nothing, the shown drive included.
  pick_drive(1);
  const std::vector<std::string> files = Rows("File1");
  pick_drive(2);
  EXPECT_EQ(window_->FolderPath(), kSite + "/sub");
  EXPECT_EQ(Rows("File1"), files);
  EXPECT_EQ(drive1->currentIndex(), 1);
}

}  // namespace
}  // namespace skeinly::ui
