#ifndef SKEINLY_UI_DIFF_ROWS_H_
#define SKEINLY_UI_DIFF_ROWS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::ui {

// One line of a unified diff as the preview lists it, with the words a
// screen reader says after it: which file and line it is and what becomes
// of it.
struct DiffRow {
  enum class Kind { kFile, kHunk, kContext, kRemoved, kAdded, kNote };
  Kind kind = Kind::kContext;
  std::string text;         // the diff's line, without its line break
  std::string description;  // "line 4 of index.htm, removed"

  friend bool operator==(const DiffRow&, const DiffRow&) = default;
};

// The rows of `diff` (as fix::PlanDiff writes it: "--- a/OLD", "+++ b/NEW",
// hunks): a file's two name lines become one row naming the file (and its
// new name when it moves); each hunk line is told by the file's line it
// stands at, old or new. Lines the diff does not explain are kept as notes.
std::vector<DiffRow> DiffRows(std::string_view diff);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_DIFF_ROWS_H_
