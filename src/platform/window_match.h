#ifndef SKEINLY_PLATFORM_WINDOW_MATCH_H_
#define SKEINLY_PLATFORM_WINDOW_MATCH_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_activator.h"

namespace skeinly::platform {

// One top-level window as the window system lists it.
struct WindowCandidate {
  WindowId id = 0;
  std::string title;
  std::int64_t pid = kAnyProcess;  // kAnyProcess when the window names none
};

// How a window title answers to the text a user configured. Lower is better.
enum class TitleMatch { kExact, kPrefix, kContains, kNone };

// Exact (case counts), else the title without one leading "*" begins with
// `text`, else contains it. An empty `text` is kNone for every title.
TitleMatch MatchTitle(std::string_view title, std::string_view text);

// The index in `windows` of the window to activate for `text`: windows of
// `preferred_pid` first (the process we started knows nothing of the other
// programs whose titles may also hold "Untitled"), then the better match,
// then list order. nullopt when none answers.
std::optional<std::size_t> ChooseWindow(
    const std::vector<WindowCandidate>& windows, std::string_view text,
    std::int64_t preferred_pid);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_WINDOW_MATCH_H_
