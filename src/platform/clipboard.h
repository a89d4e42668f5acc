#ifndef SKEINLY_PLATFORM_CLIPBOARD_H_
#define SKEINLY_PLATFORM_CLIPBOARD_H_

#include <string>
#include <string_view>

namespace skeinly::platform {

// The desktop clipboard. On X11 the text stays with our process: a program
// that pastes asks us for it, so code waiting for such a paste must keep
// serving events (EventPump::WaitUntil), never sleep. The text is gone when
// our process ends unless a clipboard manager keeps it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Replaces the clipboard's text with UTF-8 `text`.
  virtual void SetText(std::string_view text) = 0;

  // The clipboard's current text as UTF-8, empty when it holds none.
  virtual std::string Text() = 0;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_CLIPBOARD_H_
