#include "scan/anchor_finder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::scan {
namespace {

TEST(AnchorFinderTest, IdAndNameValuesOfTags) {
  struct Case {
    std::string text;
    std::vector<std::string> anchors;
  } cases[] = {
      {"<h1 id=\"a\">x</h1><A NAME='b'></A><p ID=c>", {"a", "b", "c"}},
      // A name is an anchor on an a element only.
      {"<p id = \"spaced\" class=x><div\nname=\"no\"><a\nname=\"line\">",
       {"line", "spaced"}},
      // Values are decoded.
      {"<p id=\"a&lt;b\"><a name='x&amp;y'>", {"a<b", "x&y"}},
      // Whole names only, outside quoted values, and only inside tags.
      {"<p data-id=\"no\" title=\"id=no\" idx=no>id=\"no\"", {}},
      {"<!-- <a id=\"commented\"> --><a id=after>", {"after"}},
      {"<script>var s = '<a id=\"js\">';</script><b id=real>", {"real"}},
      {"<style>p{}</style><STYLE><a id=no></STYLE ><i id=n>", {"n"}},
      {"<title><a id=no></title><textarea><a id=no></textarea>", {}},
      // Letter case and bytes are kept; repeats listed once.
      {"<a id=Top><a id=top><a id=\"caf\xC3\xA9\"><a id=top>",
       {"Top", "caf\xC3\xA9", "top"}},
      // Unclosed quotes and tags end the text without reading past it.
      {"<a id=\"open", {}},
      {"<a id=x <b id=y>", {"x"}},  // "<b" is an attribute of the open tag
      {"< a id=no><1 id=no>", {}},
      {"<a id=\"\">", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindAnchors(c.text), c.anchors);
  }
}

TEST(AnchorFinderTest, FragmentsOfReferences) {
  struct Case {
    std::string reference;
    std::string fragment;
    bool needs_no_anchor;
  } cases[] = {
      {"page.htm#part", "part", false},
      {"  page.htm?q=1#caf%C3%A9 ", "caf\xC3\xA9", false},
      {"#a#b", "a#b", false},
      {"page.htm", "", true},
      {"page.htm#", "", true},
      {"#TOP", "TOP", true},
      {"#100%", "100%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(ReferenceFragment(c.reference), c.fragment);
    EXPECT_EQ(FragmentNeedsNoAnchor(ReferenceFragment(c.reference)),
              c.needs_no_anchor);
  }
}

TEST(AnchorFinderTest, PathologicalTextsStayLinear) {
  // Each would cost a walk to the end per tag in a careless finder; a
  // quadratic one takes minutes here.
  const std::string open_tags(1 << 20, '<');
  EXPECT_TRUE(FindAnchors(open_tags).empty());
  std::string scripts;
  for (int i = 0; i < 100000; ++i) scripts += "<script>";
  EXPECT_TRUE(FindAnchors(scripts).empty());
  std::string attributes = "<a";
  for (int i = 0; i < 200000; ++i) attributes += " x=";
  EXPECT_TRUE(FindAnchors(attributes).empty());
}

}  // namespace
}  // namespace skeinly::scan
