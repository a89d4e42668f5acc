/*
 * Finds top-level windows by title and brings them to the front, with waiting done through the
 * shared event pump instead of blocking sleeps. Lookups take a fresh window list from X11Desktop
 * and leave the choice among matches to ChooseWindow. ActivateByTitle chains lookup and
 * activation, while WaitForWindow only reports a window and leaves its activation to the caller.
 * When there is no desktop, lookups give nullopt and activation gives false.
 */
#include "platform/x11/x11_window_activator.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include "platform/qt/qt_event_pump.h"
#include "platform/window_match.h"
#include "platform/x11/x11_desktop.h"

namespace skeinly::platform {
namespace {

constexpr std::chrono::milliseconds kRequestAgainAfter{500};

}  // namespace

X11WindowActivator::X11WindowActivator(EventPump& events) : events_(events) {}

std::optional<WindowId> X11WindowActivator::Find(std::string_view title,
                                                 std::int64_t preferred_pid) {
  X11Desktop* desktop = X11Desktop::Get();
  if (!desktop) return std::nullopt;
  std::vector<WindowCandidate> windows = desktop->TopLevelWindows();
  std::optional<std::size_t> i = ChooseWindow(windows, title, preferred_pid);
  if (!i) return std::nullopt;
  return windows[*i].id;
}

std::optional<WindowId> X11WindowActivator::ActivateByTitle(
    std::string_view title, std::int64_t preferred_pid) {
  std::optional<WindowId> window = Find(title, preferred_pid);
  if (!window || !Activate(*window)) return std::nullopt;
  return window;
}

bool X11WindowActivator::Activate(WindowId window) {
  X11Desktop* desktop = X11Desktop::Get();
  if (!desktop || !desktop->Exists(window)) return false;
  // A window that already has the focus gets no request and costs no wait.
  if (desktop->IsActiveAndFocused(window)) return true;
  // A window that has only just been mapped may miss the first request, so
  // it is repeated now and then until the window takes the focus.
  auto last_request = std::chrono::steady_clock::now();
  desktop->RequestActivation(window);
  return events_.WaitUntil(
      [&] {
        if (desktop->IsActiveAndFocused(window)) return true;
        auto now = std::chrono::steady_clock::now();
        // Each repeat restarts the 500 ms interval. A window that closes meanwhile gets no further
        // requests, but the wait still runs to its limit and then fails.
        if (now - last_request > kRequestAgainAfter &&
            desktop->Exists(window)) {
          desktop->RequestActivation(window);
          last_request = now;
        }
        return false;
      },
      kActivateWaitMs);
}

std::optional<WindowId> X11WindowActivator::WaitForWindow(
    std::string_view title, std::int64_t preferred_pid, int timeout_ms) {
  X11Desktop* desktop = X11Desktop::Get();
  if (!desktop) return std::nullopt;
  auto answering = [&] {
    std::vector<WindowCandidate> windows = desktop->TopLevelWindows();
    std::erase_if(windows, [&](const WindowCandidate& w) {
      return MatchTitle(w.title, title) == TitleMatch::kNone;
    });
    return windows;
  };
  // Matching windows open at the start are remembered by id, so only a later one counts as new.
  // They also set the wait: with timeout_ms 10000 it is 3000 ms if one was open, else the full
  // 10000.
  std::set<WindowId> answered_before;
  for (const WindowCandidate& w : answering()) answered_before.insert(w.id);
  // A running program shows its new window or tab quickly; a program that
  // starts from nothing may take longer.
  const int new_window_ms =
      answered_before.empty() ? timeout_ms
                              : std::min(timeout_ms, kNewWindowWhileRunningMs);
  std::optional<WindowId> window;
  events_.WaitUntil(
      [&] {
        std::vector<WindowCandidate> windows = answering();
        std::erase_if(windows, [&](const WindowCandidate& w) {
          return answered_before.contains(w.id);
        });
        std::optional<std::size_t> i =
            ChooseWindow(windows, title, preferred_pid);
        if (i) window = windows[*i].id;
        return window.has_value();
      },
      new_window_ms);
  // No new window came in time, so a matching one that was already open is accepted, as when a
  // program reuses its window.
  if (!window) window = Find(title, preferred_pid);
  return window;
}

WindowActivator& RealWindowActivator() {
  static X11WindowActivator activator(RealEventPump());
  return activator;
}

}  // namespace skeinly::platform
