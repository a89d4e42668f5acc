#include "platform/x11/x11_key_sender.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/qt/qt_event_pump.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_keyboard.h"

namespace skeinly::platform {

namespace {

int Ms(std::chrono::milliseconds wait) {
  return static_cast<int>(wait.count());
}

}  // namespace

X11KeySender::X11KeySender(EventPump& events, const KeyWaits& waits)
    : events_(events), waits_(waits) {}

X11KeySender::~X11KeySender() = default;

X11Keyboard* X11KeySender::Keyboard() {
  if (!keyboard_) {
    X11Desktop* desktop = X11Desktop::Get();
    if (!desktop) return nullptr;
    keyboard_ = std::make_unique<X11Keyboard>(*desktop);
  }
  return keyboard_.get();
}

void X11KeySender::Settle(int ms) {
  events_.WaitUntil([] { return false; }, ms);
}

bool X11KeySender::SendSteps(const std::vector<KeyStep>& steps) {
  X11Keyboard* keyboard = Keyboard();
  if (!keyboard) return false;
  for (const KeyStep& step : steps) {
    if (!keyboard->Press(step)) return false;
  }
  return true;
}

void X11KeySender::ReleaseSpareKeysLater() {
  if (!keyboard_ || !keyboard_->HasSpareBindings()) return;
  // The receiving program reads the keymap when it handles the mapping
  // change; give it time to read the keys typed with the spare keycodes.
  Settle(kKeymapSettleMs);
  keyboard_->ReleaseSpareKeys();
}

bool X11KeySender::SendKeys(std::string_view notation) {
  std::optional<std::vector<KeyStep>> steps = ParseKeyNotation(notation);
  bool sent = steps && SendSteps(*steps);
  ReleaseSpareKeysLater();
  return sent;
}

bool X11KeySender::TypeWithoutReleasing(std::string_view text, WindowId focus) {
  X11Keyboard* keyboard = Keyboard();
  X11Desktop* desktop = X11Desktop::Get();
  std::optional<std::vector<std::uint32_t>> code_points = DecodeUtf8(text);
  if (!keyboard || !code_points) return false;
  std::vector<std::uint32_t> keysyms;
  for (std::uint32_t code_point : *code_points) {
    keysyms.push_back(KeysymForCodePoint(code_point));
    // A character that cannot be typed would silently change the text.
    if (keysyms.back() == 0) return false;
  }
  // With `focus`, each key goes out only while that window holds the focus,
  // checked with other clients held off until the server has taken the key:
  // a window that takes the focus mid-text gets no key at all. Only the
  // sending happens under the grab; finding the key asks the server first.
  auto type = [&](std::uint32_t keysym) -> std::optional<bool> {
    std::optional<X11Keyboard::Key> key = keyboard->KeyFor(keysym);
    if (!key) return false;
    if (focus == 0) return keyboard->Tap(*key);
    if (desktop == nullptr) return std::nullopt;
    return desktop->WhileFocused(focus, [&] { return keyboard->Tap(*key); });
  };
  for (std::uint32_t keysym : keysyms) {
    std::optional<bool> typed = type(keysym);
    if (!typed) return false;
    if (*typed) continue;
    // Out of spare keycodes: let the program read what was typed with them
    // before they are bound anew.
    Settle(kKeymapSettleMs);
    keyboard->ReleaseSpareKeys();
    typed = type(keysym);
    if (!typed || !*typed) return false;
  }
  return true;
}

bool X11KeySender::TypeText(std::string_view text) {
  bool typed = TypeWithoutReleasing(text);
  ReleaseSpareKeysLater();
  return typed;
}

bool X11KeySender::Paste(WindowId window) {
  X11Desktop* desktop = X11Desktop::Get();
  if (!desktop) return false;
  std::optional<std::string> before = desktop->Title(window);
  if (!before || !desktop->IsActiveAndFocused(window) || !SendKeys("^v")) {
    return false;
  }
  return events_.WaitUntil(
      [&] {
        std::optional<std::string> now = desktop->Title(window);
        return now && *now != *before;
      },
      Ms(waits_.effect));
}

int X11KeySender::MenuWaitMs(WindowId window, MenuEffect effect) const {
  // An editor without the menu of an optional command shows nothing at all,
  // so the whole wait would be spent on every call. How fast this window
  // opened a menu before tells how long it needs; a slow one gets longer,
  // so its letter taken as text is still seen and undone.
  if (effect != MenuEffect::kNone || menu_latency_.window != window) {
    return Ms(waits_.menu);
  }
  const auto scaled = static_cast<int>(menu_latency_.took.count()) * 5;
  const int longest = Ms(waits_.menu);
  return std::clamp(scaled, std::min(Ms(waits_.optional_menu), longest),
                    longest);
}

bool X11KeySender::RunMenuCommand(WindowId window, std::string_view notation,
                                  MenuEffect effect) {
  X11Desktop* desktop = X11Desktop::Get();
  std::optional<std::vector<KeyStep>> steps = ParseKeyNotation(notation);
  if (!desktop || !steps || steps->empty() ||
      !desktop->IsActiveAndFocused(window)) {
    return false;
  }
  std::set<WindowId> popups_before = desktop->PopupWindows();
  auto menu_open = [&] {
    for (WindowId popup : desktop->PopupWindows()) {
      if (!popups_before.contains(popup)) return true;
    }
    return false;
  };
  // A menu left open by a command letter it does not know is closed again,
  // so the editor is left as it was.
  auto give_up = [&] {
    if (menu_open()) (void)SendKeys("{ESC}");
    return false;
  };
  std::optional<std::string> title_before = desktop->Title(window);
  // Qt's text fields take Alt+letter as the letter when no menu answers it:
  // the document shows as modified, and no menu is coming.
  auto taken_as_text = [&] {
    if (!title_before || title_before->starts_with('*')) return false;
    return desktop->Title(window) == "*" + *title_before;
  };
  if (!SendSteps({steps->front()})) return false;
  const auto sent = std::chrono::steady_clock::now();
  events_.WaitUntil([&] { return menu_open() || taken_as_text(); },
                    MenuWaitMs(window, effect));
  if (!menu_open()) {
    if (taken_as_text() && desktop->IsActiveAndFocused(window) &&
        SendKeys("^z")) {
      events_.WaitUntil([&] { return desktop->Title(window) == title_before; },
                        Ms(waits_.effect));
    }
    return give_up();
  }
  menu_latency_ = {window,
                   std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - sent)};
  Settle(kMenuSettleMs);
  if (!SendSteps({steps->begin() + 1, steps->end()})) return give_up();
  if (effect == MenuEffect::kNone) {
    bool closed = events_.WaitUntil(
        [&] { return !menu_open() && desktop->IsActiveAndFocused(window); },
        Ms(waits_.effect));
    return closed || give_up();
  }
  bool dialog_active = events_.WaitUntil(
      [&] {
        WindowId active = desktop->ActiveWindow();
        return active != 0 && active != window &&
               desktop->BelongsTo(active, window) &&
               desktop->IsActiveAndFocused(active);
      },
      Ms(waits_.effect));
  if (!dialog_active) return give_up();
  Settle(kDialogSettleMs);
  return true;
}

