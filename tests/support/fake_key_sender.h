// Recording fake of platform::KeySender: logs what would be typed, in the
// key notation, and can fail at a chosen step.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_KEY_SENDER_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_KEY_SENDER_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_notation.h"
#include "platform/key_sender.h"

namespace skeinly::fakes {

class FakeKeySender : public platform::KeySender {
 public:
  // Entries: "keys:<notation>" for keys and "text:<text>" for literal text.
  // The editor steps log what the real sender types: Paste "keys:^V";
  // RunMenuCommand "keys:<notation>"; EnterFileName "text:<path>" then
  // "keys:~". `log` may be shared with FakeWindowActivator.
  explicit FakeKeySender(std::vector<std::string>* log = nullptr)
      : log_(log ? log : &own_log_) {}

  bool SendKeys(std::string_view notation) override {
    return Step({"keys:" + std::string(notation)});
  }
  bool TypeText(std::string_view text) override {
    return Step({"text:" + std::string(text)});
  }
  bool Paste(platform::WindowId window) override {
    windows.push_back(window);
    return Step({"keys:^V"});
  }
  bool RunMenuCommand(platform::WindowId window, std::string_view notation,
                      platform::MenuEffect) override {
    windows.push_back(window);
    return Step({"keys:" + std::string(notation)});
  }
  bool EnterFileName(platform::WindowId window,
                     std::string_view path) override {
    windows.push_back(window);
    // As the real sender: a path it cannot type exactly is not typed at all.
    if (!platform::IsTypableFileName(path)) {
      ++calls;
      return false;
    }
    return Step({"text:" + std::string(path), "keys:~"});
  }

  void CloseDialog(platform::WindowId window) override {
    windows.push_back(window);
    log_->push_back("close-dialog");
  }

  const std::vector<std::string>& log() const { return *log_; }

  // The 0-based number of the call that fails (its effect did not show);
  // it logs nothing. -1: every call succeeds.
  int fail_at_call = -1;
  int calls = 0;
  // The window each editor step was aimed at, in order.
  std::vector<platform::WindowId> windows;

 private:
  bool Step(std::vector<std::string> entries) {
    if (calls++ == fail_at_call) return false;
    log_->insert(log_->end(), entries.begin(), entries.end());
    return true;
  }

  std::vector<std::string> own_log_;
  std::vector<std::string>* log_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_KEY_SENDER_H_
