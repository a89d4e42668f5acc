#include <algorithm>
#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/mounts.h"
#include "platform/qt/qt_owned_dialog.h"
#include "support/event_pass.h"
#include "support/window_controls.h"
#include "support/window_services.h"
#include "tools/dialogs/picture_canvas.h"
#include "tools/estimate.h"
#include "ui/main_window.h"

namespace skeinly::ui {
namespace {

const QString kFixture = QStringLiteral(SKEINLY_TEST_DATA "/tools/site");

std::string ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll().toStdString();
}

void WriteAll(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

ino_t Inode(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino
                                                                 : 0;
}

// Copies the fixture site into `to`, so a test may rewrite its documents.
void CopySite(const QString& to) {
  QDirIterator it(kFixture, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString target = to + from.mid(kFixture.size());
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(from, target)) << target.toStdString();
  }
}

class MainWindowToolsTest : public ::testing::Test {
 protected:
  MainWindowToolsTest() {
    CopySite(site_.path());
    fakes_.mounts = mounts_;
    window_ =
        std::make_unique<VovAdiz>(fakes_.Make(site_.path().toStdString()));
    window_->show();
  }

  template <typename T>
  T* Control(const QString& name) {
    return skeinly::testing::Child<T>(*window_, name);
  }
  QPushButton* Button(int i) {
    return Control<QPushButton>(QStringLiteral("OptionButton(%1)").arg(i));
  }
  QPlainTextEdit* ImageText() { return Control<QPlainTextEdit>("ImageText"); }
  QGroupBox* Panel() { return Control<QGroupBox>("ImageInfoPanel"); }

  void ClickRow(const char* list, const QString& text) {
    auto* view = Control<QListView>(QString::fromLatin1(list));
    const QModelIndexList hits = view->model()->match(
        view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1) << text.toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(hits[0]).center());
  }
  void ScanPage() { ClickRow("File1", QStringLiteral("page.htm")); }
  void SelectImage(const char* reference) {
    ClickRow("PIXList", QString::fromLatin1(reference));
    ASSERT_GE(window_->SelectedImageIndex(), 0);
  }
  // Runs `press` while the modal window it opens is inspected by `look` and
  // then closed; returns false when no modal window opened, neither in
  // `press` nor in the reactions it queued.
  bool WithModal(const std::function<void()>& press,
                 const std::function<void(QWidget&)>& look) {
    bool opened = false;
    const auto inspect = [&] {
      if (opened) return;
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = true;
        look(*modal);
        modal->close();
      }
    };
    QTimer::singleShot(0, inspect);  // a window `press` runs in its own loop
    press();
    skeinly::testing::RunPendingEvents();
    inspect();  // a window left open when `press` returned
    return opened;
  }

  // Presses "Apply"; the text of the message it shows, empty without one.
  QString ApplyMessage() {
    QString message;
    WithModal([&] { Button(8)->click(); },
              [&](QWidget& box) {
                if (auto* shown = qobject_cast<QMessageBox*>(&box);
                    shown != nullptr && box.objectName() == "ApplyRefused") {
                  message = shown->text();
                }
              });
    return message;
  }

  // Presses `button` and returns the note shown at it; no window opens.
  QString NoteAt(int button) {
    // A note still shown (or on its way out) would take the new one's place.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    EXPECT_FALSE(WithModal([&] { Button(button)->click(); }, [](QWidget&) {}));
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  // The line the viewer shows in place of the selected image.
  QString ViewerMessage() {
    QString message = QStringLiteral("<no viewer>");
    WithModal([&] { Button(5)->click(); },
              [&](QWidget& viewer) {
                if (auto* view =
                        viewer.findChild<tools::PictureCanvas*>("ImageView")) {
                  message = view->Message();
                }
              });
    return message;
  }

  QString Page() const { return site_.filePath("page.htm"); }
  std::string Expected() const { return ReadAll(kFixture + "/page.expected"); }

  QTemporaryDir site_;
  std::vector<platform::MountPoint> mounts_ = {{"/", "ext4", "/dev/root"}};
  fakes::WindowServices fakes_;
  std::unique_ptr<VovAdiz> window_;
};

