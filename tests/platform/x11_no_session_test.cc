// Without an X11 session (here Qt's offscreen platform, as on Wayland) no
// window is found and nothing is typed, while the clipboard still works.
#include <gtest/gtest.h>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/x11/x11_key_sender.h"
#include "platform/x11/x11_window_activator.h"

namespace skeinly::platform {
namespace {

TEST(NoX11SessionTest, ActivationAndKeysFail) {
  X11WindowActivator windows(RealEventPump());
  X11KeySender keys(RealEventPump());
  EXPECT_EQ(windows.ActivateByTitle("Untitled", kAnyProcess), std::nullopt);
  EXPECT_FALSE(windows.Activate(1));
  EXPECT_EQ(windows.WaitForWindow("Untitled", kAnyProcess, 100000),
            std::nullopt);
  EXPECT_FALSE(keys.SendKeys("%FO"));
  EXPECT_FALSE(keys.TypeText("/site/a.htm"));
  EXPECT_FALSE(keys.Paste(1));
  EXPECT_FALSE(keys.RunMenuCommand(1, "%FS", MenuEffect::kOpensDialog));
  EXPECT_FALSE(keys.EnterFileName(1, "/site/a.htm"));
}

TEST(NoX11SessionTest, ClipboardKeepsUtf8Text) {
  QtClipboard clipboard;
  const std::string text = "<P>caf\xc3\xa9 \xe2\x82\xac ~%+^{}</P>\n";
  clipboard.SetText(text);
  EXPECT_EQ(clipboard.Text(), text);
}

}  // namespace
}  // namespace skeinly::platform
