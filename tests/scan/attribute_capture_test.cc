#include "scan/attribute_capture.h"

#include <string>

#include <gtest/gtest.h>

#include "scan/document_scan.h"
#include "scan/text_buffer.h"

namespace skeinly::scan {
namespace {

// The attribute text of the first image tag of `html`.
std::string Capture(std::string_view html) {
  std::size_t match = FindIgnoringCase(html, kImageTarget);
  EXPECT_NE(match, std::string_view::npos) << html;
  return CaptureAttributes(html, match + kImageTarget.size());
}

TEST(AttributeCaptureTest, KeepsEveryAttributeAndAddsOnlyMissingDefaults) {
  struct Case {
    const char* html;
    const char* attributes;
  } cases[] = {
      {R"(<IMG SRC="a.gif">)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" ALT="Logo" HEIGHT=40 WIDTH=120>)",
       R"(ALT="Logo" HEIGHT=40 WIDTH=120)"},
      {R"(<IMG SRC="a.gif" ALT="Logo">)", R"(ALT="Logo" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" HEIGHT=40 WIDTH=120>)",
       R"(ALT="" HEIGHT=40 WIDTH=120)"},
      {R"(<img src="a.gif" width=120 alt="Logo" height=40>)",
       R"(width=120 alt="Logo" height=40)"},
      // Attributes other than the three, in the document's own spelling.
      {R"(<IMG SRC="a.gif"   BORDER=0 class='x'  >)",
       R"(ALT="" BORDER=0 class='x' HEIGHT=? WIDTH=?)"},
      // A keyword inside the reference or inside a value is not an attribute.
      {R"(<IMG SRC="images/SALT.GIF">)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" TITLE="ALT HEIGHT WIDTH">)",
       R"(ALT="" TITLE="ALT HEIGHT WIDTH" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" DATA-ALT=1 ALTITUDE=2>)",
       R"(ALT="" DATA-ALT=1 ALTITUDE=2 HEIGHT=? WIDTH=?)"},
      // A ">" inside a quoted value does not end the tag.
      {R"(<IMG SRC="a.gif" ALT="a > b" WIDTH=3>rest)",
       R"(ALT="a > b" WIDTH=3 HEIGHT=?)"},
      {R"(<IMG SRC="a.gif" ALT = 'x>y'>)", R"(ALT = 'x>y' HEIGHT=? WIDTH=?)"},
      // A self-closing tag's "/" belongs to the tag's end.
      {R"(<IMG SRC="a.gif" />)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" ALT="x" HEIGHT=1 WIDTH=2/>)",
       R"(ALT="x" HEIGHT=1 WIDTH=2)"},
      // Attributes written over several lines keep their line breaks.
      {"<IMG SRC=\"a.gif\"\n  ALT=\"x\"\n  WIDTH=2\n>",
       "ALT=\"x\"\n  WIDTH=2 HEIGHT=?"},
      // No end of tag, or no closing quote: the defaults.
      {R"(<IMG SRC="a.gif" ALT="x")", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" ALT="never closed>)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      // A tag left open up to the next image tag has no end of its own.
      {R"(<IMG SRC="a.gif" ALT="x" <img src="b.gif" ALT="b">)",
       R"(ALT="" HEIGHT=? WIDTH=?)"},
      // The capture stops at this tag, whatever later tags hold.
      {R"(<IMG SRC="a.gif"><IMG SRC="b.gif" ALT="b" HEIGHT=1 WIDTH=2>)",
       R"(ALT="" HEIGHT=? WIDTH=?)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Capture(c.html), c.attributes) << c.html;
  }
}

TEST(AttributeCaptureTest, RangeRewriteChangesOnlyTheAttributes) {
  const std::string html =
      "<P>x</P>\r\n<IMG SRC=\"a.gif\" ALT=\"a > b\" />\r\n<IMG SRC=\"b.gif\">";
  std::size_t match = html.find(kImageTarget) + kImageTarget.size();
  std::optional<AttributeRange> range = FindAttributeRange(html, match);
  ASSERT_TRUE(range);
  EXPECT_EQ(html.substr(range->begin, range->end - range->begin),
            " ALT=\"a > b\" ");
  EXPECT_EQ(html[range->tag_end], '>');
  EXPECT_EQ(html[range->end], '/');

  std::string rewritten = html;
  rewritten.replace(range->begin, range->end - range->begin,
                    " ALT=\"c\" HEIGHT=1 WIDTH=2 ");
  EXPECT_EQ(rewritten,
            "<P>x</P>\r\n<IMG SRC=\"a.gif\" ALT=\"c\" HEIGHT=1 WIDTH=2 />\r\n"
            "<IMG SRC=\"b.gif\">");

  EXPECT_FALSE(FindAttributeRange("<IMG SRC=\"a.gif\" ALT=x", 10));
  // Its rewrite would swallow the next tag.
  EXPECT_FALSE(
      FindAttributeRange("<IMG SRC=\"a.gif\" ALT=x <IMG SRC=\"b.gif\">", 10));
  EXPECT_FALSE(FindAttributeRange("<IMG SRC=\"", 10));
  EXPECT_FALSE(FindAttributeRange("short", 99));
}

TEST(AttributeCaptureTest, FindTagEndSkipsQuotedValuesOnly) {
  struct Case {
    const char* text;
    std::optional<std::size_t> end;
  } cases[] = {
      {R"( ALT="a>b">)", 10},
      {R"( ALT='a>b'>)", 10},
      {R"( ALT=a>b>)", 6},        // unquoted value ends at ">"
      {R"( ALT=don't>)", 10},     // an apostrophe inside a word is no quote
      {R"( TITLE="x" 'y>)", 13},  // a quote not after "=" opens nothing
      {R"( ALT="open>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindTagEnd(c.text, 0), c.end) << c.text;
  }
  EXPECT_EQ(FindTagEnd("ab>", 5), std::nullopt);
}

}  // namespace
}  // namespace skeinly::scan
