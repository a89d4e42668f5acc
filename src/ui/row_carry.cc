/*
 * Finds the selected and current rows of a list again after it was reread, by looking up each
 * marked name in a map from name to new row.
 */
#include "ui/row_carry.h"

#include <algorithm>
#include <unordered_map>

namespace skeinly::ui {

ListRows CarryRows(const std::vector<std::string>& before, const ListRows& rows,
                   const std::vector<std::string>& after) {
  // A name listed twice (only possible in a stale list) keeps its first row.
  std::unordered_map<std::string, int> row_of;
  row_of.reserve(after.size());
  // Runs backwards so that the lowest row is written last: for {a, b, a}, a ends at 0.
  for (int i = static_cast<int>(after.size()) - 1; i >= 0; --i) {
    row_of[after[i]] = i;
  }
  const auto carried = [&](int row) {
    if (row < 0 || row >= static_cast<int>(before.size())) return -1;
    const auto it = row_of.find(before[row]);
    return it == row_of.end() ? -1 : it->second;
  };
  ListRows out;
  for (int row : rows.selected) {
    if (const int moved = carried(row); moved >= 0) {
      out.selected.push_back(moved);
    }
  }
  // The new list may be ordered differently, and two old rows with one name land on the same new
  // row, so the result is sorted and then freed of duplicates.
  std::sort(out.selected.begin(), out.selected.end());
  out.selected.erase(std::unique(out.selected.begin(), out.selected.end()),
                     out.selected.end());
  out.current = carried(rows.current);
  return out;
}

}  // namespace skeinly::ui
