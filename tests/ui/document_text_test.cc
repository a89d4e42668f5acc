// A windows-1252 page with accented references, followed through every place
// that shows its text: File1, the link and image lists, the viewer's title,
// the new-document dialog and the command line's JSON reports. Each must
// show the same letters.
#include <fstream>
#include <functional>
#include <string>

#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/drop_events.h"
#include "support/modal_window.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "support/window_services.h"
#include "ui/link_drag.h"
#include "ui/main_window.h"

namespace skeinly::ui {
namespace {

// The page's own name is written in windows-1252 too: "résumé.htm".
constexpr char kPageName[] = "r\xe9sum\xe9.htm";

enum class Place { kLink, kImage };

// A reference as the page writes it and as every place must show it (UTF-8).
// None of the files exists. 0x93, 0x94 and 0x80 are letters of windows-1252
// that Latin-1 reads as invisible controls.
struct Reference {
  Place place;
  const char* bytes;
  const char* shown;
};

constexpr Reference kReferences[] = {
    {Place::kLink, "caf\xe9.htm", "caf\xc3\xa9.htm"},
    {Place::kLink, "\x93new\x94 \x80.htm",
     "\xe2\x80\x9cnew\xe2\x80\x9d \xe2\x82\xac.htm"},
    {Place::kImage, "\xe9t\xe9.gif", "\xc3\xa9t\xc3\xa9.gif"},
};

// The page with and without a declaration of its encoding: the letters do
// not depend on it.
constexpr const char* kHeads[] = {
    "",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\">",
};

std::string Page(const char* head) {
  std::string page = std::string("<html><head>") + head +
                     "<title>R\xe9sum\xe9</title></head><body>\n";
  for (const Reference& r : kReferences) {
    page +=
        r.place == Place::kLink
            ? std::string("<A HREF=\"") + r.bytes + "\">" + r.bytes + "</A>\n"
            : std::string("<IMG SRC=\"") + r.bytes + "\">\n";
  }
  return page + "</body></html>\n";
}

QString Shown(const char* utf8) { return QString::fromUtf8(utf8); }

skeinly::testing::CommandResult RunScan(const std::string& arguments) {
  return skeinly::testing::RunCommand(std::string("'") + SKEINLY_SCAN_BINARY +
                                      "' " + arguments + " 2>/dev/null");
}

class DocumentTextTest : public ::testing::TestWithParam<const char*> {
 protected:
  DocumentTextTest() {
    std::ofstream(PagePath(), std::ios::binary) << Page(GetParam());
    window_ = std::make_unique<VovAdiz>(fakes_.Make(Folder()));
    window_->show();
  }

  std::string Folder() const { return dir_.path(); }
  std::string PagePath() const { return Folder() + "/" + kPageName; }

  QListView* List(const char* name) {
    return window_->findChild<QListView*>(QString::fromLatin1(name));
  }

  // The row of `list` that shows `text`, invalid when none does.
  QModelIndex RowShowing(const char* list, const QString& text) {
    QAbstractItemModel* model = List(list)->model();
    const QModelIndexList hits = model->match(
        model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    return hits.isEmpty() ? QModelIndex() : hits[0];
  }

  void Click(const char* list, const QModelIndex& row) {
    QListView* view = List(list);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(row).center());
  }

  // Removes the names that are not UTF-8 too, which QTemporaryDir leaves.
  skeinly::testing::TempFolder dir_{"document_text_test"};
  fakes::WindowServices fakes_;
  std::unique_ptr<VovAdiz> window_;
};

TEST_P(DocumentTextTest, EveryPlaceShowsTheSameLetters) {
  const QModelIndex page =
      RowShowing("File1", QString::fromUtf8("r\xc3\xa9sum\xc3\xa9.htm"));
  ASSERT_TRUE(page.isValid()) << "File1 shows the page's name";
  Click("File1", page);

  const std::string json = RunScan("--json '" + PagePath() + "'").out;
  const std::string site_json = RunScan("--site '" + Folder() + "' --json").out;

  for (const Reference& r : kReferences) {
    SCOPED_TRACE(r.shown);
    const bool link = r.place == Place::kLink;
    const char* list = link ? "URLList" : "PIXList";
    const QModelIndex row = RowShowing(list, Shown(r.shown));
    ASSERT_TRUE(row.isValid()) << list;

    const std::string quoted = std::string("\"") + r.shown + "\"";
    EXPECT_NE(json.find("\"reference\": " + quoted), std::string::npos) << json;
    EXPECT_NE(site_json.find(quoted), std::string::npos) << site_json;

    if (link) {
      // Pressed and dropped on File1, the missing link asks for the new
      // page's parameters, the words it shows (its name here, in the page's
      // encoding) as the title and heading.
      QListView* urls = List("URLList");
      const QPoint at = urls->visualRect(row).center();
      QTest::mousePress(urls->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(urls->viewport(), Qt::LeftButton, {}, at);
      QMimeData mime;
      mime.setData(kLinkMimeType, QByteArray::number(row.row()));
      EXPECT_TRUE(skeinly::testing::WithModalWindow(
          [&] { fakes::DropOn(List("File1")->viewport(), mime); },
          [&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("GETParms"));
            for (const char* box : {"txtTitle", "txtMainHeading"}) {
              EXPECT_EQ(dialog->findChild<QLineEdit*>(box)->text(),
                        Shown(r.shown))
                  << box;
            }
          }));
    } else {
      Click("PIXList", row);
      EXPECT_TRUE(skeinly::testing::WithModalWindow(
          [&] { window_->findChild<QPushButton*>("OptionButton(5)")->click(); },
          [&](QWidget* viewer) {
            EXPECT_EQ(viewer->windowTitle(), Shown(r.shown));
          }));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCharset, DocumentTextTest,
                         ::testing::ValuesIn(kHeads));

}  // namespace
}  // namespace skeinly::ui
