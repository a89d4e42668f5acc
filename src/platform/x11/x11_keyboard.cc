/*
 * Turns keysyms into key events on the X display. The constructor collects the keycodes that carry
 * no keysym. Resolve() looks first among the bindings already made, then in the keymap's first
 * group, and last binds the next spare keycode; Press() and KeyFor() both start there, and
 * PressKey() sends what they found. Bindings pile up in bound_ until ReleaseSpareKeys() drops them
 * together, so a caller left without a key can release them and try again.
 */
#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern "C" {
#include <xdo.h>
}

namespace skeinly::platform {

X11Keyboard::X11Keyboard(X11Desktop& desktop) : desktop_(desktop) {
  Display* display = desktop_.display();
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low),
                                    high - low + 1, &keysyms_per_code_);
  // Without a map the spare list stays empty, so only keysyms the keymap already has can be
  // resolved.
  if (!map) return;
  for (int code = low; code <= high; ++code) {
    bool empty = true;
    for (int k = 0; k < keysyms_per_code_; ++k) {
      // The map is one flat array that starts at `low`: with low 8 and 7 keysyms per code, keycode
      // 10 owns entries 14 to 20.
      empty = empty && map[(code - low) * keysyms_per_code_ + k] == NoSymbol;
    }
    if (empty) spare_codes_.push_back(static_cast<unsigned>(code));
  }
  XFree(map);
}

std::optional<X11Keyboard::Key> X11Keyboard::Resolve(std::uint32_t keysym) {
  Display* display = desktop_.display();
  if (auto bound = bound_.find(keysym); bound != bound_.end()) {
    return Key{bound->second, false};
  }
  KeyCode code = XKeysymToKeycode(display, keysym);
  if (code != 0) {
    // The keycode found may hold the keysym in another group or on a higher level, where neither a
    // plain nor a shifted press reaches it. Such a keysym, like one that needs AltGr, falls
    // through to a spare keycode.
    if (XkbKeycodeToKeysym(display, code, 0, 0) == keysym) {
      return Key{code, false};
    }
    if (XkbKeycodeToKeysym(display, code, 0, 1) == keysym) {
      return Key{code, true};
    }
  }
  if (bound_.size() >= spare_codes_.size()) return std::nullopt;
  // The number of bindings doubles as the index of the next free code: with three bound,
  // spare_codes_[3] is next. This holds because bindings are never removed singly.
  unsigned spare = spare_codes_[bound_.size()];
  // The same keysym on every level, so a held Shift cannot change it.
  std::vector<KeySym> syms(static_cast<std::size_t>(keysyms_per_code_),
                           static_cast<KeySym>(keysym));
  XChangeKeyboardMapping(display, static_cast<int>(spare), keysyms_per_code_,
                         syms.data(), 1);
  XSync(display, False);
  bound_[keysym] = spare;
  return Key{spare, false};
}

// libxdo locks the key's group (0 here) around the event, so the keycode
// means what Resolve() read from the first group even while another layout
// is active.
void X11Keyboard::SendKeycode(unsigned code, bool press) {
  charcodemap_t key{};
  key.code = static_cast<KeyCode>(code);
  xdo_send_keysequence_window_list_do(desktop_.keyboard(), CURRENTWINDOW, &key,
                                      1, press ? 1 : 0, nullptr, 0);
}

bool X11Keyboard::CapsLockOn() {
  XkbStateRec state{};
  if (XkbGetState(desktop_.display(), XkbUseCoreKbd, &state) != Success) {
    return false;
  }
  return (state.locked_mods & LockMask) != 0;
}

bool X11Keyboard::Press(const KeyStep& step) {
  std::optional<Key> key = Resolve(step.keysym);
  return key && PressKey(*key, step.modifiers);
}

std::optional<X11Keyboard::Key> X11Keyboard::KeyFor(std::uint32_t keysym) {
  std::optional<Key> key = Resolve(keysym);
  if (!key) return std::nullopt;
  // Caps Lock swaps the case of letters; Shift swaps it back.
  KeySym lower = 0;
  KeySym upper = 0;
  XConvertCase(keysym, &lower, &upper);
  // With Caps Lock on, "a" goes out with Shift and "A" without it. Digits have no case and stay as
  // resolved, as do spare keycodes, whose levels are all alike.
  if (lower != upper && !bound_.contains(keysym) && CapsLockOn()) {
    key->shift = !key->shift;
  }
  return key;
}

bool X11Keyboard::PressKey(const Key& key, unsigned modifiers) {
  std::vector<unsigned> held;
  const std::pair<unsigned, KeySym> modifier_keys[] = {
      {kCtrlKey, XK_Control_L}, {kAltKey, XK_Alt_L}, {kShiftKey, XK_Shift_L}};
  for (const auto& [bit, sym] : modifier_keys) {
    bool wanted = (modifiers & bit) != 0 || (bit == kShiftKey && key.shift);
    if (!wanted) continue;
    // Modifier keycodes are all looked up before the first press, so a missing one ends the call
    // with no key left held down.
    KeyCode code = XKeysymToKeycode(desktop_.display(), sym);
    if (code == 0) return false;
    held.push_back(code);
  }
  for (unsigned code : held) SendKeycode(code, true);
  SendKeycode(key.code, true);
  SendKeycode(key.code, false);
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    SendKeycode(*it, false);
  }
  desktop_.Flush();
  return true;
}

void X11Keyboard::ReleaseSpareKeys() {
  if (bound_.empty()) return;
  Display* display = desktop_.display();
  std::vector<KeySym> none(static_cast<std::size_t>(keysyms_per_code_),
                           NoSymbol);
  for (const auto& [keysym, code] : bound_) {
    XChangeKeyboardMapping(display, static_cast<int>(code), keysyms_per_code_,
                           none.data(), 1);
  }
  XSync(display, False);
  bound_.clear();
}

}  // namespace skeinly::platform
