#ifndef SKEINLY_PLATFORM_KEY_SENDER_H_
#define SKEINLY_PLATFORM_KEY_SENDER_H_

#include <string_view>

#include "platform/window_activator.h"

namespace skeinly::platform {

// What a menu command is expected to do once its menu has opened.
enum class MenuEffect {
  kOpensDialog,  // e.g. Open or Save As: a file dialog becomes active
  kNone,         // nothing visible beyond the menu closing again; for a
                 // command the editor may lack (Window > Tile), whose menu
                 // is given a shorter wait
};

// Synthesizes keystrokes for the window that is active (activate it first
// through WindowActivator). Key notation: "%" Alt, "^" Ctrl, "+" Shift before
// a key, "~" Enter, "{x}" the key x itself, "{ENTER}", "{TAB}", "{ESC}" ...;
// letters name keys, so "%FO" is Alt+F, then O (see key_notation.h).
// Literal text is typed character for character, the notation's characters
// and non-ASCII letters included.
//
// The editor steps wait for the visible effect of their keys, each wait
// bounded to a few seconds and serving our own events (the editor's paste
// asks our process for the clipboard). A step whose effect does not show
// returns false and the caller must type nothing more: the keys could
// otherwise land in some other window. Without an X11 session every call
// fails and nothing is sent.
class KeySender {
 public:
  virtual ~KeySender() = default;

  // Sends keys in the notation above; false (nothing sent) when the notation
  // is malformed or a key is unknown to the keyboard.
  [[nodiscard]] virtual bool SendKeys(std::string_view notation) = 0;

  // Types UTF-8 `text` as it stands (a line feed as Enter, a tab as Tab);
  // false, with nothing typed, when it is not valid UTF-8 or holds another
  // control character.
  [[nodiscard]] virtual bool TypeText(std::string_view text) = 0;

  // Ctrl+V into `window`; true once its title has changed (the pasted text
  // arrived and the document shows as modified).
  [[nodiscard]] virtual bool Paste(WindowId window) = 0;

  // Runs the menu command `notation` ("%FO": Alt+F opens the menu, then O)
  // in `window`: true once the menu appeared and the command showed `effect`
  // (a new active dialog, settled so it takes Enter). When the menu does not
  // appear, the command letters are not sent, so they cannot end up as text;
  // an editor that took the Alt+letter itself as text (Qt's do) gets it
  // undone when that is visible in its title ("*" newly added).
  [[nodiscard]] virtual bool RunMenuCommand(WindowId window,
                                            std::string_view notation,
                                            MenuEffect effect) = 0;

  // Types `path` into the active file dialog over `window` and confirms with
  // Enter; true once the dialog has gone, `window` is active again and its
  // title names the file (its last path component): the editor has then
  // opened or written it. Opens the dialog's location field first, so the
  // path is taken as typed in both Qt's and GTK's file dialogs. Before every
  // key the dialog must still be the active, focused window: when another
  // window took the focus, typing stops at that key and nothing more is
  // sent. `path` must not end in "/"; one that IsTypableFileName()
  // (key_notation.h) refuses types nothing.
  [[nodiscard]] virtual bool EnterFileName(WindowId window,
                                           std::string_view path) = 0;

  // Escape into the window of `window`'s that is active now (the file dialog
  // a failed step left open, or a message it raised), so the editor is left
  // as it was; nothing when the active, focused window is not one of
  // `window`'s own dialogs.
  virtual void CloseDialog(WindowId window) = 0;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_KEY_SENDER_H_
