/*
 * Follows an attribute session from Open, which picks an image by its index in a scan, through
 * Snap, which fills in the picture's size, to Apply, which writes the document. The fixture
 * replaces the size reader with one that records the path it was asked for, so no picture file is
 * needed. A session is used up by Apply and dropped by Close; after either, a further Apply
 * returns nothing.
 */
#include "tools/attribute_session.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::tools {
namespace {

const std::string kPage = "/site/page.htm";
const std::string kText =
    "<body background=\"bg.gif\">\n<img src=\"a.gif\" alt='old'>\n"
    "<img src=\"gone.gif\">\n";

// The scan of kPage: the background, then a.gif (found) and gone.gif.
scan::ScanResult ScanOfPage() {
  scan::ScanResult scan;
  scan.document_path = kPage;
  scan.loaded = true;
  scan.has_background = true;
  const struct {
    const char* text;
    scan::LinkStatus status;
    const char* path;
    const char* attributes;
  } images[] = {
      {"bg.gif", scan::LinkStatus::Found, "/site/bg.gif", "background"},
      {"a.gif", scan::LinkStatus::Found, "/site/a.gif", "alt='old'"},
      {"gone.gif", scan::LinkStatus::NotFound, "/site/gone.gif", ""},
  };
  // Image list and alt_list are filled in step, so one index serves both: 0 is the background, 1
  // is a.gif and 2 is gone.gif. The tests pass these indexes to Open.
  for (const auto& image : images) {
    const int i = scan.images.AddItem(image.text);
    scan.images.SetStatus(i, image.status);
    scan.images.SetResolvedPath(i, image.path);
    scan.alt_list.push_back(image.attributes);
  }
  return scan;
}

class AttributeSessionTest : public testing::Test {
 protected:
  AttributeSessionTest()
      : session_([this](const std::string& path) {
          sized_.push_back(path);
          // The same size for every path; the 40 and 120 expected by the tests come from here.
          return std::optional<PictureSize>(
              PictureSize{.height = 40, .width = 120});
        }),
        editor_(fs_) {
    fs_.AddFile(kPage, kText);
    EXPECT_TRUE(editor_.LoadFile(kPage));
  }

  // Must stay declared before editor_, which is constructed from it.
  fakes::FakeFileSystem fs_;
  std::vector<std::string> sized_;  // paths whose size was read
  AttributeSession session_;
  scan::TextBuffer editor_;
  scan::ScanResult scan_ = ScanOfPage();
};

TEST_F(AttributeSessionTest,
       ShowsTheImagesTextAndTheSizeOfTheFileTheScanFound) {
  const auto shown = session_.Open(scan_, 1, editor_);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, QStringLiteral("alt='old'"));
  EXPECT_EQ(shown->caption,
            AttributesCaption(PictureSize{.height = 40, .width = 120}));
  // The size is read once, and from the resolved path rather than the "a.gif" the tag holds.
  EXPECT_EQ(sized_, std::vector<std::string>{"/site/a.gif"});

  // A missing picture has no size to read; the snap then has nothing to set.
  sized_.clear();
  ASSERT_TRUE(session_.Open(scan_, 2, editor_));
  EXPECT_TRUE(sized_.empty());
  EXPECT_FALSE(session_.Snap(QStringLiteral("HEIGHT=?")));

  // The indexes just outside the three images. A session was opened on index 2 above, so a refused
  // Open must also end the one before it.
  for (int index : {-1, 3}) {
    EXPECT_FALSE(session_.Open(scan_, index, editor_)) << index;
    EXPECT_FALSE(session_.IsOpen()) << index;
  }
}

TEST_F(AttributeSessionTest, SnapWritesTheSizeAsTheTagWritesItsAttributes) {
  ASSERT_TRUE(session_.Open(scan_, 1, editor_));
  // The added attributes copy the style of the text given: lower-case names and single quotes.
  EXPECT_EQ(session_.Snap(QStringLiteral("alt='old'")),
            QStringLiteral("alt='old' height='40' width='120'"));
  session_.Close();
  EXPECT_FALSE(session_.Snap(QStringLiteral("alt='old'")));
}

