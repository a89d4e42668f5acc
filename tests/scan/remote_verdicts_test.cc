#include "scan/remote_verdicts.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace skeinly::scan {
namespace {

using platform::RemoteVerdict;

// What a browser asks for each spelling a document may write: character
// references decoded once as in an attribute value, then the address's
// normal form without its fragment.
TEST(RemoteAddressOfTest, AsksWhatABrowserAsks) {
  const struct {
    const char* reference;
    std::optional<std::string> address;
  } cases[] = {
      {"http://h.test/x?a=1&amp;b=2", "http://h.test/x?a=1&b=2"},
      {"http://h.test/x?a=1&b=2", "http://h.test/x?a=1&b=2"},
      {"http://h.test/x?a=1&#38;b=2", "http://h.test/x?a=1&b=2"},
      // Decoded once: the document's "&amp;amp;" asks "&amp;".
      {"http://h.test/x?a=1&amp;amp;b=2", "http://h.test/x?a=1&amp;b=2"},
      // A legacy name before "=" is no reference: left as written.
      {"http://h.test/x?a=1&copy=2", "http://h.test/x?a=1&copy=2"},
      {"http://h.test/caf&eacute;", "http://h.test/caf\xC3\xA9"},
      {" HTTP://H.Test:80/x?a=1&amp;b=2#part&amp;more ",
       "http://h.test/x?a=1&b=2"},
      // A decoded "#" begins the fragment, a decoded scheme is one.
      {"http://h.test/a&#35;b", "http://h.test/a"},
      {"http&#58;//h.test/x", "http://h.test/x"},
      {"&#32;https://h.test", "https://h.test/"},
      // Never asked.
      {"mailto:ann@h.test?subject=a&amp;b", std::nullopt},
      {"//h.test/x", std::nullopt},
      {"page.htm?a=1&amp;b=2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteAddressOf(c.reference), c.address) << c.reference;
  }
}

// The verdicts are found from a reference as written and from an address as
// asked, and an address is never decoded again on its way in or out.
TEST(RemoteVerdictsTest, AnAddressIsKeptAndFoundAsItStands) {
  const platform::RemoteResult broken{RemoteVerdict::Broken, 404, "",
                                      "broken (404 Not Found)"};
  const platform::RemoteResult fine{RemoteVerdict::Reachable, 200, "",
                                    "reachable (200)"};
  PictureList list;
  for (const char* text :
       {"http://h.test/x?a=1&amp;b=2", "http://h.test/x?a=1&b=2#top",
        "http://h.test/x?a=1&amp;amp;b=2", "mailto:ann@h.test"}) {
    list.AddItem(text);
  }
  RemoteVerdicts verdicts;
  EXPECT_EQ(verdicts.Unchecked({&list}),
            (std::vector<std::string>{"http://h.test/x?a=1&b=2",
                                      "http://h.test/x?a=1&amp;b=2"}));

  verdicts.Store("http://h.test/x?a=1&amp;b=2", broken);
  EXPECT_EQ(verdicts.FindAddress("http://h.test/x?a=1&b=2"), nullptr);
  EXPECT_EQ(verdicts.Find("http://h.test/x?a=1&amp;b=2"), nullptr);
  ASSERT_NE(verdicts.Find("http://h.test/x?a=1&amp;amp;b=2"), nullptr);
  EXPECT_EQ(*verdicts.FindAddress("http://h.test/x?a=1&amp;b=2"), broken);
  EXPECT_EQ(verdicts.Unchecked({&list}),
            (std::vector<std::string>{"http://h.test/x?a=1&b=2"}));

  verdicts.Store("http://h.test/x?a=1&b=2", fine);
  for (const char* written :
       {"http://h.test/x?a=1&amp;b=2", "http://h.test/x?a=1&b=2#top"}) {
    ASSERT_NE(verdicts.Find(written), nullptr) << written;
    EXPECT_EQ(*verdicts.Find(written), fine) << written;
  }
  EXPECT_EQ(verdicts.BrokenCount({&list}), 1);
  EXPECT_TRUE(verdicts.Unchecked({&list}).empty());

  verdicts.Forget({"http://h.test/x?a=1&amp;b=2"});
  EXPECT_EQ(verdicts.Find("http://h.test/x?a=1&amp;amp;b=2"), nullptr);
  EXPECT_NE(verdicts.Find("http://h.test/x?a=1&amp;b=2"), nullptr);
}

}  // namespace
}  // namespace skeinly::scan
