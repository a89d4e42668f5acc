#ifndef SKEINLY_PLATFORM_X11_X11_KEYBOARD_H_
#define SKEINLY_PLATFORM_X11_X11_KEYBOARD_H_

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/key_notation.h"
#include "platform/x11/x11_desktop.h"

namespace skeinly::platform {

// Presses keys by keysym through the XTest extension, as if typed on the
// keyboard of the X display. A keysym the keymap lacks (most non-ASCII
// letters) is bound to a spare keycode. The binding has to outlive the key
// press until the receiving program has read the key, since a program reads
// the keymap only when it handles the mapping change; so bindings stay until
// ReleaseSpareKeys().
class X11Keyboard {
 public:
  explicit X11Keyboard(X11Desktop& desktop);
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // Presses the step's modifiers, then its key, and releases them in the
  // reverse order. False, with nothing pressed, when the key has no keycode
  // and no spare keycode is left.
  [[nodiscard]] bool Press(const KeyStep& step);

  // A keycode and whether Shift goes with it.
  struct Key {
    unsigned code = 0;
    bool shift = false;
  };
  // The key that types the character of `keysym` in its case, even while
  // Caps Lock is on, bound to a spare keycode when the keymap lacks it;
  // nullopt when no spare keycode is left. Asks the server (round trips).
  std::optional<Key> KeyFor(std::uint32_t keysym);
  // Presses and releases `key`, with Shift when it says so. Sends input
  // only: it waits for no reply, so it may run while the server is grabbed.
  [[nodiscard]] bool Tap(const Key& key) { return PressKey(key, 0); }

  bool HasSpareBindings() const { return !bound_.empty(); }

  // Restores the spare keycodes to unbound. Not done on destruction: at the
  // program's end the display may be closed already.
  void ReleaseSpareKeys();

 private:
  std::optional<Key> Resolve(std::uint32_t keysym);
  bool PressKey(const Key& key, unsigned modifiers);
  bool CapsLockOn();
  void SendKeycode(unsigned code, bool press);

  X11Desktop& desktop_;
  std::vector<unsigned> spare_codes_;
  std::map<std::uint32_t, unsigned> bound_;  // keysym -> spare keycode
  int keysyms_per_code_ = 1;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_X11_X11_KEYBOARD_H_
