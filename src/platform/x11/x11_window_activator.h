#ifndef SKEINLY_PLATFORM_X11_X11_WINDOW_ACTIVATOR_H_
#define SKEINLY_PLATFORM_X11_X11_WINDOW_ACTIVATOR_H_

#include "platform/event_pump.h"
#include "platform/window_activator.h"

namespace skeinly::platform {

// Activation through the window manager (_NET_ACTIVE_WINDOW), or by raising
// and focusing the window when none runs. Titles are compared by
// MatchTitle, never as patterns.
class X11WindowActivator : public WindowActivator {
 public:
  // How long a window may take to become active and focused.
  static constexpr int kActivateWaitMs = 3000;
  // How long a program already running may take to show a new window.
  static constexpr int kNewWindowWhileRunningMs = 3000;

  explicit X11WindowActivator(EventPump& events);

  std::optional<WindowId> ActivateByTitle(std::string_view title,
                                          std::int64_t preferred_pid) override;
  bool Activate(WindowId window) override;
  std::optional<WindowId> WaitForWindow(std::string_view title,
                                        std::int64_t preferred_pid,
                                        int timeout_ms) override;

 private:
  std::optional<WindowId> Find(std::string_view title,
                               std::int64_t preferred_pid);

  EventPump& events_;
};

// The X11 implementation on the display Qt uses, waiting through
// RealEventPump(). Lives as long as the program.
WindowActivator& RealWindowActivator();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_X11_X11_WINDOW_ACTIVATOR_H_
