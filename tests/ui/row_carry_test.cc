#include "ui/row_carry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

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

}  // namespace
}  // namespace skeinly::ui
