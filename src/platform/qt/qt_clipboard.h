#ifndef SKEINLY_PLATFORM_QT_QT_CLIPBOARD_H_
#define SKEINLY_PLATFORM_QT_QT_CLIPBOARD_H_

#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace skeinly::platform {

// The clipboard of QGuiApplication (the X11 CLIPBOARD selection).
class QtClipboard : public Clipboard {
 public:
  void SetText(std::string_view text) override;
  std::string Text() override;
};

// The Qt implementation (QGuiApplication::clipboard()); needs a running
// QGuiApplication.
Clipboard& RealClipboard();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_CLIPBOARD_H_
