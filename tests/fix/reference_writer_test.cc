// The new fragment, the new remote address and the new place below a site
// address of a reference: written so they read back as meant in the
// value's own form, every other byte kept.
#include "fix/reference_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::fix {
namespace {

TEST(ReferenceWriterTest, AFragmentReadsBackAsTheAnchor) {
  const struct {
    const char* raw;
    bool html;
    const char* anchor;
    const char* written;  // nullptr: none can be written
  } cases[] = {
      {"page.html#Part", true, "part", "page.html#part"},
      {" #Intro ", true, "intro", " #intro "},  // blanks around it stay
      {"p.html#A%20B", true, "a b", "p.html#a%20b"},
      {"p.html#x&amp;Y", true, "X&y", "p.html#X&amp;y"},
      {"p.html?q=Part#Sec:~:text=Sec", true, "sec",
       "p.html?q=Part#sec:~:text=Sec"},
      {"p.html&#35;Part", true, "part", "p.html&#35;part"},
      {"p.html#PART", true, "p\xc3\xa4rt", "p.html#p%C3%A4rt"},
      {"p.html", true, "part", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    const std::optional<std::string> written =
        WriteFragment(c.raw, c.html, c.anchor);
    if (c.written == nullptr) {
      EXPECT_FALSE(written);
    } else {
      EXPECT_EQ(written.value_or("(none)"), c.written);
    }
  }
}

TEST(ReferenceWriterTest, AnAddressIsWrittenSoTheValueHoldsIt) {
  const struct {
    const char* raw;
    bool html;
    const char* url;
    const char* written;
  } cases[] = {
      {"http://a.example/old#f", true, "https://b.example/new?x=1&y=2",
       "https://b.example/new?x=1&amp;y=2#f"},
      {" http://a.example/old ", true, "https://b.example/",
       " https://b.example/ "},
      {"http://a.example/old#f", true, "https://b.example/new#g",
       "https://b.example/new#g"},
      {"http://a.example/old", true, "https://b.example/a\"b c'd>",
       "https://b.example/a%22b%20c%27d%3E"},
      {"http://a.example/old", false, "https://b.example/(x)&y",
       "https://b.example/%28x%29&y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(WriteAddress(c.raw, c.html, c.url), c.written);
  }
}

// A reference below a site address parts after the address as written;
// "|" marks the cut, the address's number before it.
TEST(ReferenceWriterTest, ASiteAddressIsTakenApartAsWritten) {
  const std::vector<scan::SiteAddress> addresses = {
      {"https://www.example.org/", "/s/"}, {"http://example.org/Docs", "/s/"}};
  const struct {
    const char* raw;
    const char* split;  // nullptr: below no address
  } cases[] = {
      {"HTTPS://WWW.Example.ORG:443/a%20b.html?v=1#x",
       "0 HTTPS://WWW.Example.ORG:443/|a%20b.html?v=1#x"},
      {" http://example.org/Docs/sub/x.html ",
       "1  http://example.org/Docs/|sub/x.html "},
      {"http://EXAMPLE.org/Docs/", "1 http://EXAMPLE.org/Docs/|"},
      {"https://www.example.org/R&amp;D.html",
       "0 https://www.example.org/|R&amp;D.html"},
      {"http://example.org/docs/x.html", nullptr},  // the path's case counts
      {"http://example.org/Docsx/a.html", nullptr},
      {"https://www.example.org", nullptr},  // the address without its "/"
      {"ftp://www.example.org/a.html", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    const std::optional<WrittenSiteAddress> split =
        SplitSiteAddress(c.raw, true, addresses);
    if (c.split == nullptr) {
      EXPECT_FALSE(split);
      continue;
    }
    ASSERT_TRUE(split);
    EXPECT_EQ(std::to_string(split->address) + " " +
                  std::string(split->prefix) + "|" + std::string(split->rest),
              c.split);
  }
  // Written anew below the same address; a place outside its folder cannot
  // be written as one.
  const std::optional<WrittenSiteAddress> split = SplitSiteAddress(
      " http://example.org/Docs/sub/x.html?q#f ", true, addresses);
  ASSERT_TRUE(split);
  EXPECT_EQ(WriteSiteAddress(*split, true, true, addresses[1],
                             "/s/new place/x.html", false)
                .value_or("(none)"),
            " http://example.org/Docs/new%20place/x.html?q#f ");
  EXPECT_FALSE(WriteSiteAddress(*split, true, true, addresses[1],
                                "/elsewhere/x.html", false));
}

}  // namespace
}  // namespace skeinly::fix
