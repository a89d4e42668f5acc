#include "platform/ascii.h"

#include <string_view>

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

// Pairs of texts and whether the letter-case rule takes them for one name.
// The bit that tells an ASCII capital from its small letter also links
// "@"/"`", "["/"{" and Latin-1 capitals with their small letters: none of
// those may fold.
struct SameCase {
  std::string_view a;
  std::string_view b;
  bool equal;
};

constexpr SameCase kSameCases[] = {
    {"Index.HTM", "index.htm", true},
    {"TagInfo", "TAGINFO", true},
    {"", "", true},
    {"a", "ab", false},
    {"@", "`", false},
    {"[x]", "{x}", false},
    {"^_", "~\x7F", false},
    {"caf\xC9", "caf\xE9", false},    // É and é in Latin-1
    {"\xC3\x89", "\xC3\xA9", false},  // É and é in UTF-8
    {"\xE9t\xE9.GIF", "\xE9t\xE9.gif", true},
};

TEST(AsciiTest, EqualsIgnoringCaseFoldsAsciiLettersOnly) {
  for (const SameCase& c : kSameCases) {
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(CompareIgnoringCase(c.a, c.b) == 0, c.equal)
        << c.a << " / " << c.b;
    EXPECT_EQ(FoldedName(c.a) == FoldedName(c.b), c.equal)
        << c.a << " / " << c.b;
  }
}

TEST(AsciiTest, PrefixesIgnoreCase) {
  EXPECT_TRUE(StartsWithIgnoringCase("HTTPS://x", "https://"));
  EXPECT_TRUE(StartsWithIgnoringCase("mailto:", "MAILTO:"));
  EXPECT_FALSE(StartsWithIgnoringCase("http:", "http://"));
  EXPECT_FALSE(StartsWithIgnoringCase("{ttp://", "[ttp://"));
}

// Upper-casing both sides decides the order: "_" (between "Z" and "a")
// sorts after every letter, bytes above 127 after all ASCII, a prefix first.
TEST(AsciiTest, OrdersWithBothSidesUpperCased) {
  struct Order {
    std::string_view less;
    std::string_view more;
  };
  constexpr Order kOrders[] = {
      {"b", "_"}, {"Z", "_"}, {"a", "B"}, {"ab", "abc"}, {"z", "\xE9"},
  };
  for (const Order& o : kOrders) {
    EXPECT_LT(CompareIgnoringCase(o.less, o.more), 0)
        << o.less << " " << o.more;
    EXPECT_GT(CompareIgnoringCase(o.more, o.less), 0)
        << o.more << " " << o.less;
  }
}

}  // namespace
}  // namespace skeinly::platform
