#include "ui/row_carry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

// GCC 12 at -O3 reports the vectors of the case table as maybe used
// uninitialized on the path where building a later case throws; they are
// built before any use, so the warning is off for this table only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(RowCarryTest, SelectionAndCurrentFollowTheirNames) {
  const std::vector<std::string> before = {"a.htm", "b.htm", "c.htm"};
  struct Case {
    const char* what;
    ListRows rows;
    std::vector<std::string> after;
    ListRows expected;
  };
  const Case cases[] = {
      {"a file added above moves both down",
       {{1, 2}, 1},
       {"0.htm", "a.htm", "b.htm", "c.htm"},
       {{2, 3}, 2}},
      {"the current file removed leaves no current entry",
       {{0, 1}, 1},
       {"a.htm", "c.htm"},
       {{0}, -1}},
      {"a rename drops the old name; order of after wins",
       {{2, 0}, 0},
       {"c.htm", "z.htm"},
       {{0}, -1}},
      {"names compare exactly", {{0}, 0}, {"A.htm"}, {{}, -1}},
      {"rows outside the old list are ignored",
       {{-1, 7}, 9},
       {"a.htm"},
       {{}, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CarryRows(before, c.rows, c.after), c.expected) << c.what;
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace
}  // namespace skeinly::ui