TEST_F(MainWindowToolsTest, AttributesSnapAndApplyRewriteTheTag) {
  ScanPage();
  SelectImage("images/logo.gif");
  Button(7)->click();
  EXPECT_TRUE(Panel()->isVisible());
  EXPECT_FALSE(Button(7)->isEnabled());
  EXPECT_EQ(Panel()->title(), QStringLiteral("  Image Attributes (120 x 40)"));
  // What the caption shows, a screen reader reads.
  EXPECT_EQ(Panel()->accessibleName(), Panel()->title());
  EXPECT_EQ(ImageText()->toPlainText(),
            QStringLiteral(R"(alt="Logo a > b" border=0 height=10 WIDTH=?)"));

  // The tag's own height keeps its spelling; the width is written as the
  // small-letter tag with quoted values writes its attributes.
  Control<QPushButton>("AttriButton")->click();
  const QString snapped =
      QStringLiteral(R"(alt="Logo a > b" border=0 height=40 width="120")");
  EXPECT_EQ(ImageText()->toPlainText(), snapped);

  Button(8)->click();
  EXPECT_EQ(ReadAll(Page()), Expected());
  EXPECT_EQ(std::string(window_->Editor1().WholeText()), Expected());
  EXPECT_FALSE(Panel()->isVisible());
  EXPECT_TRUE(Button(7)->isEnabled());
  EXPECT_FALSE(Button(8)->isEnabled());
  // A later "Attributes" shows the applied text.
  const int logo = window_->SelectedImageIndex();
  EXPECT_EQ(window_->AltList()[logo], snapped.toStdString());
}

TEST_F(MainWindowToolsTest, TheKeyboardEditsTheAttributesAndLeavesTheText) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  ScanPage();
  SelectImage("images/logo.gif");
  // Pressed from the keyboard: the button goes disabled, the focus goes
  // into the text.
  Button(7)->setFocus();
  QTest::keyClick(Button(7), Qt::Key_Space);
  ASSERT_TRUE(Panel()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), ImageText());
  const QString text = ImageText()->toPlainText();

  // Tab leaves the text without typing into it: to the snap, then Apply;
  // Shift+Tab comes back.
  struct Step {
    Qt::KeyboardModifiers modifiers;
    QWidget* lands;
  };
  const Step steps[] = {
      {Qt::NoModifier, Control<QPushButton>("AttriButton")},
      {Qt::NoModifier, Button(8)},
      {Qt::ShiftModifier, Control<QPushButton>("AttriButton")},
      {Qt::ShiftModifier, ImageText()},
  };
  for (const Step& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), step.lands)
        << step.lands->objectName().toStdString();
  }
  EXPECT_EQ(ImageText()->toPlainText(), text);

  QTest::keyClick(ImageText(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // the snap
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // Apply
  EXPECT_EQ(ReadAll(Page()), Expected());
  EXPECT_FALSE(Panel()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Control<QListView>("PIXList"));
}

TEST_F(MainWindowToolsTest, PanelSizesThePictureTheScanFound) {
  // Written with spaces around it and a backslash as its separator, the
  // reference still names the logo the scan found beside the document.
  ScanPage();
  SelectImage(" images\\logo.gif ");
  Button(7)->click();
  EXPECT_EQ(Panel()->title(), QStringLiteral("  Image Attributes (120 x 40)"));
  Control<QPushButton>("AttriButton")->click();
  EXPECT_EQ(ImageText()->toPlainText(),
            QStringLiteral(R"(ALT="Written on another system" HEIGHT="40" )"
                           R"(WIDTH="120")"));
}

TEST_F(MainWindowToolsTest, ApplyKeepsAnEditMadeOnDiskSinceTheScan) {
  ScanPage();
  SelectImage("images/logo.gif");
  Button(7)->click();
  Control<QPushButton>("AttriButton")->click();
  // Meanwhile the HTML editor saved a change to the same document.
  const std::string edit = "<!-- edited in the HTML editor -->\n";
  WriteAll(Page(), edit + ReadAll(Page()));
  Button(8)->click();
  EXPECT_EQ(ReadAll(Page()), edit + Expected());
}

TEST_F(MainWindowToolsTest, ApplyWritesTheSessionsDocumentAfterAFolderChange) {
  // Another site with a page and a logo of the same names.
  QTemporaryDir other;
  const std::string other_page = "<P><IMG SRC=\"images/logo.gif\"></P>\n";
  WriteAll(other.filePath("page.htm"), other_page);
  QDir(other.path()).mkpath("images");
  ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32)
                  .save(other.filePath("images/logo.gif"), "PNG"));
  ScanPage();
  SelectImage("images/logo.gif");
  Button(7)->click();
  EXPECT_EQ(Panel()->title(), QStringLiteral("  Image Attributes (120 x 40)"));
  Control<QPushButton>("AttriButton")->click();
  // The editing goes on over another folder and another page of the same
  // name: Apply still writes the tag it was opened on.
  window_->OpenFolder(other.path().toStdString());
  ClickRow("File1", QStringLiteral("page.htm"));
  Button(8)->click();
  EXPECT_EQ(ReadAll(Page()), Expected());
  EXPECT_EQ(ReadAll(other.filePath("page.htm")), other_page);
}

