#include "tools/image_attributes.h"

#include <gtest/gtest.h>

#include "tools/document_encoding.h"

namespace skeinly::tools {
namespace {

constexpr PictureSize kLogo{40, 120};  // 120 wide, 40 high

TEST(SnapAttributesTest, SetsHeightAndWidthKeepingTheRest) {
  const struct {
    const char* text;
    const char* snapped;
  } cases[] = {
      {R"(ALT="Logo" HEIGHT=? WIDTH=?)", R"(ALT="Logo" HEIGHT=40 WIDTH=120)"},
      {R"(ALT="Logo")", R"(ALT="Logo" HEIGHT=40 WIDTH=120)"},
      {R"(ALT="Logo" HEIGHT=10 WIDTH=20 BORDER=0)",
       R"(ALT="Logo" HEIGHT=40 WIDTH=120 BORDER=0)"},
      {R"(ALT="Logo" height=10)", R"(ALT="Logo" height=40 WIDTH=120)"},
      {R"(width='7' ALT="x" Height="9")", R"(width='120' ALT="x" Height="40")"},
      // Names inside quoted values and longer names are not the attributes.
      {R"(ALT="HEIGHT=5 WIDTH=6" data-height=3)",
       R"(ALT="HEIGHT=5 WIDTH=6" data-height=3 HEIGHT=40 WIDTH=120)"},
      {R"(ALT="a" HEIGHT WIDTH = 5)", R"(ALT="a" HEIGHT=40 WIDTH = 120)"},
      {"ALT=\"a\"\n", "ALT=\"a\" HEIGHT=40 WIDTH=120\n"},
      {"", "HEIGHT=40 WIDTH=120"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SnapAttributes(c.text, kLogo), c.snapped) << c.text;
  }
}

// What the snap adds is written as the tag writes its own attributes; what
// the tag wrote itself keeps its spelling.
TEST(SnapAttributesTest, AddedAttributesFollowTheTagsStyle) {
  const struct {
    const char* document;
    const char* text;
    const char* snapped;
  } cases[] = {
      // The tag naming the reference counts, not the first image tag.
      {R"(<IMG SRC="b.gif"><img src="a.gif" alt="Logo">)",
       R"(alt="Logo" HEIGHT=? WIDTH=?)",
       R"(alt="Logo" height="40" width="120")"},
      {R"(<IMG SRC="a.gif" ALT='Logo'>)", R"(ALT='Logo')",
       R"(ALT='Logo' HEIGHT='40' WIDTH='120')"},
      // Bare values: the capture's own ALT="" is not the tag's.
      {R"(<img src="a.gif" border=0>)", R"(ALT="" border=0 HEIGHT=? WIDTH=?)",
       R"(ALT="" border=0 height=40 width=120)"},
      // The first quoted value sets the quote, the tag's own HEIGHT aside.
      {R"(<img src="a.gif" height=10 border=0 alt="x">)",
       R"(height=10 border=0 alt="x" WIDTH=?)",
       R"(height=40 border=0 alt="x" width="120")"},
      // No other value: quoted as the reference is.
      {R"(<img src="a.gif"/>)", R"(ALT="" HEIGHT=? WIDTH=?)",
       R"(ALT="" height="40" width="120")"},
      {R"(<Img src="a.gif" alt="x">)", R"(alt="x")",
       R"(alt="x" HEIGHT="40" WIDTH="120")"},
      // No tag names it (the page's background): capitals, bare.
      {R"(<body background="a.gif">)", R"(ALT="" HEIGHT=? WIDTH=?)",
       R"(ALT="" HEIGHT=40 WIDTH=120)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SnapAttributes(c.text, kLogo, ImageTagStyle(c.document, "a.gif")),
              c.snapped)
        << c.document;
  }
  // A bare reference whose last byte is a quote is still bare.
  EXPECT_EQ(ImageTagStyle("<img src=pic'>", "pic'").quote, '\0');
}

TEST(TagAttributesTest, DropsPlaceholdersAndEndSpaces) {
  const struct {
    const char* text;
    const char* tag;
  } cases[] = {
      {R"(ALT="" HEIGHT=? WIDTH=?)", R"(ALT="")"},
      {R"(ALT="Logo" HEIGHT=? WIDTH=120)", R"(ALT="Logo"  WIDTH=120)"},
      {R"(  ALT="a"   )", R"(ALT="a")"},
      {"ALT=\"a\"\n", "ALT=\"a\"\n"},
      {R"(HEIGHT=? ALT="b" HEIGHT=?)", R"(ALT="b" HEIGHT=?)"},
      {R"(ALT="HEIGHT=?")", R"(ALT="HEIGHT=?")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TagAttributes(c.text), c.tag) << c.text;
  }
}

TEST(RewriteImageTagTest, ReplacesOnlyTheTag) {
  const struct {
    const char* document;
    const char* reference;
    const char* attributes;
    const char* rewritten;
  } cases[] = {
      {R"(<P><IMG SRC="images/a.gif"></P>)", "images/a.gif",
       R"(ALT="" HEIGHT=? WIDTH=?)",
       R"(<P><IMG SRC="images/a.gif" ALT=""></P>)"},
      {R"(x<IMG SRC="a.gif" ALT="old">y)", "a.gif",
       R"(ALT="Logo" HEIGHT=? WIDTH=120)",
       R"(x<IMG SRC="a.gif" ALT="Logo"  WIDTH=120>y)"},
      // The document's own spelling of the tag start stays.
      {R"(<img src="a.gif" alt="x">)", "a.gif", R"(alt="y" HEIGHT=1 WIDTH=2)",
       R"(<img src="a.gif" alt="y" HEIGHT=1 WIDTH=2>)"},
      // A ">" inside a quoted value does not end the tag.
      {R"(<IMG SRC="a.gif" ALT="a > b" BORDER=0>z)", "a.gif", R"(ALT="c")",
       R"(<IMG SRC="a.gif" ALT="c">z)"},
      // A self-closing tag keeps its "/".
      {R"(<IMG SRC="a.gif" ALT="x" />)", "a.gif", R"(ALT="y" HEIGHT=? WIDTH=?)",
       R"(<IMG SRC="a.gif" ALT="y" />)"},
      {R"(<IMG SRC="a.gif"/>)", "a.gif", R"(ALT="" HEIGHT=? WIDTH=?)",
       R"(<IMG SRC="a.gif" ALT="" />)"},
      // The reference matches exactly: A.GIF is another image.
      {R"(<IMG SRC="A.GIF" ALT="1"><IMG SRC="a.gif" ALT="2">)", "a.gif",
       R"(ALT="3")", R"(<IMG SRC="A.GIF" ALT="1"><IMG SRC="a.gif" ALT="3">)"},
      {R"(<IMG SRC="a.gif.png"><IMG SRC="a.gif">)", "a.gif", R"(ALT="3")",
       R"(<IMG SRC="a.gif.png"><IMG SRC="a.gif" ALT="3">)"},
      {"<IMG SRC=\"a.gif\"\n  ALT=\"x\">", "a.gif", "ALT=\"x\"\n",
       "<IMG SRC=\"a.gif\" ALT=\"x\"\n>"},
      // Any form of the tag: attributes before the reference are rewritten
      // where they stand, the reference keeps its own spelling.
      {R"(<img alt="x" src=a.gif>)", "a.gif", R"(alt="y" HEIGHT=1 WIDTH=2)",
       R"(<img alt="y" HEIGHT=1 WIDTH=2 src=a.gif>)"},
      {"<img\n class=c\n SRC='a.gif' alt=x />", "a.gif", "class=c alt=y",
       "<img class=c alt=y SRC='a.gif' />"},
      {R"(<IMG SRC="a.gif" = ALT=x>)", "a.gif", R"(ALT=y)",
       R"(<IMG SRC="a.gif" ALT=y>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    std::string document = c.document;
    const auto edit = RewriteImageTag(document, c.reference, c.attributes);
    ASSERT_TRUE(edit.has_value());
    document.replace(edit->start, edit->end - edit->start, edit->text);
    EXPECT_EQ(document, c.rewritten);
  }
}

TEST(RewriteImageTagTest, NothingWithoutTheTag) {
  // The background image stands in no image tag; a tag without its end.
  EXPECT_FALSE(
      RewriteImageTag(R"(<BODY BACKGROUND="bg.gif">)", "bg.gif", R"(ALT="")"));
  EXPECT_FALSE(
      RewriteImageTag(R"(<IMG SRC="a.gif" ALT="x)", "a.gif", "ALT=\"\""));
  // Nor in a comment or a script.
  EXPECT_FALSE(
      RewriteImageTag(R"(<!-- <IMG SRC="a.gif"> -->)", "a.gif", "ALT=\"\""));
  EXPECT_FALSE(RewriteImageTag(R"(<script>'<img src="a.gif">'</script>)",
                               "a.gif", "ALT=\"\""));
}

TEST(DocumentEncodingTest, TypedTextInTheDocumentsEncoding) {
  EXPECT_EQ(DetectEncoding("plain <b>ascii</b>"), DocumentEncoding::kUtf8);
  EXPECT_EQ(DetectEncoding("caf\xC3\xA9"), DocumentEncoding::kUtf8);
  EXPECT_EQ(DetectEncoding("caf\xE9"), DocumentEncoding::kWindows1252);
  EXPECT_EQ(DetectEncoding("\xC0\xAF"),
            DocumentEncoding::kWindows1252);  // overlong
  EXPECT_EQ(DetectEncoding("\xED\xA0\x80"), DocumentEncoding::kWindows1252);
  EXPECT_EQ(DetectEncoding("\xE2\x82"), DocumentEncoding::kWindows1252);
  // Past long ASCII runs, at every offset within a word.
  for (std::size_t run = 5; run < 21; ++run) {
    const std::string ascii(run, 'a');
    EXPECT_EQ(DetectEncoding(ascii + "\xE2\x82\xAC" + ascii),
              DocumentEncoding::kUtf8);
    EXPECT_EQ(DetectEncoding(ascii + "\xE9" + ascii),
              DocumentEncoding::kWindows1252);
  }

  const QString typed =
      QString::fromUtf8("ALT=\"Caf\xC3\xA9 \xE2\x82\xAC \xC4\x81\"");
  EXPECT_EQ(EncodeDocumentText(typed, DocumentEncoding::kUtf8),
            "ALT=\"Caf\xC3\xA9 \xE2\x82\xAC \xC4\x81\"");
  EXPECT_EQ(EncodeDocumentText(typed, DocumentEncoding::kWindows1252),
            "ALT=\"Caf\xE9 \x80 &#257;\"");
  // Every windows-1252 byte survives decoding and encoding again.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const QString decoded =
      DecodeDocumentText(all, DocumentEncoding::kWindows1252);
  EXPECT_EQ(decoded.at(0x80 - 1), QChar(0x20AC));
  EXPECT_EQ(EncodeDocumentText(decoded, DocumentEncoding::kWindows1252), all);
}

// A path goes through Qt and comes back as the same bytes, whatever system
// wrote its names; valid UTF-8 reads as its own characters.
TEST(DocumentEncodingTest, PathsKeepTheirBytesThroughQt) {
  for (const char* bytes : {"/site/caf\xC3\xA9.htm", "/site/\xE9t\xE9.gif",
                            "\xFF\xFE\x80", "/\xF0\x9F\x98\x80/\xC3",
                            "/a\xED\xA0\x80"
                            "b",
                            ""}) {
    EXPECT_EQ(PathBytes(PathString(bytes)), bytes) << bytes;
  }
  EXPECT_EQ(PathString("/caf\xC3\xA9/\xF0\x9F\x98\x80"),
            QString::fromUtf8("/caf\xC3\xA9/\xF0\x9F\x98\x80"));
  EXPECT_EQ(PathBytes(QString::fromUtf8("/caf\xC3\xA9")), "/caf\xC3\xA9");
}

TEST(AttributesCaptionTest, WidthFirstAndZeroWhenUnknown) {
  EXPECT_EQ(AttributesCaption(kLogo),
            QStringLiteral("  Image Attributes (120 x 40)"));
  EXPECT_EQ(AttributesCaption(std::nullopt),
            QStringLiteral("  Image Attributes (0 x 0)"));
}

}  // namespace
}  // namespace skeinly::tools