TEST_F(AttributeSessionTest, ApplyWritesTheOpenedDocumentWhateverIsShownSince) {
  ASSERT_TRUE(session_.Open(scan_, 1, editor_));
  // The lists move on to another document before Apply.
  fs_.AddFile("/other/b.htm", "<img src=\"a.gif\" alt='b'>");
  // The buffer now holds a document that also has an a.gif tag. An Apply that went by the buffer
  // instead of the path remembered at Open would find a tag to change in the wrong file.
  ASSERT_TRUE(editor_.LoadFile("/other/b.htm"));
  scan::ScanResult other;
  other.document_path = "/other/b.htm";
  other.images.AddItem("a.gif");
  other.alt_list.push_back("alt='b'");

  const auto applied =
      session_.Apply(QStringLiteral("alt='new'"), other, editor_, fs_);
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->status, ApplyStatus::kWritten);
  EXPECT_EQ(applied->notice, AttributeSession::Notice::kNone);
  EXPECT_NE(fs_.Content(kPage).find("<img src=\"a.gif\" alt='new'>"),
            std::string::npos);
  EXPECT_EQ(fs_.Content("/other/b.htm"), "<img src=\"a.gif\" alt='b'>");
  // The session was opened on index 1, which this one-entry list does not have, so the typed text
  // must not be stored by index into a scan of another document.
  EXPECT_EQ(other.alt_list[0], "alt='b'");
  // The buffer keeps the document now shown, although the opened one was written.
  EXPECT_EQ(editor_.WholeText(), "<img src=\"a.gif\" alt='b'>");

  // Applied once: a second Apply has no session.
  EXPECT_FALSE(session_.Apply(QStringLiteral("alt='x'"), other, editor_, fs_));
}

TEST_F(AttributeSessionTest, ApplyOnTheSameScanKeepsTheTypedText) {
  ASSERT_TRUE(session_.Open(scan_, 1, editor_));
  ASSERT_TRUE(session_.Apply(QStringLiteral("alt='new'"), scan_, editor_, fs_));
  // When the scan is still that of the opened document, its entry and the buffer both follow the
  // write, so neither keeps the old attributes.
  EXPECT_EQ(scan_.alt_list[1], "alt='new'");
  EXPECT_EQ(editor_.WholeText(), fs_.Content(kPage));
}

TEST_F(AttributeSessionTest, CancelledSessionAppliesNothing) {
  ASSERT_TRUE(session_.Open(scan_, 1, editor_));
  session_.Close();
  EXPECT_FALSE(
      session_.Apply(QStringLiteral("alt='new'"), scan_, editor_, fs_));
  EXPECT_EQ(fs_.Content(kPage), kText);
}

TEST_F(AttributeSessionTest, EachOutcomeIsToldWhereItBelongs) {
  using Notice = AttributeSession::Notice;
  const struct {
    const char* what;
    int index;
    const char* typed;
    bool protect;
    ApplyStatus status;
    Notice notice;
  } cases[] = {
      {"written", 1, "alt='new'", false, ApplyStatus::kWritten, Notice::kNone},
      {"unchanged", 1, "alt='old'", false, ApplyStatus::kUnchanged,
       Notice::kAtButton},
      {"background", 0, "x", false, ApplyStatus::kBackground,
       Notice::kAtButton},
      {"read-only", 1, "alt='new'", true, ApplyStatus::kReadOnly,
       Notice::kMessageBox},
  };
  // Each case builds its own file system, buffer, scan and session, because a successful Apply
  // changes the first three and ends the last.
  for (const auto& c : cases) {
    fakes::FakeFileSystem fs;
    fs.AddFile(kPage, kText);
    if (c.protect) fs.Protect(kPage);
    scan::TextBuffer editor(fs);
    ASSERT_TRUE(editor.LoadFile(kPage));
    scan::ScanResult scan = ScanOfPage();
    // A reader that finds no size: none of these outcomes may depend on one.
    AttributeSession session(
        [](const std::string&) { return std::optional<PictureSize>(); });
    ASSERT_TRUE(session.Open(scan, c.index, editor)) << c.what;
    const auto applied =
        session.Apply(QString::fromLatin1(c.typed), scan, editor, fs);
    ASSERT_TRUE(applied) << c.what;
    EXPECT_EQ(applied->status, c.status) << c.what;
    EXPECT_EQ(applied->notice, c.notice) << c.what;
    // A message is present exactly when there is a notice to show it in.
    EXPECT_EQ(applied->message.isEmpty(), c.notice == Notice::kNone) << c.what;
    if (c.status != ApplyStatus::kWritten) {
      EXPECT_EQ(fs.Content(kPage), kText) << c.what;
    }
  }
}

}  // namespace
}  // namespace skeinly::tools
