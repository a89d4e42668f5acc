#ifndef SKEINLY_PLATFORM_X11_X11_DESKTOP_H_
#define SKEINLY_PLATFORM_X11_X11_DESKTOP_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/window_activator.h"
#include "platform/window_match.h"

struct _XDisplay;
struct xdo;

namespace skeinly::platform {

// What the window activator and the key sender read from and do to the X
// display Qt uses. Every query survives windows that vanish meanwhile (X
// errors are trapped, never fatal). Lives as long as the program.
class X11Desktop {
 public:
  // The desktop of Qt's X display; nullptr when Qt does not run on X11
  // (Wayland, offscreen) or there is no QGuiApplication.
  static X11Desktop* Get();

  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  _XDisplay* display() const { return display_; }
  xdo* keyboard() const { return xdo_; }

  // Managed top-level windows (the window manager's client list), or the
  // mapped top-level windows when no window manager runs.
  std::vector<WindowCandidate> TopLevelWindows();
  std::optional<std::string> Title(WindowId window);
  bool Exists(WindowId window);

  // The window the window manager calls active (else the top-level holding
  // the focus); 0 when none.
  WindowId ActiveWindow();
  // `window` is active and the keyboard focus is on it or inside it.
  bool IsActiveAndFocused(WindowId window);
  // Runs `send` (which sends input and returns whether it could) only when
  // `window` IsActiveAndFocused, with every other client held off from the
  // check until the server has taken what `send` sent: no other program can
  // move the focus in between, so the input reaches `window`. nullopt when
  // `window` was not focused and nothing ran. `send` must make no request
  // that waits on another client.
  std::optional<bool> WhileFocused(WindowId window,
                                   const std::function<bool()>& send);
  // Asks for `window` to be raised and focused (de-iconified if need be).
  void RequestActivation(WindowId window);

  // `dialog` is a window of `owner`'s program: transient for it, or of the
  // same process. Keeps typed paths out of windows that merely happen to
  // become active.
  bool BelongsTo(WindowId dialog, WindowId owner);

  // Mapped pop-up windows (menus and the like; tool tips excluded).
  std::set<WindowId> PopupWindows();

  void Flush();

 private:
  X11Desktop(_XDisplay* display, xdo* keyboard);
  bool HasWindowManager();
  // The window holding the keyboard focus and its ancestors up to (not
  // including) the root; empty when no window has the focus.
  std::vector<WindowId> FocusChain();
  WindowId FocusTopLevel();

  _XDisplay* display_;
  xdo* xdo_;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_X11_X11_DESKTOP_H_
