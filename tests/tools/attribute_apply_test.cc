/*
 * Drives ApplyAttributesToFile over a fake file system. The fixture loads the page into the
 * editor's buffer first, so a test that calls AddFile again changes the file behind that buffer's
 * back. Each test then applies typed attributes to the tag naming a.gif and compares the returned
 * status with the file's content, its stamp or the buffer.
 */
#include "tools/attribute_apply.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::tools {
namespace {

const std::string kPath = "/site/page.htm";
const std::string kPage =
    "<P>one</P>\n<P><IMG SRC=\"a.gif\" ALT=\"old\"></P>\n";

class AttributeApplyTest : public testing::Test {
 protected:
  AttributeApplyTest() : editor_(fs_) {
    fs_.AddFile(kPath, kPage);
    EXPECT_TRUE(editor_.LoadFile(kPath));
  }

  ApplyResult Apply(const char* typed) {
    return ApplyAttributesToFile(editor_, kPath, "a.gif",
                                 QString::fromUtf8(typed), fs_);
  }
  // Compared before and after a call to tell a file left alone from one rewritten with the same
  // bytes, which content alone cannot show.
  platform::FileStamp StampNow() { return fs_.Stamp(kPath).value(); }

  // Must stay declared before editor_, whose constructor takes it.
  fakes::FakeFileSystem fs_;
  scan::TextBuffer editor_;
};

TEST_F(AttributeApplyTest, RewritesTheTagAndSaves) {
  // Attributes still holding "?" are left out of the written tag, so only ALT changes here.
  EXPECT_EQ(Apply("ALT=\"new\" HEIGHT=? WIDTH=?").status,
            ApplyStatus::kWritten);
  const std::string expected =
      "<P>one</P>\n<P><IMG SRC=\"a.gif\" ALT=\"new\"></P>\n";
  EXPECT_EQ(fs_.Content(kPath), expected);
  EXPECT_EQ(editor_.WholeText(), expected);
}

TEST_F(AttributeApplyTest, KeepsAnEditMadeOnDiskSinceTheScan) {
  fs_.AddFile(kPath, "<H1>added elsewhere</H1>\n" + kPage);
  // The fixture's buffer lacks the new heading, so saving from it would lose the heading. Both the
  // file and the buffer must end up with the heading and the new ALT.
  EXPECT_EQ(Apply("ALT=\"new\"").status, ApplyStatus::kWritten);
  const std::string expected =
      "<H1>added elsewhere</H1>\n<P>one</P>\n<P><IMG SRC=\"a.gif\" "
      "ALT=\"new\"></P>\n";
  EXPECT_EQ(fs_.Content(kPath), expected);
  EXPECT_EQ(editor_.WholeText(), expected);
}

TEST_F(AttributeApplyTest, WritesNothingWithoutAChange) {
  const std::string edited_elsewhere = "<P>the tag is gone</P>\n";
  fs_.AddFile(kPath, edited_elsewhere);
  const platform::FileStamp before = StampNow();
  EXPECT_EQ(Apply("ALT=\"new\"").status, ApplyStatus::kTagMissing);
  EXPECT_EQ(StampNow(), before);
  EXPECT_EQ(fs_.Content(kPath), edited_elsewhere);

  fs_.AddFile(kPath, kPage);
  const platform::FileStamp again = StampNow();
  // With the two unfilled sizes dropped, the typed text equals what the tag already has.
  EXPECT_EQ(Apply("ALT=\"old\" HEIGHT=? WIDTH=?").status,
            ApplyStatus::kUnchanged);
  EXPECT_EQ(StampNow(), again);
}

TEST_F(AttributeApplyTest, FailuresLeaveTheFileAsItWas) {
  fs_.FailWrites(true);
  EXPECT_EQ(Apply("ALT=\"new\"").status, ApplyStatus::kWriteFailed);
  EXPECT_EQ(fs_.Content(kPath), kPage);
  // Switched off so that the next refusal can come only from the protection.
  fs_.FailWrites(false);

  fs_.Protect(kPath);
  const platform::FileStamp before = StampNow();
  EXPECT_EQ(Apply("ALT=\"new\"").status, ApplyStatus::kReadOnly);
  EXPECT_EQ(StampNow(), before);
  EXPECT_EQ(fs_.Content(kPath), kPage);

  // This buffer never loaded the missing file: a failed read must neither replace its text nor
  // create the file.
  scan::TextBuffer other(fs_);
  other.SetText("kept");
  EXPECT_EQ(ApplyAttributesToFile(other, "/site/gone.htm", "a.gif",
                                  QStringLiteral("ALT=\"x\""), fs_)
                .status,
            ApplyStatus::kUnreadable);
  EXPECT_EQ(other.WholeText(), "kept");
  EXPECT_FALSE(fs_.HasFile("/site/gone.htm"));
}

TEST_F(AttributeApplyTest, KeepsTheDocumentsLineBreaks) {
  // A text box hands every line break over as "\n".
  const std::string crlf =
      "<P>\r\n<IMG SRC=\"a.gif\" ALT=\"x\"\r\n HEIGHT=1>\r\n";
  fs_.AddFile(kPath, crlf);
  // The typed "\n" counts as equal to the tag's "\r\n"; a plain comparison would see a change.
  EXPECT_EQ(Apply("ALT=\"x\"\n HEIGHT=1").status, ApplyStatus::kUnchanged);
  EXPECT_EQ(Apply("ALT=\"y\"\n HEIGHT=1\n").status, ApplyStatus::kWritten);
  EXPECT_EQ(fs_.Content(kPath),
            "<P>\r\n<IMG SRC=\"a.gif\" ALT=\"y\"\r\n HEIGHT=1\r\n>\r\n");

  fs_.AddFile(kPath, "<IMG SRC=\"a.gif\">\n");
  // The reverse case: a typed "\r\n" becomes the "\n" this document uses.
  EXPECT_EQ(Apply("ALT=\"z\"\r\n").status, ApplyStatus::kWritten);
  EXPECT_EQ(fs_.Content(kPath), "<IMG SRC=\"a.gif\" ALT=\"z\"\n>\n");
}

TEST_F(AttributeApplyTest, WritesTypedTextInTheDocumentsEncoding) {
  fs_.AddFile(kPath, "caf\xE9 <IMG SRC=\"a.gif\">");
  // The typed text is UTF-8. Its é becomes the single byte E9, while U+0101 has no place in
  // Windows-1252 and is written as the reference &#257; (0x101 is 257).
  const ApplyResult result = Apply("ALT=\"\xC3\xA9t\xC3\xA9 \xC4\x81\"");
  EXPECT_EQ(result.status, ApplyStatus::kWritten);
  EXPECT_EQ(result.encoding, DocumentEncoding::kWindows1252);
  EXPECT_EQ(fs_.Content(kPath),
            "caf\xE9 <IMG SRC=\"a.gif\" ALT=\"\xE9t\xE9 &#257;\">");
}

}  // namespace
}  // namespace skeinly::tools
