/*
 * Drives the settings dialog through its named boxes and buttons, then the program picker that its
 * browse buttons stand for. The dialog tests use a fake store and a scripted picker, so they can
 * tell apart three places a value may reach: the box, the settings in memory and the saved
 * profile. Done and Return write all three, Escape and closing leave the store alone, and a
 * browsed path goes to the settings at once. The picker tests need real files with real permission
 * bits, and answer the modal dialog from a timer.
 */
#include "app/config_dialog.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/executable_picker.h"
#include "platform/qt/qt_geometry.h"
#include "settings/app_settings.h"
#include "support/fake_profile_store.h"
#include "support/sample_settings.h"
#include "support/temp_folder.h"

namespace skeinly::app {
namespace {

// Each test gets fresh settings, store and picker, and they outlive the dialogs a test builds on
// them. The dialog changes settings_ itself, so tests read the outcome there.
class ConfigTest : public ::testing::Test {
 protected:
  // ASSERT_NE works only in functions returning void, so this one reports a missing box with
  // EXPECT_NE, while Click can stop with ASSERT_NE.
  QLineEdit* Box(Config& dialog, const char* name) {
    auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
  }
  void Click(Config& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  AppSettings settings_ = skeinly::testing::SampleSettings();
  fakes::FakeProfileStore store_;
  std::optional<std::string> picked_;
  int picks_ = 0;
  // Reads picked_ at the moment of the call, so a test may set the answer after the dialog is
  // built and change it between clicks.
  ExecutablePicker picker_ = [this](QWidget*) {
    ++picks_;
    return picked_;
  };
};

TEST_F(ConfigTest, OpensAtItsPlaceShowingTheSettings) {
  Config dialog(settings_, store_, picker_);
  EXPECT_EQ(dialog.windowTitle(),
            QStringLiteral("Vantrel\u00AE Skeinly\u2122 Configuration"));
  // The position is read before show(), so no window manager has had a say in it.
  EXPECT_EQ(dialog.pos(), QPoint(platform::TwipsToPixels(2568),
                                 platform::TwipsToPixels(2964)));
  const std::pair<const char*, std::string> shown[] = {
      {"HTMLEditorText", "bluefish --new"},
      {"HTMLEditorNameText", "Bluefish"},
      {"TextEditorText", "mousepad"},
      {"TextEditorNameText", "Mousepad"},
      {"GraphicsEditorText", "gimp"},
      {"BrowserText", "firefox --new-window"},
  };
  for (const auto& [name, value] : shown) {
    EXPECT_EQ(Box(dialog, name)->text().toStdString(), value) << name;
  }
}

TEST_F(ConfigTest, TheHtmlEditorBoxSaysHowAFindingOpensAtItsLine) {
  Config dialog(settings_, store_, picker_);
  QLineEdit* box = Box(dialog, "HTMLEditorText");
  box->setText(QStringLiteral("featherpad"));
  EXPECT_TRUE(box->accessibleDescription().contains(
      QStringLiteral("started with +LINE,COLUMN")))
      << box->accessibleDescription().toStdString();
  // The box holds featherpad at this point, yet the tool tip names mousepad: it covers more than
  // the program typed, unlike the description, which follows the text.
  EXPECT_TRUE(box->toolTip().contains(QStringLiteral("mousepad: --line=LINE")));
  // Typing another program says so at once.
  box->setText(QStringLiteral("bluefish --new"));
  EXPECT_TRUE(box->accessibleDescription().contains(
      QStringLiteral("through this editor's Open dialog")));
}

TEST_F(ConfigTest, FixedSizeReturnPressesDoneEscapeCloses) {
  Config dialog(settings_, store_, picker_);
  // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  auto* done = dialog.findChild<QPushButton*>("VideoSoftElastic6");
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->isDefault());

  dialog.show();
  QLineEdit* browser = Box(dialog, "BrowserText");
  browser->setText("escaped-browser");
  // The key goes to the line edit, which has the typed text, and must still reach the dialog and
  // close it without storing that text.
  QTest::keyClick(browser, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings_.Browser, "firefox --new-window");
  EXPECT_TRUE(store_.writes().empty());

