#include "scan/attribute_capture.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "scan/html_references.h"

namespace skeinly::scan {
namespace {

// The attribute text of the first image of `html`; nullopt when the
// document lists no image.
std::optional<std::string> Capture(std::string_view html) {
  HtmlReadout readout;
  ReadHtml(html, readout);
  for (const HtmlReference& r : readout.references) {
    if (IsImageKind(r.kind)) return CaptureAttributes(html, r);
  }
  return std::nullopt;
}

TEST(AttributeCaptureTest, KeepsEveryAttributeAndAddsOnlyMissingDefaults) {
  struct Case {
    const char* html;
    std::optional<std::string> attributes;
  } cases[] = {
      {R"(<IMG SRC="a.gif">)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" ALT="Logo" HEIGHT=40 WIDTH=120>)",
       R"(ALT="Logo" HEIGHT=40 WIDTH=120)"},
      {R"(<IMG SRC="a.gif" ALT="Logo">)", R"(ALT="Logo" HEIGHT=? WIDTH=?)"},
      {R"(<img src="a.gif" width=120 alt="Logo" height=40>)",
       R"(width=120 alt="Logo" height=40)"},
      // Attributes before the reference are the tag's too.
      {R"(<img alt="x" src=a.png width=3>)", R"(alt="x" width=3 HEIGHT=?)"},
      {"<img\n  alt='x'\n  src=\"a.png\"\n>", "alt='x' HEIGHT=? WIDTH=?"},
      // Other attributes in the document's own spelling.
      {R"(<IMG SRC="a.gif"   BORDER=0 class='x'  >)",
       R"(ALT="" BORDER=0 class='x' HEIGHT=? WIDTH=?)"},
      // A keyword inside the reference or inside a value is not an attribute.
      {R"(<IMG SRC="images/SALT.GIF">)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" TITLE="ALT HEIGHT WIDTH">)",
       R"(ALT="" TITLE="ALT HEIGHT WIDTH" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" DATA-ALT=1 ALTITUDE=2>)",
       R"(ALT="" DATA-ALT=1 ALTITUDE=2 HEIGHT=? WIDTH=?)"},
      // "=" before a name belongs to that name: "=alt" is not ALT.
      {R"(<IMG SRC="a.gif" = ALT=x>)", R"(= ALT=x HEIGHT=? WIDTH=?)"},
      {R"(<img src="a.gif" =alt="logo">)",
       R"(ALT="" =alt="logo" HEIGHT=? WIDTH=?)"},
      // A ">" inside a quoted value does not end the tag.
      {R"(<IMG SRC="a.gif" ALT="a > b" WIDTH=3>rest)",
       R"(ALT="a > b" WIDTH=3 HEIGHT=?)"},
      // A self-closing tag's "/" belongs to the tag's end; after a bare
      // value it belongs to the value.
      {R"(<IMG SRC="a.gif" />)", R"(ALT="" HEIGHT=? WIDTH=?)"},
      {R"(<IMG SRC="a.gif" ALT="x" HEIGHT=1 WIDTH="2"/>)",
       R"(ALT="x" HEIGHT=1 WIDTH="2")"},
      {R"(<IMG SRC="a.gif" ALT="x" HEIGHT=1 WIDTH=2/>)",
       R"(ALT="x" HEIGHT=1 WIDTH=2/)"},
      // A tag the document ends inside is no image at all.
      {R"(<IMG SRC="a.gif" ALT="x")", std::nullopt},
      {R"(<IMG SRC="a.gif" ALT="never closed>)", std::nullopt},
      // The capture stops at this tag, whatever later tags hold.
      {R"(<IMG SRC="a.gif"><IMG SRC="b.gif" ALT="b" HEIGHT=1 WIDTH=2>)",
       R"(ALT="" HEIGHT=? WIDTH=?)"},
      // A background's tag gives its other attributes.
      {R"(<BODY BGCOLOR=white BACKGROUND="b.png">)",
       R"(ALT="" BGCOLOR=white HEIGHT=? WIDTH=?)"},
      // A picture named in a style element has no tag of its own.
      {R"(<style>p { background: url(p.png) }</style><img src=x.png>)",
       R"(ALT="" HEIGHT=? WIDTH=?)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Capture(c.html), c.attributes) << c.html;
  }
}

TEST(AttributeCaptureTest, TagPartsCoverTheTagExactly) {
  const std::string html =
      "<P>x</P>\r\n<img alt=\"a > b\" SRC='a.gif' width=2 />\r\n<IMG SRC=b>";
  HtmlReadout readout;
  ReadHtml(html, readout);
  ASSERT_EQ(readout.references.size(), 2u);
  const std::optional<ImageTag> tag = ReadImageTag(html, readout.references[0]);
  ASSERT_TRUE(tag);
  auto part = [&](std::size_t b, std::size_t e) {
    return html.substr(b, e - b);
  };
  EXPECT_EQ(part(tag->tag_begin, tag->tag_end),
            "<img alt=\"a > b\" SRC='a.gif' width=2 />");
  EXPECT_EQ(part(tag->tag_begin, tag->name_end), "<img");
  EXPECT_EQ(part(tag->reference_begin, tag->reference_end), "SRC='a.gif'");
  EXPECT_EQ(part(tag->reference_end, tag->attributes_end), " width=2 ");
  EXPECT_TRUE(tag->self_closing);
  ASSERT_EQ(tag->others.size(), 2u);
  EXPECT_EQ(tag->others[0].name, "alt");
  EXPECT_EQ(tag->others[1].name, "width");
}

// Tags read one after the other into the same room come out as each read
// alone: nothing of a longer or quoted tag stays for a shorter, bare one.
TEST(AttributeCaptureTest, ReusedRoomReadsEachTagAsAlone) {
  const std::string html =
      "<img alt='a' src=\"a.gif\" width=1 height=2 class=c>"
      "<IMG SRC=b.gif>"
      "<style>i { background: url(c.gif) }</style>"
      "<img src='d.gif' alt=\"\">";
  HtmlReadout readout;
  ReadHtml(html, readout);
  ASSERT_EQ(readout.references.size(), 4u);
  HtmlToken token;
  ImageTag reused;
  for (const HtmlReference& r : readout.references) {
    const std::optional<ImageTag> alone = ReadImageTag(html, r);
    ASSERT_EQ(ReadImageTag(html, r, token, reused), alone.has_value())
        << r.Text(html);
    if (!alone) continue;
    EXPECT_EQ(reused.tag_begin, alone->tag_begin);
    EXPECT_EQ(reused.name_end, alone->name_end);
    EXPECT_EQ(reused.reference_begin, alone->reference_begin);
    EXPECT_EQ(reused.reference_end, alone->reference_end);
    EXPECT_EQ(reused.attributes_end, alone->attributes_end);
    EXPECT_EQ(reused.tag_end, alone->tag_end);
    EXPECT_EQ(reused.reference_quote, alone->reference_quote);
    ASSERT_EQ(reused.others.size(), alone->others.size()) << r.Text(html);
    for (std::size_t i = 0; i < alone->others.size(); ++i) {
      EXPECT_EQ(reused.others[i].name, alone->others[i].name);
      EXPECT_EQ(reused.others[i].begin, alone->others[i].begin);
    }
  }
}

}  // namespace
}  // namespace skeinly::scan
