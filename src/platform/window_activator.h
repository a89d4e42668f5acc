#ifndef SKEINLY_PLATFORM_WINDOW_ACTIVATOR_H_
#define SKEINLY_PLATFORM_WINDOW_ACTIVATOR_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace skeinly::platform {

// A top-level window of another program, as the window system names it.
// Ids stay valid while the window exists; a closed window's id simply stops
// answering.
using WindowId = std::uint64_t;

// No process to prefer when several windows answer to a title.
inline constexpr std::int64_t kAnyProcess = 0;

// Brings other programs' top-level windows to the front so keystrokes reach
// them. A title answers when it equals the text, else when it begins with the
// text (one leading "*" of a modified document ignored), else when it contains
// it; an empty text never answers. Among the windows that answer, those of
// `preferred_pid` (the process we started, or kAnyProcess) come first, then
// the better kind of match. Every wait is bounded and keeps serving our own
// events, because an editor may be asking our process for the clipboard
// meanwhile. Without an X11 session every call fails.
class WindowActivator {
 public:
  virtual ~WindowActivator() = default;

  // Activates the window answering to `title` and returns its id once it is
  // really active and holds the keyboard focus; nullopt when no window
  // answers or it did not become active within a few seconds. Callers keep
  // the id and re-activate with Activate(id) rather than searching again,
  // since a title like "Untitled" may also match other programs' windows.
  [[nodiscard]] virtual std::optional<WindowId> ActivateByTitle(
      std::string_view title, std::int64_t preferred_pid) = 0;

  // Activates a window found before; true once it is active and focused,
  // false when it has gone or would not take the focus.
  [[nodiscard]] virtual bool Activate(WindowId window) = 0;

  // For a program just started: waits up to `timeout_ms` for a window
  // answering to `title` and returns its id without activating it. A window
  // that begins to answer during the wait (the one the start opened, or a
  // running single-instance editor's new tab) wins over one that answered
  // already, which may hold a document the user is working on; the latter is
  // taken only when no new one shows within a few seconds.
  [[nodiscard]] virtual std::optional<WindowId> WaitForWindow(
      std::string_view title, std::int64_t preferred_pid, int timeout_ms) = 0;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_WINDOW_ACTIVATOR_H_