TEST_F(MainWindowToolsTest, BackgroundAndUnknownSizesWriteNothing) {
  const std::string before = ReadAll(Page());
  const ino_t inode = Inode(Page());
  ScanPage();

  // The background stands in no image tag: the text is kept, not written,
  // and the user is told why.
  SelectImage("images/bg.gif");
  Button(7)->click();
  EXPECT_EQ(Panel()->title(), QStringLiteral("  Image Attributes (8 x 8)"));
  ImageText()->setPlainText(QStringLiteral(R"(ALT="sky")"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  EXPECT_TRUE(NoteAt(8).contains(QStringLiteral("background")));
  EXPECT_EQ(window_->AltList()[0], R"(ALT="sky")");
  EXPECT_EQ(Inode(Page()), inode);

  // A picture that cannot be read: "(0 x 0)" and the snap changes nothing.
  SelectImage("images/missing.gif");
  Button(7)->click();
  EXPECT_TRUE(Panel()->isVisible());
  EXPECT_EQ(Panel()->title(), QStringLiteral("  Image Attributes (0 x 0)"));
  const QString text = ImageText()->toPlainText();
  Control<QPushButton>("AttriButton")->click();
  EXPECT_EQ(ImageText()->toPlainText(), text);
  Button(9)->click();
  EXPECT_EQ(ReadAll(Page()), before);
  EXPECT_EQ(Inode(Page()), inode);
}

TEST_F(MainWindowToolsTest, ApplyOnABackgroundAlsoInAnImageTagRewritesNoTag) {
  // The list shows the picture once, as the background, with the BODY tag's
  // attributes; the image tag's own ALT, HEIGHT and WIDTH must survive.
  const std::string tile =
      "<BODY BACKGROUND=\"images/bg.gif\" TEXT=\"#000000\">\n"
      "<P><IMG SRC=\"images/bg.gif\" ALT=\"tile sample\" HEIGHT=16 "
      "WIDTH=32></P>\n</BODY>\n";
  WriteAll(site_.filePath("tile.htm"), tile);
  window_->OpenFolder(site_.path().toStdString());
  ClickRow("File1", QStringLiteral("tile.htm"));
  SelectImage("images/bg.gif");
  ASSERT_EQ(window_->SelectedImageIndex(), 0);
  Button(7)->click();
  EXPECT_EQ(ImageText()->toPlainText(),
            QStringLiteral(R"(ALT="" TEXT="#000000" HEIGHT=? WIDTH=?)"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  EXPECT_FALSE(NoteAt(8).isEmpty());
  EXPECT_EQ(ReadAll(site_.filePath("tile.htm")), tile);
}

TEST_F(MainWindowToolsTest, AttributesSayWhyTheyDoNotApplyToOtherPictures) {
  WriteAll(site_.filePath("kinds.htm"),
           "<img alt=x src=\"images/logo.gif\" srcset=\"images/anim.gif 2x\">"
           "<video poster=\"images/bg.gif\"></video>");
  window_->OpenFolder(site_.path().toStdString());
  ClickRow("File1", QStringLiteral("kinds.htm"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  SelectImage("images/anim.gif");
  EXPECT_TRUE(NoteAt(7).startsWith("This picture is a srcset candidate"));
  EXPECT_FALSE(Panel()->isVisible());
  EXPECT_TRUE(Button(7)->isEnabled());
  EXPECT_FALSE(Button(8)->isEnabled());
  SelectImage("images/bg.gif");
  EXPECT_TRUE(NoteAt(7).startsWith("This picture is a video's poster"));
  // The img tag's own picture opens, in whatever form the tag is written.
  SelectImage("images/logo.gif");
  Button(7)->click();
  EXPECT_TRUE(Panel()->isVisible());
  EXPECT_EQ(
      ImageText()->toPlainText(),
      QStringLiteral(R"(alt=x srcset="images/anim.gif 2x" HEIGHT=? WIDTH=?)"));
}

TEST_F(MainWindowToolsTest, ApplyLeavesAReadOnlyDocumentAndSaysSo) {
  const std::string before = ReadAll(Page());
  ASSERT_EQ(::chmod(QFile::encodeName(Page()).constData(), 0444), 0);
  ScanPage();
  SelectImage("images/logo.gif");
  Button(7)->click();
  Control<QPushButton>("AttriButton")->click();
  EXPECT_TRUE(ApplyMessage().contains(QStringLiteral("read-only")));
  EXPECT_EQ(ReadAll(Page()), before);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(Page()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_FALSE(Panel()->isVisible());
}

TEST_F(MainWindowToolsTest, NothingSelectedChangesNothing) {
  Button(7)->click();  // before any scan: an empty image list
  EXPECT_FALSE(Panel()->isVisible());
  Control<QPushButton>("AttriButton")->click();
  Button(8)->click();
  EXPECT_TRUE(Button(7)->isEnabled());
  EXPECT_FALSE(WithModal([&] { Button(5)->click(); }, [](QWidget&) {}));
  EXPECT_FALSE(WithModal([&] { Button(2)->click(); }, [](QWidget&) {}));
}

TEST_F(MainWindowToolsTest, ActionsThatDoNothingSayWhyAtTheirButton) {
  // The window is active when its buttons are clicked; its activation would
  // take the note away again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  // A note at the button, not a window to dismiss.
  const auto note = [&](int button) { return NoteAt(button); };
  EXPECT_EQ(note(2), "No document is selected: click one in the file list.");

  ScanPage();
  SelectImage("images/logo.gif");
  Button(7)->click();
  EXPECT_EQ(note(8), "Nothing was changed: the document was not written.");

  // The tag went from the file after the panel opened: nothing to rewrite.
  const std::string before = ReadAll(Page());
  Button(7)->click();
  Control<QPushButton>("AttriButton")->click();
  WriteAll(Page(), "<HTML><BODY>no pictures</BODY></HTML>\n");
  EXPECT_TRUE(
      note(8).startsWith("No image tag of page.htm names this picture"));
  EXPECT_EQ(ReadAll(Page()), "<HTML><BODY>no pictures</BODY></HTML>\n");
  WriteAll(Page(), before);

  QTemporaryDir empty;
  window_->OpenFolder(empty.path().toStdString());
  EXPECT_EQ(note(2), "No document in this folder to measure.");
}

TEST_F(MainWindowToolsTest, F1OpensTheUserGuideInTheBrowser) {
  const std::string guide = "/usr/share/doc/skeinly/manual.html";
  const struct {
    std::string manual;
    std::string browser;
    QString note;  // at Browse; empty: none
  } cases[] = {
      {guide, "chromium --incognito", QString()},
      {guide, "", QStringLiteral("No browser is set: name it in Config.")},
      {"", "chromium",
       QStringLiteral("The user's guide is not installed: it is the first "
                      "part of README.md.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manual + " / " + c.browser);
    fakes_.settings.Browser = c.browser;
    ui::MainWindowServices services = fakes_.Make(site_.path().toStdString());
    services.manual_path = c.manual;
    window_ = std::make_unique<VovAdiz>(services);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const std::size_t calls = fakes_.processes.calls().size();
    QTest::keyClick(window_.get(), Qt::Key_F1);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.note);
    if (c.note.isEmpty()) {
      ASSERT_EQ(fakes_.processes.calls().size(), calls + 1);
      EXPECT_EQ(fakes_.processes.calls().back().command_setting, c.browser);
      EXPECT_EQ(fakes_.processes.calls().back().args,
                std::vector<std::string>{guide});
    }
  }
}

TEST_F(MainWindowToolsTest, ViewImageShowsThePictureUnderItsReference) {
  ScanPage();
  // Spaces around a reference and the "\\" of other systems stay out of
  // both the title and the path.
  for (const char* reference : {"images/logo.gif", " images\\logo.gif "}) {
    SelectImage(reference);
    EXPECT_TRUE(WithModal(
        [&] { Button(5)->click(); },
        [](QWidget& viewer) {
          EXPECT_EQ(viewer.windowTitle(), QStringLiteral("images/logo.gif"));
          EXPECT_TRUE(viewer.isModal());
          // As wide as the picture, or as its title.
          EXPECT_EQ(viewer.size(),
                    QSize(std::max(120, platform::TitleRoom(viewer)), 40));
        }));
  }

  SelectImage("images/missing.gif");
  EXPECT_EQ(ViewerMessage().toStdString(),
            "Cannot show " + site_.path().toStdString() +
                "/images/missing.gif: the file is missing.");
}

TEST_F(MainWindowToolsTest, ListsBelongToTheNamedDocumentUntilAFolderChange) {
  // A subfolder whose only page has a picture of the same name as the
  // scanned page's, in another size.
  QDir(site_.path()).mkpath("more/images");
  WriteAll(site_.filePath("more/ann.htm"),
           "<P><IMG SRC=\"images/logo.gif\"></P>\n");
  ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32)
                  .save(site_.filePath("more/images/logo.gif"), "PNG"));
  window_->OpenFolder(site_.path().toStdString());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  auto* caption = Control<QLabel>("DocumentCaption");
  auto* pix_list = Control<QListView>("PIXList");
  auto* url_list = Control<QListView>("URLList");
  const QString none =
      QStringLiteral("No document: pick one in the file list.");
  EXPECT_EQ(caption->text(), none);

  ScanPage();
  EXPECT_EQ(caption->text(), QStringLiteral("Images and links of page.htm"));
  EXPECT_EQ(pix_list->accessibleDescription(), "Images of page.htm");
  EXPECT_EQ(url_list->accessibleDescription(), "Links of page.htm");
  SelectImage("images/logo.gif");

  // From the keyboard: Return in the folder list, Tab into the files. The
  // page that becomes current is not scanned, and nothing of page.htm is
  // left for a tool to act on.
  auto* dir1 = Control<QListView>("Dir1");
  dir1->setFocus();
  QTest::keyClick(dir1, Qt::Key_End);
  QTest::keyClick(dir1, Qt::Key_Return);
  ASSERT_EQ(window_->FolderPath(), site_.filePath("more").toStdString());
  auto* file1 = Control<QListView>("File1");
  file1->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(window_->File1CurrentName(), "ann.htm");
  EXPECT_EQ(caption->text(), none);
  EXPECT_EQ(pix_list->accessibleDescription(), "Images of no document");
  EXPECT_EQ(pix_list->model()->rowCount(), 0);
  EXPECT_EQ(url_list->model()->rowCount(), 0);
  EXPECT_EQ(window_->DocumentPath(), "");
  EXPECT_EQ(NoteAt(2), "No document is selected: click one in the file list.");
  EXPECT_FALSE(WithModal([&] { Button(5)->click(); }, [](QWidget&) {}));
  Button(7)->click();
  EXPECT_FALSE(Panel()->isVisible());
  Button(9)->click();

  // Chosen from the keyboard, the page is the one the lists and tools show.
  QTest::keyClick(file1, Qt::Key_Space);
  EXPECT_EQ(caption->text(), QStringLiteral("Images and links of ann.htm"));
  EXPECT_TRUE(WithModal(
      [&] { Button(2)->click(); },
      [&](QWidget& form) {
        EXPECT_EQ(form.findChild<QLabel*>("HTMLName")->text(), "  ann.htm");
        EXPECT_EQ(form.findChild<QLabel*>("ImagesCount")->text(), "  1");
      }));
}

TEST_F(MainWindowToolsTest, TheKeyboardScansAFoldersOnlyPage) {
  QDir(site_.path()).mkpath("more");
  WriteAll(site_.filePath("more/ann.htm"), "<A HREF=\"../page.htm\">up</A>\n");
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  auto* file1 = Control<QListView>("File1");
  auto* dir1 = Control<QListView>("Dir1");
  // Return, Enter and Space choose the current entry where no arrow can
  // move (the only page); each scans it.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    dir1->setFocus();
    window_->OpenFolder(site_.path().toStdString());
    window_->OpenFolder(site_.filePath("more").toStdString());
    ASSERT_EQ(window_->DocumentPath(), "");
    file1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window_->File1CurrentName(), "ann.htm");
    ASSERT_EQ(window_->DocumentPath(), "") << key;
    QTest::keyClick(file1, key);
    EXPECT_EQ(window_->DocumentPath(),
              site_.filePath("more/ann.htm").toStdString())
        << key;
    EXPECT_EQ(window_->File1SelectedNames(),
              std::vector<std::string>{"ann.htm"});
    EXPECT_EQ(window_->Links().ListCount(), 1) << key;
  }
  // A folder that opens while the focus is in the file list shows its
  // current document at once.
  file1->setFocus();
  window_->OpenFolder(site_.filePath("more").toStdString());
  EXPECT_EQ(window_->DocumentPath(),
            site_.filePath("more/ann.htm").toStdString());
}

TEST_F(MainWindowToolsTest, WebInfoMeasuresTheDocumentAndItsImages) {
  ScanPage();
  const QLocale locale = QLocale::system();
  // Every entry counts; the logo's bytes once, under both its spellings;
  // the missing picture counts 0 bytes.
  const qint64 images = QFileInfo(site_.filePath("images/bg.gif")).size() +
                        QFileInfo(site_.filePath("images/logo.gif")).size() +
                        QFileInfo(site_.filePath("images/anim.gif")).size();
  EXPECT_TRUE(WithModal(
      [&] { Button(2)->click(); },
      [&](QWidget& form) {
        auto caption = [&](const char* name) {
          return form.findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        EXPECT_EQ(form.objectName(), QStringLiteral("InfoForm"));
        EXPECT_EQ(caption("HTMLName"), QStringLiteral("  page.htm"));
        EXPECT_EQ(caption("HTMLDocSize"),
                  tools::BytesCaption(QFileInfo(Page()).size(), locale));
        EXPECT_EQ(caption("ImagesCount"), QStringLiteral("  5"));
        EXPECT_EQ(caption("ImagesSize"), tools::BytesCaption(images, locale));
      }));
}

}  // namespace
}  // namespace skeinly::ui
