#ifndef SKEINLY_PLATFORM_X11_X11_KEY_SENDER_H_
#define SKEINLY_PLATFORM_X11_X11_KEY_SENDER_H_

#include <chrono>
#include <memory>
#include <vector>

#include "platform/event_pump.h"
#include "platform/key_notation.h"
#include "platform/key_sender.h"

namespace skeinly::platform {

class X11Desktop;
class X11Keyboard;

// How long each editor step waits for its visible effect before it gives up.
// The defaults are what the program uses; a test that expects no effect
// passes shorter ones.
struct KeyWaits {
  std::chrono::milliseconds effect{5000};  // for each visible effect
  std::chrono::milliseconds menu{2000};    // Alt+letter -> its menu
  // The least wait for the menu of a MenuEffect::kNone command in a window
  // that has opened a menu before (more when it took long then).
  std::chrono::milliseconds optional_menu{400};
  std::chrono::milliseconds title{3000};  // dialog gone -> title names the file
};

// Keystrokes through XTest on the display Qt uses. The editor steps wait for
// what a person would see: the title change of a paste, the menu pop-up,
// the dialog taking the focus; the short settles after them are what dialogs
// need before they take keys (GTK's ignore Enter for a moment after they
// appear). Every settle follows a visible effect, never stands alone: how
// long a window takes to react depends on the machine's load, what it shows
// does not.
class X11KeySender : public KeySender {
 public:
  static constexpr int kMenuSettleMs = 50;       // menu shown -> its letter
  static constexpr int kDialogSettleMs = 300;    // dialog active -> typing
  static constexpr int kLocationSettleMs = 150;  // Ctrl+L -> the path
  static constexpr int kBeforeEnterMs = 300;     // path typed -> Enter
  static constexpr int kKeymapSettleMs = 200;    // before spare keys go

  explicit X11KeySender(EventPump& events, const KeyWaits& waits = {});
  ~X11KeySender() override;

  bool SendKeys(std::string_view notation) override;
  bool TypeText(std::string_view text) override;
  bool Paste(WindowId window) override;
  bool RunMenuCommand(WindowId window, std::string_view notation,
                      MenuEffect effect) override;
  bool EnterFileName(WindowId window, std::string_view path) override;
  void CloseDialog(WindowId window) override;

 private:
  X11Keyboard* Keyboard();
  bool SendSteps(const std::vector<KeyStep>& steps);
  // Types `text`; with `focus`, only while that window is active and
  // focused, checked before each key.
  bool TypeWithoutReleasing(std::string_view text, WindowId focus = 0);
  void ReleaseSpareKeysLater();
  void Settle(int ms);
  int MenuWaitMs(WindowId window, MenuEffect effect) const;

  EventPump& events_;
  const KeyWaits waits_;
  std::unique_ptr<X11Keyboard> keyboard_;
  // How long the last menu that opened took to show, and in which window.
  struct MenuLatency {
    WindowId window = 0;
    std::chrono::milliseconds took{0};
  };
  MenuLatency menu_latency_;
};

// The X11 implementation on the display Qt uses, waiting through
// RealEventPump(). Lives as long as the program.
KeySender& RealKeySender();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_X11_X11_KEY_SENDER_H_