  // A second dialog on the same settings; Return in a box has to act through the default button
  // checked above and save exactly once.
  Config again(settings_, store_, picker_);
  again.show();
  Box(again, "BrowserText")->setText("new-browser");
  QTest::keyClick(Box(again, "BrowserText"), Qt::Key_Return);
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_EQ(settings_.Browser, "new-browser");
  EXPECT_EQ(store_.writes().size(), 1u);
}

TEST_F(ConfigTest, DoneStoresTheBoxesAndSavesAllEightFields) {
  Config dialog(settings_, store_, picker_);
  dialog.show();
  const std::pair<const char*, const char*> typed[] = {
      {"HTMLEditorText", "  /opt/html ed "},
      {"HTMLEditorNameText", "HTML Ed"},
      {"TextEditorText", "featherpad"},
      {"TextEditorNameText", ""},
      {"GraphicsEditorText", ""},
      {"BrowserText", "Gr\u00fc\u00dfe"},
  };
  // The boxes are filled with awkward values: blanks at both ends, empty texts and letters outside
  // ASCII. The checks below expect them unaltered, with nothing trimmed.
  for (const auto& [name, text] : typed) {
    Box(dialog, name)->setText(QString::fromUtf8(text));
  }
  Click(dialog, "VideoSoftElastic6");

  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(settings_.Editor, "  /opt/html ed ");
  EXPECT_EQ(settings_.EditorName, "HTML Ed");
  EXPECT_EQ(settings_.TextEditor, "featherpad");
  EXPECT_EQ(settings_.TextEditorName, "");
  EXPECT_EQ(settings_.GraphicsEditor, "");
  EXPECT_EQ(settings_.Browser, "Gr\u00fc\u00dfe");
  // One save carries everything: the six boxes shown, plus the Name and Mail of TagInfo, which
  // this dialog has no box for here, make eight values.
  ASSERT_EQ(store_.writes().size(), 1u);
  EXPECT_EQ(store_.writes()[0].size(), 8u);
  EXPECT_EQ(store_.Get("TagInfo", "Name"), "Ann");  // saved unchanged
  EXPECT_EQ(store_.Get("TagInfo", "Mail"), "ann@example.org");
  EXPECT_EQ(store_.Get("Applications", "Editor"), "  /opt/html ed ");
  // An emptied box is still written, as a key with an empty value; Get alone might not tell that
  // from a key left out.
  EXPECT_TRUE(store_.Has("Applications", "GraphicsEditor"));
}

TEST_F(ConfigTest, DoneKeepsTheBytesOfAnUneditedValueThatIsNotUtf8) {
  // The byte e9 followed by "/" is not valid UTF-8, so converting it to text and back cannot
  // return the same bytes. Only Browser is edited below; Editor must keep its original bytes
  // instead of passing through the box.
  settings_.Editor = "/opt/caf\xe9/gimp";
  settings_.Browser = "/opt/caf\xe9/web";
  Config dialog(settings_, store_, picker_);
  dialog.show();
  Box(dialog, "BrowserText")->setText(Box(dialog, "BrowserText")->text() + "2");
  Click(dialog, "VideoSoftElastic6");
  EXPECT_EQ(settings_.Editor, "/opt/caf\xe9/gimp");
  EXPECT_EQ(store_.Get("Applications", "Editor"), "/opt/caf\xe9/gimp");
  // An edited value is written as the UTF-8 of what the box shows, which
  // read the old bytes as windows-1252.
  EXPECT_EQ(settings_.Browser, "/opt/caf\xc3\xa9/web2");
}

// Typing lives in the box until Done, but a picked path is put into the settings straight away, so
// closing drops the one and keeps the other. The inner block destroys the first dialog, so the
// second can only know the path from settings_.
TEST_F(ConfigTest, CloseBoxDropsTypingButKeepsBrowsedPath) {
  {
    Config dialog(settings_, store_, picker_);
    dialog.show();
    Box(dialog, "BrowserText")->setText(QStringLiteral("typed-browser"));
    picked_ = "/usr/bin/picked editor";
    Click(dialog, "VideoSoftElastic2");
    // Quoted, so the launcher does not split the path at its blank.
    EXPECT_EQ(Box(dialog, "HTMLEditorText")->text().toStdString(),
              "\"/usr/bin/picked editor\"");
    dialog.close();
  }
  EXPECT_EQ(settings_.Browser, "firefox --new-window");
  EXPECT_EQ(settings_.Editor, "\"/usr/bin/picked editor\"");
  EXPECT_TRUE(store_.writes().empty());  // the file keeps the old value

  Config again(settings_, store_, picker_);
  EXPECT_EQ(Box(again, "HTMLEditorText")->text().toStdString(),
            "\"/usr/bin/picked editor\"");
}

TEST_F(ConfigTest, CancelInThePickerChangesNothing) {
  Config dialog(settings_, store_, picker_);
  dialog.show();
  picked_ = std::nullopt;
  for (const char* button : {"VideoSoftElastic2", "VideoSoftElastic3",
                             "VideoSoftElastic4", "VideoSoftElastic5"}) {
    Click(dialog, button);
  }
  // Four calls prove that every button really asked the picker; without the count, dead buttons
  // would pass the unchanged checks too.
  EXPECT_EQ(picks_, 4);
  EXPECT_EQ(Box(dialog, "HTMLEditorText")->text(),
            QStringLiteral("bluefish --new"));
  EXPECT_EQ(Box(dialog, "BrowserText")->text(),
            QStringLiteral("firefox --new-window"));
  const AppSettings unchanged = skeinly::testing::SampleSettings();
  EXPECT_EQ(settings_.Editor, unchanged.Editor);
  EXPECT_EQ(settings_.TextEditor, unchanged.TextEditor);
  EXPECT_EQ(settings_.GraphicsEditor, unchanged.GraphicsEditor);
  EXPECT_EQ(settings_.Browser, unchanged.Browser);
}

TEST_F(ConfigTest, EachBrowseButtonFillsItsOwnRow) {
  Config dialog(settings_, store_, picker_);
  dialog.show();
  const struct {
    const char* button;
    const char* box;
    // A pointer to member lets one loop check the matching settings field of each row.
    std::string AppSettings::*field;
  } rows[] = {
      {"VideoSoftElastic2", "HTMLEditorText", &AppSettings::Editor},
      {"VideoSoftElastic3", "TextEditorText", &AppSettings::TextEditor},
      {"VideoSoftElastic4", "GraphicsEditorText", &AppSettings::GraphicsEditor},
      {"VideoSoftElastic5", "BrowserText", &AppSettings::Browser},
  };
  for (const auto& row : rows) {
    // The path is built from the box name, for example "/bin/BrowserText", so it differs in each
    // row and a button wired to the wrong box shows up. It has no blank, hence no quotes are
    // expected.
    picked_ = std::string("/bin/") + row.box;
    Click(dialog, row.button);
    EXPECT_EQ(Box(dialog, row.box)->text().toStdString(), *picked_);
    EXPECT_EQ(settings_.*row.field, *picked_);
  }
  // Browsing replaces the command only; the display names beside it stay as they were.
  EXPECT_EQ(settings_.EditorName, "Bluefish");
  EXPECT_EQ(settings_.TextEditorName, "Mousepad");
}

// Fills a temporary folder with files that differ in their permission bits. dir_ refers to the
// path inside folder_, so folder_ has to be declared first.
class ExecutablePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Make("program", 0755);
    Make("script.sh", 0700);
    Make("notes.txt", 0644);
    Make("setup.exe", 0644);  // a Windows name does not make it runnable
    mkdir((dir_ + "/folder").c_str(), 0755);
  }
  void Make(const std::string& name, mode_t mode) {
    std::ofstream(dir_ + "/" + name) << "#!/bin/sh\n";
    // A stream creates files without execute permission, and the umask may take away more, so the
    // exact mode is set afterwards.
    chmod((dir_ + "/" + name).c_str(), mode);
  }

