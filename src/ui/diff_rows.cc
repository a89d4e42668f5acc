/*
 * Turns a unified diff into preview rows in one pass, line by line. The name lines set the file
 * names, a hunk header sets the old and new line counters, and each line below it is described
 * from these and moves them on. Before the first hunk header both counters are 0, so lines
 * starting with a minus, a plus or a space become notes without a description.
 */
#include "ui/diff_rows.h"

#include <optional>

namespace skeinly::ui {
namespace {

// The name of a "--- a/NAME" or "+++ b/NAME" line.
std::string NameOf(std::string_view line) {
  // The caller has already matched the four characters dropped here. "--- a/img/x.htm" gives
  // "img/x.htm"; a name without the "a/" or "b/" prefix is kept whole.
  std::string_view name = line.substr(4);
  if (name.starts_with("a/") || name.starts_with("b/")) name.remove_prefix(2);
  return std::string(name);
}

// Reads "N" or "N,M" at the start of `text`: the first line N.
std::optional<std::uint32_t> FirstLine(std::string_view text) {
  std::uint32_t n = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    n = n * 10 + static_cast<std::uint32_t>(text[at] - '0');
    ++at;
  }
  // Without a leading digit there is no number, and the caller then lists the whole header line as
  // a note.
  if (at == 0) return std::nullopt;
  return n;
}

}  // namespace

std::vector<DiffRow> DiffRows(std::string_view diff) {
  std::vector<DiffRow> rows;
  std::string old_name;
  std::string new_name;
  std::uint32_t old_line = 0;
  std::uint32_t new_line = 0;
  std::size_t at = 0;
  while (at < diff.size()) {
    std::size_t end = diff.find('\n', at);
    // A last line without a line break runs to the end of the text; `at` then passes the size and
    // ends the loop.
    if (end == std::string_view::npos) end = diff.size();
    std::string_view line = diff.substr(at, end - at);
    at = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string text(line);
    if (line.starts_with("--- ")) {
      old_name = NameOf(line);
      continue;  // told with the "+++" line
    }
    if (line.starts_with("+++ ")) {
      new_name = NameOf(line);
      const std::string words =
          new_name == old_name
              ? "changes in " + new_name
              : "changes in " + old_name + ", which becomes " + new_name;
      rows.push_back(
          {DiffRow::Kind::kFile,
           old_name == new_name ? new_name : old_name + " \u2192 " + new_name,
           words});
      continue;
    }
    if (line.starts_with("@@ -")) {
      const std::size_t plus = line.find(" +");
      const auto old_first = FirstLine(line.substr(4));
      const auto new_first = plus == std::string_view::npos
                                 ? std::nullopt
                                 : FirstLine(line.substr(plus + 2));
      if (old_first && new_first) {
        old_line = *old_first;
        new_line = *new_first;
        rows.push_back(
            {DiffRow::Kind::kHunk, text,
             "from line " + std::to_string(new_line) + " of " + new_name});
        continue;
      }
    }
    // An empty line counts as a blank context line whose leading space was lost.
    const char mark = line.empty() ? ' ' : line.front();
    if (mark == '-' && old_line > 0) {
      rows.push_back({DiffRow::Kind::kRemoved, text,
                      "line " + std::to_string(old_line++) + " of " + old_name +
                          ", removed"});
    } else if (mark == '+' && new_line > 0) {
      rows.push_back({DiffRow::Kind::kAdded, text,
                      "line " + std::to_string(new_line++) + " of " + new_name +
                          ", written instead"});
    } else if (mark == ' ' && new_line > 0) {
      // A context line stands in both files, so both counters move.
      ++old_line;
      rows.push_back({DiffRow::Kind::kContext, text,
                      "line " + std::to_string(new_line++) + " of " + new_name +
                          ", unchanged"});
    } else if (mark == '\\') {
      rows.push_back({DiffRow::Kind::kNote, text,
                      "the line above ends the file without a line break"});
    } else {
      rows.push_back({DiffRow::Kind::kNote, text, ""});
    }
  }
  return rows;
}

}  // namespace skeinly::ui
