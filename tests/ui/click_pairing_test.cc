/*
 * Checks when two clicks count as a pair, feeding made-up times and places to one ClickPairing per
 * case, which remembers the earlier click between calls.
 */
#include "ui/click_pairing.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

TEST(ClickPairingTest, ASecondClickPairsOnlyNearAndWithinTheInterval) {
  constexpr int kIntervalMs = 400;
  constexpr int kSlop = 10;
  struct Click {
    std::int64_t ms;
    int x, y;
    bool second;
  };
  struct Case {
    const char* what;
    int count;
    Click clicks[4];
  };
  // The slop limits the sum of the two distances: from 5,5 to 10,9 is 5 + 4 = 9, under 10, but
  // 10,10 gives 5 + 5 = 10 and does not pair. Both limits are exclusive, so a gap of 399 ms pairs
  // and one of 400 does not.
  const Case cases[] = {
      {"just inside the interval",
       2,
       {{1000, 5, 5, false}, {1399, 5, 5, true}}},
      {"at the interval it is a click of its own",
       2,
       {{1000, 5, 5, false}, {1400, 5, 5, false}}},
      {"just inside the slop", 2, {{0, 5, 5, false}, {1, 10, 9, true}}},
      {"at the slop it is a click of its own",
       2,
       {{0, 5, 5, false}, {1, 10, 10, false}}},
      {"a pair ends with its second click",
       4,
       {{0, 0, 0, false},
        {100, 0, 0, true},
        {200, 0, 0, false},
        {300, 0, 0, true}}},
      {"a late click begins a pair timed from itself",
       3,
       {{0, 0, 0, false}, {500, 0, 0, false}, {899, 0, 0, true}}},
      {"a far click begins a pair placed at itself",
       3,
       {{0, 0, 0, false}, {10, 50, 0, false}, {20, 50, 0, true}}},
  };
  for (const Case& c : cases) {
    ClickPairing pairing;
    for (int i = 0; i < c.count; ++i) {
      const Click& click = c.clicks[i];
      EXPECT_EQ(
          pairing.IsSecond(click.ms, click.x, click.y, kIntervalMs, kSlop),
          click.second)
          << c.what << ", click " << i;
    }
  }
}

// All three clicks share one time and place, and their gap of 0 ms is not below an interval of 0.
TEST(ClickPairingTest, AZeroIntervalNeverPairs) {
  ClickPairing pairing;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pairing.IsSecond(7, 1, 1, 0, 10));
}

}  // namespace
}  // namespace skeinly::ui