  skeinly::testing::TempFolder folder_{"picker"};
  const std::string& dir_ = folder_.path();
};

TEST_F(ExecutablePickerTest, ListsProgramsAndFoldersOnly) {
  const std::pair<const char*, bool> entries[] = {
      {"program", true},    {"script.sh", true},  {"folder", true},
      {"notes.txt", false}, {"setup.exe", false},
  };
  for (const auto& [name, shown] : entries) {
    EXPECT_EQ(ShownInExecutablePicker(
                  QFileInfo(QString::fromStdString(dir_ + "/" + name))),
              shown)
        << name;
  }
}

// PickExecutable blocks until its dialog is closed, so each answer is queued beforehand and runs
// inside the dialog's own event loop. The first run rejects and expects no value; the second
// selects a file and expects its full path.
TEST_F(ExecutablePickerTest, DialogHasItsTitleAndOneFilter) {
  QStringList filters;
  QString title;
  bool picked_file = false;
  auto answer = [&](bool accept) {
    // accept is captured by value because the parameter is gone when the timer fires; the other
    // variables belong to the test body and are still alive then.
    QTimer::singleShot(0, [&, accept] {
      auto* dialog =
          qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      filters = dialog->nameFilters();
      if (accept) {
        dialog->setDirectory(QString::fromStdString(dir_));
        dialog->selectFile(QStringLiteral("program"));
        picked_file = true;
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
      } else {
        dialog->reject();
      }
    });
  };

  answer(false);
  // The queued answer has run by the time this returns, so title and filters are filled in for the
  // checks that follow.
  EXPECT_EQ(PickExecutable(nullptr), std::nullopt);
  EXPECT_EQ(title, QStringLiteral("Select the appropriate application"));
  ASSERT_EQ(filters.size(), 1);
  EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Executable")));

  answer(true);
  EXPECT_EQ(PickExecutable(nullptr), dir_ + "/program");
  EXPECT_TRUE(picked_file);
}

}  // namespace
}  // namespace skeinly::app
