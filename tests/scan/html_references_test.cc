/*
 * Feeds short HTML texts to the scanner and checks which references, anchors and base address come
 * out. Most tables go through one helper that runs ReadHtml and flattens the readout into
 * "kind:text" strings, so a row can state kind, text, order and number in one list. The functions
 * that split srcset values, refresh contents, attribute texts and character references are also
 * called directly, because their edge cases are easier to state without a document around them. In
 * the rows, a file name such as "no.html" marks text that must not be reported and "yes.html" text
 * that must be.
 */
#include "scan/html_references.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scan/char_refs.h"
#include "scan/html_tokenizer.h"

namespace skeinly::scan {
namespace {

// The references of `html` as "kind:text", in document order.
std::vector<std::string> References(std::string_view html) {
  // A new readout for each call keeps one row's references out of the next row's result.
  HtmlReadout readout;
  ReadHtml(html, readout);
  std::vector<std::string> out;
  for (const HtmlReference& r : readout.references) {
    // Text takes the document again, so it must be given the same html that ReadHtml read. Copying
    // the piece into a string lets the result outlive html. An empty address still gives an entry:
    // `<a href>` yields "link:", while a tag without the attribute yields nothing at all.
    out.push_back(std::string(HtmlReferenceKindName(r.kind)) + ":" +
                  std::string(r.Text(html)));
  }
  return out;
}

using Refs = std::vector<std::string>;

// The rows fix where a tag and its values end. Blanks, tabs and line breaks around "=" are
// skipped, but a blank inside quotes stays, so "a b.html" is one address. A ">" or a whole tag
// inside quotes does not end the outer tag. A "/" after the tag name, or a closing quote directly
// before the next name, separates attributes as a blank does.
TEST(HtmlReferencesTest, AttributesInEveryFormAndLetterCase) {
  struct Case {
    const char* html;
    Refs refs;
  } cases[] = {
      {R"~(<A HREF="a.html">)~", {"link:a.html"}},
      {R"~(<a class="nav" href="a.html">)~", {"link:a.html"}},
      {R"~(<a href='a.html'>)~", {"link:a.html"}},
      {R"~(<a href=a.html>)~", {"link:a.html"}},
      {"<a\n\thref\n=\n\"a.html\">", {"link:a.html"}},
      {R"~(<a  href = "a b.html" >)~", {"link:a b.html"}},
      {R"~(<a href=a.html/>)~",
       {"link:a.html/"}},  // an unquoted value takes "/"
      {R"~(<a href="a.html"/>)~", {"link:a.html"}},
      {R"~(<a href="">)~", {"link:"}},
      {R"~(<a href>)~", {"link:"}},
      {R"~(<a href="1.html" HREF="2.html">)~", {"link:1.html"}},  // first wins
      {R"~(<a title="x>y" href="a.html">)~", {"link:a.html"}},
      {R"~(<a title='<a href="no.html">' href=a.html>)~", {"link:a.html"}},
      {R"~(<a name=x>)~", {}},
      // "=" before a name starts a name of its own.
      {R"~(<img src="a.gif" =href="no.html">)~", {"image:a.gif"}},
      {R"~(<a/href="a.html">)~", {"link:a.html"}},
      {R"~(<a href="a.html"title="t">)~", {"link:a.html"}},
      // A tag the document ends inside is none.
      {R"~(<a href="a.html")~", {}},
      {R"~(<a href="a.html)~", {}},
      {"<a href=", {}},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the remaining rows run after a failure, and the printed html tells which row
    // failed.
    EXPECT_EQ(References(c.html), c.refs) << c.html;
  }
}

// Each kind of skipped text has its own end. `<!-->` and `<!--->` are already complete comments,
// and "--!>" closes one too. "<?" and "</ " run to the first ">" whatever quotes they hold, while
// a real end tag is read with its attributes, so the ">" in its quoted title does not end it.
// `</SCRIPTX>` does not close a script, since the name must match whole. Nothing closes plaintext.
// A style element's text is read as CSS, so a tag in it gives nothing.
TEST(HtmlReferencesTest, CommentsRawTextAndEndTagsHoldNoReference) {
  struct Case {
    const char* html;
    Refs refs;
  } cases[] = {
      {R"~(<!-- <a href="no.html"> --><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<!--><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<!---><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<!-- x --!><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<!-- a -- b ---><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<!-- never closed <a href="no.html">)~", {}},
      {R"~(<?php echo '<a href=no.html' ?><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(</ x href="no.html"><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<!DOCTYPE html><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<![CDATA[ x ]]><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(</a href="no.html">)~", {}},
      {R"~(</a title=">" href="no.html"><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<script>var a = '<a href="no.html">';</script><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<SCRIPT>x</SCRIPTX><a href="no.html"></script ><a href="yes.html">)~",
       {"link:yes.html"}},
      // A script's "<!--" ... "<script>" part is not ended by "</script>".
      {R"~(<script><!-- <script></script><a href="no.html"> --></script><a href=yes.html>)~",
       {"link:yes.html"}},
      {R"~(<script><!-- x --></script><a href=yes.html>)~", {"link:yes.html"}},
      {R"~(<script src="s.js"></script>)~", {"script:s.js"}},
      {R"~(<title><a href="no.html"></title><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<textarea><a href="no.html"></TEXTAREA><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<xmp><a href="no.html"></xmp><noembed><a href="no.html"></noembed>)~",
       {}},
      {R"~(<noframes><a href="no.html"></noframes><a href=yes.html>)~",
       {"link:yes.html"}},
      {R"~(<iframe src="f.html"><a href="no.html"></iframe>)~",
       {"frame:f.html"}},
      {R"~(<plaintext><a href="no.html"></plaintext><a href="no.html">)~", {}},
      {R"~(<style>a { color: red }</style><a href=yes.html>)~",
       {"link:yes.html"}},
      {R"~(<style><a href="no.html"></style>)~", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(References(c.html), c.refs) << c.html;
  }
}

// A tag the author marks gives no reference: with the attribute
// data-skeinly-ignore, or as the next start tag after the comment
// "<!-- skeinly-ignore -->".
TEST(HtmlReferencesTest, MarkedTagsGiveNoReference) {
  // The attribute counts by its whole name, in either case and even with an empty value, so
  // data-skeinly-ignored marks nothing. The comment's mark outlives end tags, text, other comments
  // and "<?" markup, and is even honoured inside a "<?" section. The next start tag uses it up
  // even if that tag has no reference: in the row with `<br>`, the mark is spent there and the
  // link after it is reported.
  struct Case {
    const char* html;
    Refs refs;
  } cases[] = {
      {R"~(<a data-skeinly-ignore href="no.html"><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<IMG SRC="no.gif" DATA-SKEINLY-IGNORE="">)~", {}},
      {R"~(<div data-skeinly-ignore style="background: url(no.png)"><img src=yes.gif>)~",
       {"image:yes.gif"}},
      {R"~(<!-- skeinly-ignore --><a href="no.html"><a href="yes.html">)~",
       {"link:yes.html"}},
      // Blanks and text between count for nothing; an end tag between
      // leaves the mark for the next start tag.
      {"<!--skeinly-ignore-->\n text </p>\n<img src=no.gif><img src=yes.gif>",
       {"image:yes.gif"}},
      {"<!--\tskeinly-ignore\n--><link rel=stylesheet href=no.css>", {}},
      // Only the tag: what its element holds is read.
      {R"~(<!-- skeinly-ignore --><p><a href="yes.html">)~", {"link:yes.html"}},
      // A style element's text belongs to its tag.
      {R"~(<style data-skeinly-ignore>@import "no.css";</style><style>@import "yes.css";</style>)~",
       {"style url:yes.css"}},
      // Other comments, and the words inside a longer comment, mark nothing.
      {R"~(<!-- skeinly-ignore this --><a href="yes.html">)~",
       {"link:yes.html"}},
      {R"~(<!-- x --><a href="yes.html">)~", {"link:yes.html"}},
      {R"~(<a data-skeinly-ignored href="yes.html">)~", {"link:yes.html"}},
      // Inside a script the comment is text.
      {R"~(<script>"<!-- skeinly-ignore -->"</script><a href="yes.html">)~",
       {"link:yes.html"}},
      // The mark is used once.
      {R"~(<!-- skeinly-ignore --><img src=no.gif><img src=yes.gif>)~",
       {"image:yes.gif"}},
      // Whatever other markup shares the text before the tag with it.
      {"<!DOCTYPE html><!-- skeinly-ignore --><a href=no.html><a "
       "href=yes.html>",
       {"link:yes.html"}},
      {"</p>1 < 2 <!-- x --> <!-- skeinly-ignore --> <? y ><a href=no.html>",
       {}},
      {"<?x <!-- skeinly-ignore -->\n<a href=no.html><a href=yes.html>",
       {"link:yes.html"}},
      {"<!-- skeinly-ignore --><br></br><!-- z --><a href=yes.html>",
       {"link:yes.html"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(References(c.html), c.refs) << c.html;
  }
  // The anchors of a marked tag still count: a fragment may name them.
  HtmlReadout readout;
  // The third argument asks for the anchors; the helper above leaves it at its default.
  ReadHtml(R"~(<a data-skeinly-ignore id="top" name="first" href="x.html">)~",
           readout, /*want_anchors=*/true);
  EXPECT_TRUE(readout.references.empty());
  EXPECT_EQ(readout.anchors, (std::vector<std::string>{"top", "first"}));
}

// One attribute can mean different things depending on its surroundings. The words of rel are
// matched singly and without regard to case, and a link with neither a style sheet nor an icon
// word is "related". A source's src is ignored inside picture but is media again once `</picture>`
// has passed, so the reader has to keep track of that element. An input's src counts only with
// type image. In CSS, an unquoted url holding a quote, an inner blank or an open parenthesis is
// dropped, whereas an escaped ")" is kept with its backslash.
TEST(HtmlReferencesTest, EveryElementKind) {
  struct Case {
    const char* html;
    Refs refs;
  } cases[] = {
      {R"~(<area href="m.html">)~", {"link:m.html"}},
      {R"~(<link rel="stylesheet" href="s.css">)~", {"stylesheet:s.css"}},
      {R"~(<link rel="alternate StyleSheet" href="s.css">)~",
       {"stylesheet:s.css"}},
      {R"~(<link rel="shortcut icon" href="f.ico">)~", {"icon:f.ico"}},
      {R"~(<link rel=next href="n.html">)~", {"related:n.html"}},
      {R"~(<link href="n.html">)~", {"related:n.html"}},
      {R"~(<frame src="f.html"><iframe src="i.html">)~",
       {"frame:f.html", "frame:i.html"}},
      {R"~(<embed src="e.swf"><object data="o.svg">)~",
       {"object:e.swf", "object:o.svg"}},
      {R"~(<audio src="a.ogg"><video src="v.webm" poster="p.jpg">)~",
       {"media:a.ogg", "media:v.webm", "poster:p.jpg"}},
      {R"~(<video><source src="v.mp4"><track src="t.vtt"></video>)~",
       {"media:v.mp4", "media:t.vtt"}},
      {R"~(<picture><source srcset="a.webp 1x, b.webp 2x" src="no.mp4"><img src="p.png"></picture><source src="yes.mp4">)~",
       {"srcset:a.webp", "srcset:b.webp", "image:p.png", "media:yes.mp4"}},
      {R"~(<img src="a.png" srcset="a-1.png 100w,a-2.png 200w">)~",
       {"image:a.png", "srcset:a-1.png", "srcset:a-2.png"}},
      {R"~(<image src="old.png">)~", {"image:old.png"}},
      {R"~(<input type="IMAGE" src="go.png"><input type=text src="no.png">)~",
       {"input image:go.png"}},
      {R"~(<body background="b.png"><td background=c.png>)~",
       {"background:b.png", "background:c.png"}},
      {R"~(<meta http-equiv="refresh" content="5; url=next.html">)~",
       {"refresh:next.html"}},
      {R"~(<meta http-equiv=REFRESH content="0;URL='n.html'">)~",
       {"refresh:n.html"}},
      {R"~(<meta http-equiv="refresh" content="5">)~", {}},
      {R"~(<meta name="refresh" content="5; url=no.html">)~", {}},
      {R"~(<div style="background: url(a.png) , url( 'b.png' )">)~",
       {"style url:a.png", "style url:b.png"}},
      // Decoded before it is read: the text of the reference is the
      // document's own.
      {R"~(<div style="background: url(&quot;a.png&quot;)">)~",
       {"style url:a.png"}},
      {R"~(<img srcset="a.png&#32;1x,&#x20;b.png 2x">)~",
       {"srcset:a.png", "srcset:b.png"}},
      {R"~(<meta http-equiv=refresh content="0;&#32;url=r.html">)~",
       {"refresh:r.html"}},
      // Bad URLs, escapes, and @import where CSS has none.
      {R"~(<p style="background: url(bad'u.png) url(a b.png) url(a(b.png) url(p\).png) @import 'no.css'">)~",
       {"style url:p\\).png"}},
      {R"~(<style>@media print { @import "no.css"; p { background: url(m.png) } }</style>)~",
       {"style url:m.png"}},
      {R"~(<style>@import "i.css"; @import url(j.css); /* url(no.png) */ p { background: URL("p.png") } q::before { content: "url(no.png)" }</style>)~",
       {"style url:i.css", "style url:j.css", "style url:p.png"}},
      // In the order the tag writes them.
      {R"~(<img style="x:url(s.png)" src="i.png" background="b.png">)~",
       {"style url:s.png", "image:i.png", "background:b.png"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(References(c.html), c.refs) << c.html;
  }
}

// A srcset URL runs to the next blank, and only commas at its end are cut off: "a.png,b.png" is
// one URL, "a.png, b.png" two. A candidate with bad descriptors is dropped alone and its
// neighbours stay. Two densities, a height without a width, a zero width, a negative density and a
// capital "X" are all bad; "100w 50h" and ".5x" are good.
TEST(HtmlReferencesTest, SrcsetCandidatesAndRefreshAddresses) {
  struct Srcset {
    std::string_view value;
    std::vector<std::string_view> urls;
  } srcsets[] = {
      {"a.png", {"a.png"}},
      {" a.png 1x ,b.png 2x ", {"a.png", "b.png"}},
      {"a.png,b.png", {"a.png,b.png"}},  // a comma inside a URL stays
      {"a.png, b.png", {"a.png", "b.png"}},
      {"a.png,, b.png,", {"a.png", "b.png"}},
      {"a.png (x, y) 1x, b.png", {"b.png"}},  // "(x, y)" is no descriptor
      {"a.png 2x 3x, b.png 100w 50h, c.png 50h, d.png 0w", {"b.png"}},
      {"a.png 1.5x, b.png -1x, c.png 2X, d.png .5x", {"a.png", "d.png"}},
      {"", {}},
      {" , ", {}},
  };
  for (const Srcset& c : srcsets) {
    std::vector<std::string_view> urls;
    // Each pair is a half-open range of offsets into the value. For " a.png 1x ,b.png 2x " the
    // pairs are (1, 6) and (11, 16), so the length is e - b.
    for (const auto& [b, e] : SrcsetCandidates(c.value)) {
      urls.push_back(c.value.substr(b, e - b));
    }
    EXPECT_EQ(urls, c.urls) << c.value;
  }
  // The content must start with a number, followed by ";", "," or a blank before any address; "5x"
  // therefore gives none. "url" is a prefix only when "=" follows, which is why "urlx.html" is
  // kept whole.
  struct Refresh {
    std::string_view content;
    std::optional<std::string_view> url;
  } refreshes[] = {
      {"5; url=a.html", "a.html"},
      {"5;URL = 'a b.html' ", "a b.html"},
      {"0, \"a.html\"", "a.html"},
      {"0; a.html", "a.html"},
      {"3.5 url=a.html", "a.html"},
      {"0; urlx.html", "urlx.html"},
      {"5", std::nullopt},
      {"x; url=a.html", std::nullopt},
      {"5x; url=a.html", std::nullopt},
  };
  for (const Refresh& c : refreshes) {
    const auto span = RefreshAddress(c.content);
    std::optional<std::string_view> url;
    // Without a span, url stays nullopt, so a missing address cannot pass for an empty one. For
    // "5; url=a.html" the span is (7, 13).
    if (span) url = c.content.substr(span->first, span->second - span->first);
    EXPECT_EQ(url, c.url) << c.content;
  }
}

TEST(HtmlReferencesTest, BaseHrefAndAnchors) {
  HtmlReadout readout;
  ReadHtml(R"~(<base target=_top><base href="sub/"><base href="no/">)"
           R"~(<p id="a&lt;b"><a name="n&amp;m"></a><div name="no"></div>)"
           R"~(<!-- <p id="c"> --><script>x = '<p id="d">'</script>)"
           R"~(<P ID=e>)~",
           readout, /*want_anchors=*/true);
  // The first base has only a target and is passed over; the first one with an href decides, and
  // later ones change nothing.
  EXPECT_EQ(readout.base_href, "sub/");
  // Unlike reference texts, anchors are stored decoded, so "a&lt;b" becomes "a<b". An id counts on
  // any of these elements, but the div's name does not, and ids inside the comment or the script
  // are not seen.
  EXPECT_EQ(readout.anchors, (std::vector<std::string>{"a<b", "n&m", "e"}));
}

TEST(CharRefsTest, AttributeValuesDecodeAsABrowserDecodesThem) {
  struct Case {
    // A view with its own length is needed for the row with a NUL, since a plain C string would
    // end there.
    std::string_view raw;
    // Expected bytes are UTF-8. The last row splits its literal before "b" because a hex escape
    // would otherwise take that letter as another digit.
    std::string_view decoded;
  } cases[] = {
      {"a&amp;b", "a&b"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"&eacute;t&eacute;", "\xc3\xa9t\xc3\xa9"},
      {"&NotEqualTilde;", "\xe2\x89\x82\xcc\xb8"},  // two code points
      {"&#35;x", "#x"},
      {"&#x23;&#X23;", "##"},
      {"&#35x", "#x"},  // ";" may be missing
      {"&#0;", "\xef\xbf\xbd"},
      {"&#xD800;", "\xef\xbf\xbd"},
      {"&#x110000;", "\xef\xbf\xbd"},
      {"&#128;", "\xe2\x82\xac"},  // windows-1252's euro sign
      {"&#;&#x;", "&#;&#x;"},
      {"&amp", "&"},                   // a legacy name needs no ";"
      {"?a=1&copy=2", "?a=1&copy=2"},  // ... but not before "=" in a value
      {"&notit;", "&notit;"},          // nor before a letter
      {"&not;it", "\xc2\xacit"},
      {"&nosuch;", "&nosuch;"},
      {"a & b &", "a & b &"},
      {"no reference", "no reference"},
      {std::string_view("a\0b", 3),
       "a\xef\xbf\xbd"
       "b"},  // NUL: U+FFFD
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAttributeValue(c.raw), c.decoded) << c.raw;
  }
}

// The sizes make repeated scanning show as a very long run, though no time limit is checked.
// Rescanning the rest of the text from each of 200,000 "<" would take about 20 billion steps.
TEST(HtmlTokenizerTest, PathologicalTextsEndWithoutTags) {
  // Each reads to its end once; none holds a reference.
  const std::string many_open(200000, '<');
  std::string a_without_end;
  for (int i = 0; i < 100000; ++i) a_without_end += "<a ";
  std::string many_attributes = "<a";
  // Every name is different, so a search for duplicates that compared each name with all earlier
  // ones would make about 5 billion comparisons. The href comes last, so it is found only if no
  // attribute before it is cut off.
  for (int i = 0; i < 100000; ++i) many_attributes += " x" + std::to_string(i);
  many_attributes += " href=yes.html>";
  EXPECT_EQ(References(many_open), Refs{});
  EXPECT_EQ(References(a_without_end), Refs{});
  EXPECT_EQ(References("<a href=\"" + std::string(100000, 'x')), Refs{});
  EXPECT_EQ(References("<!--" + std::string(100000, '-')), Refs{});
  EXPECT_EQ(References(many_attributes), Refs{"link:yes.html"});
}

// Here the text has no "<a" and no ">", so an unclosed quote runs to the end of the text and still
// gives a value, "open", whereas a document's unfinished tag gives nothing. Names keep the letter
// case they were written in.
TEST(HtmlTokenizerTest, AttributeTextsReadAsTheInsideOfATag) {
  const std::string_view text = R"~( ALT = "a b" =x HEIGHT=? w/ title='open)~";
  std::vector<std::string> names;
  std::vector<std::string> values;
  for (const HtmlAttribute& a : ReadAttributes(text)) {
    names.emplace_back(a.name);
    // Offsets count from the start of text: ALT's value is (8, 11), without its quotes. An
    // attribute without a value must still have a value_begin inside the text, because substr
    // throws for a start past the end.
    values.emplace_back(
        text.substr(a.value_begin, a.value_end - a.value_begin));
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"ALT", "=x", "HEIGHT", "w", "title"}));
  EXPECT_EQ(values, (std::vector<std::string>{"a b", "", "?", "", "open"}));
}

}  // namespace
}  // namespace skeinly::scan