bool X11KeySender::EnterFileName(WindowId window, std::string_view path) {
  X11Desktop* desktop = X11Desktop::Get();
  if (!desktop || !IsTypableFileName(path)) return false;
  WindowId dialog = desktop->ActiveWindow();
  if (dialog == 0 || dialog == window || !desktop->BelongsTo(dialog, window) ||
      !desktop->IsActiveAndFocused(dialog)) {
    return false;
  }
  // GTK's file chooser opens its location field on a typed "/" and loses
  // the next character; Ctrl+L opens it first (Qt's dialog ignores it).
  if (!SendKeys("^l")) return false;
  Settle(kLocationSettleMs);
  bool typed = TypeWithoutReleasing(path, dialog);
  if (typed) {
    Settle(kBeforeEnterMs);
    // Delete drops a completion the dialog may have proposed behind the
    // caret, so Enter takes the path exactly as typed.
    typed = desktop->IsActiveAndFocused(dialog) && SendKeys("{DELETE}~");
  }
  bool back = typed && events_.WaitUntil(
                           [&] { return desktop->IsActiveAndFocused(window); },
                           Ms(waits_.effect));
  // The dialog goes before the editor has read or written the file; its
  // title names the file once it has. A dialog that went without taking the
  // path (a mistyped folder, a refused save) leaves the title without it.
  std::string_view name = path.substr(path.rfind('/') + 1);
  bool named =
      back && events_.WaitUntil(
                  [&] {
                    std::optional<std::string> title = desktop->Title(window);
                    return title && title->find(name) != std::string::npos;
                  },
                  Ms(waits_.title));
  // The dialog has gone (or never took the path): its keys have been read.
  if (keyboard_) keyboard_->ReleaseSpareKeys();
  return named;
}

void X11KeySender::CloseDialog(WindowId window) {
  X11Desktop* desktop = X11Desktop::Get();
  if (!desktop) return;
  const WindowId active = desktop->ActiveWindow();
  if (active == 0 || active == window || !desktop->BelongsTo(active, window) ||
      !desktop->IsActiveAndFocused(active)) {
    return;
  }
  (void)SendKeys("{ESC}");
}

KeySender& RealKeySender() {
  static X11KeySender sender(RealEventPump());
  return sender;
}

}  // namespace skeinly::platform
