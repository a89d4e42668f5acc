#ifndef SKEINLY_UI_ROW_CARRY_H_
#define SKEINLY_UI_ROW_CARRY_H_

#include <string>
#include <vector>

namespace skeinly::ui {

// Which rows of a list are selected and which one is current (-1: none).
struct ListRows {
  std::vector<int> selected;  // ascending
  int current = -1;

  friend bool operator==(const ListRows&, const ListRows&) = default;
};

// The rows of `after` that hold the names `rows` marks in `before`, so a
// list read again keeps its selection and current entry by name. A name that
// is gone drops out (a gone current entry leaves none: another entry must
// not become current without the user picking it). Rows outside `before`
// are ignored; names are compared exactly.
ListRows CarryRows(const std::vector<std::string>& before, const ListRows& rows,
                   const std::vector<std::string>& after);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_ROW_CARRY_H_
