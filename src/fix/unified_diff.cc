/*
 * Turns one file's old text and its list of byte-range edits into unified diff text. The edits are
 * first widened to whole lines and gathered into blocks, then each block's replacement text is
 * built, and finally blocks that lie close together are printed as one hunk with shared context.
 * The edits must come in ascending order without overlap, since a single pass consumes them.
 * Several files' diffs are simply joined, with names cut to the part below the site folder.
 */
#include "fix/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace skeinly::fix {

namespace {

constexpr std::size_t kContext = 3;

// The [begin, end) of each line, a final "\n" included.
std::vector<std::pair<std::size_t, std::size_t>> Lines(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.emplace_back(at, end);
    at = end;
  }
  return lines;
}

// The line holding byte `offset`.
std::size_t LineOf(
    const std::vector<std::pair<std::size_t, std::size_t>>& lines,
    std::size_t offset) {
  auto it = std::upper_bound(
      lines.begin(), lines.end(), offset,
      [](std::size_t value, const auto& line) { return value < line.second; });
  return it == lines.end() ? lines.size() - 1
                           : static_cast<std::size_t>(it - lines.begin());
}

// Lines [first, last] of the old text, and what the edits make of them.
struct Block {
  std::size_t first = 0;
  std::size_t last = 0;
  std::string new_text;
};

void AppendLines(std::string& out, char mark, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    out += mark;
    // Only the last piece can lack its "\n"; the marker line tells `patch` not to add one.
    if (end == std::string_view::npos) {
      out.append(text.substr(at));
      out += "\n\\ No newline at end of file\n";
      return;
    }
    out.append(text.substr(at, end + 1 - at));
    at = end + 1;
  }
}

std::size_t CountLines(std::string_view text) {
  std::size_t n =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return n + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// A hunk's line range as diff writes it: the count left out when it is 1.
std::string Range(std::size_t first, std::size_t count) {
  if (count == 1) return std::to_string(first);
  // An empty range names the line before it, so a hunk that leaves nothing of a file has the new
  // range "0,0".
  if (count == 0) return std::to_string(first - 1) + ",0";
  return std::to_string(first) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(const FileChange& change, std::string_view old_name,
                        std::string_view new_name) {
  const std::string_view before = change.before;
  const auto lines = Lines(before);
  if (change.edits.empty() || lines.empty()) return "";
  std::vector<Block> blocks;
  for (const ReferenceEdit& edit : change.edits) {
    const std::size_t first = LineOf(lines, edit.begin);
    const std::size_t last =
        LineOf(lines, edit.end > edit.begin ? edit.end - 1 : edit.begin);
    if (!blocks.empty() && first <= blocks.back().last + 1) {
      blocks.back().last = std::max(blocks.back().last, last);
    } else {
      blocks.push_back({first, last, ""});
    }
  }
  // Each block's new text: its old lines with the edits inside made.
  std::size_t e = 0;
  for (Block& block : blocks) {
    std::size_t at = lines[block.first].first;
    const std::size_t end = lines[block.last].second;
    // The index runs on across blocks, so each edit is used once. For "x a y\n" with bytes [2,3)
    // replaced by "bb", the pieces are "x ", "bb" and, after the loop, " y\n".
    while (e < change.edits.size() && change.edits[e].begin < end) {
      block.new_text.append(before.substr(at, change.edits[e].begin - at));
      block.new_text += change.edits[e].new_text;
      at = change.edits[e].end;
      ++e;
    }
    block.new_text.append(before.substr(at, end - at));
  }
  std::string out =
      "--- " + std::string(old_name) + "\n+++ " + std::string(new_name) + "\n";
  auto old_lines = [&](std::size_t a, std::size_t b) {  // [a, b)
    return before.substr(lines[a].first, lines[b - 1].second - lines[a].first);
  };
  std::ptrdiff_t shift = 0;  // new line number minus old, before a hunk
  for (std::size_t b = 0; b < blocks.size();) {
    // A hunk: blocks whose contexts touch.
    std::size_t h = b;
    // Up to six unchanged lines between two blocks keep them in one hunk: after a block ending at
    // index 10, one starting at 17 joins, while one at 18 opens a new hunk, so contexts never
    // overlap.
    while (h + 1 < blocks.size() &&
           blocks[h + 1].first <= blocks[h].last + 1 + 2 * kContext) {
      ++h;
    }
    const std::size_t start =
        blocks[b].first >= kContext ? blocks[b].first - kContext : 0;
    const std::size_t stop =
        std::min(lines.size(), blocks[h].last + 1 + kContext);
    // Starts from the old count and swaps each block's old lines for its new ones: seven lines
    // with one replaced by two give 7 - 1 + 2 = 8.
    std::size_t new_count = stop - start;
    for (std::size_t i = b; i <= h; ++i) {
      new_count = new_count - (blocks[i].last + 1 - blocks[i].first) +
                  CountLines(blocks[i].new_text);
    }
    out += "@@ -" + Range(start + 1, stop - start) + " +" +
           Range(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(start) +
                                          1 + shift),
                 new_count) +
           " @@\n";
    std::size_t at = start;
    for (std::size_t i = b; i <= h; ++i) {
      if (blocks[i].first > at)
        AppendLines(out, ' ', old_lines(at, blocks[i].first));
      AppendLines(out, '-', old_lines(blocks[i].first, blocks[i].last + 1));
      AppendLines(out, '+', blocks[i].new_text);
      at = blocks[i].last + 1;
    }
    if (stop > at) AppendLines(out, ' ', old_lines(at, stop));
    shift += static_cast<std::ptrdiff_t>(new_count) -
             static_cast<std::ptrdiff_t>(stop - start);
    b = h + 1;
  }
  return out;
}

std::string PlanDiff(const MovePlan& plan) {
  return ChangesDiff(plan.site_folder, plan.changes);
}

std::string ChangesDiff(const std::string& site_folder,
                        const std::vector<FileChange>& changes) {
  auto relative = [&](const std::string& path) {
    // Cuts by length alone, without comparing the prefix; the minimum keeps substr from throwing
    // on a path shorter than the folder.
    return path.substr(std::min(path.size(), site_folder.size()));
  };
  std::string out;
  for (const FileChange& change : changes) {
    out += UnifiedDiff(change, "a/" + relative(change.path),
                       "b/" + relative(change.moved_path));
  }
  return out;
}

}  // namespace skeinly::fix
