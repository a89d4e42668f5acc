/*
 * Grades titles against a wanted text and picks the window with the lowest rank, reading nothing
 * but its arguments.
 */
#include "platform/window_match.h"

#include <tuple>

namespace skeinly::platform {

TitleMatch MatchTitle(std::string_view title, std::string_view text) {
  if (text.empty()) return TitleMatch::kNone;
  if (title == text) return TitleMatch::kExact;
  std::string_view unmarked = title;
  if (unmarked.starts_with('*')) unmarked.remove_prefix(1);
  if (unmarked.starts_with(text)) return TitleMatch::kPrefix;
  // Searches the title with its "*" still in place, so "*a" is found in "*a.txt".
  if (title.find(text) != std::string_view::npos) return TitleMatch::kContains;
  return TitleMatch::kNone;
}

std::optional<std::size_t> ChooseWindow(
    const std::vector<WindowCandidate>& windows, std::string_view text,
    std::int64_t preferred_pid) {
  std::optional<std::size_t> best;
  std::tuple<bool, TitleMatch> best_rank{true, TitleMatch::kNone};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    TitleMatch match = MatchTitle(windows[i].title, text);
    if (match == TitleMatch::kNone) continue;
    bool foreign =
        preferred_pid == kAnyProcess || windows[i].pid != preferred_pid;
    // False sorts before true, so a kContains match of the preferred process beats another
    // program's kExact.
    std::tuple<bool, TitleMatch> rank{foreign, match};
    // Strictly less, so the earlier window wins a tie.
    if (!best || rank < best_rank) {
      best = i;
      best_rank = rank;
    }
  }
  return best;
}

}  // namespace skeinly::platform
