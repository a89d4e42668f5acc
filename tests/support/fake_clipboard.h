// Recording fake of platform::Clipboard.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_CLIPBOARD_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_CLIPBOARD_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"

namespace skeinly::fakes {

class FakeClipboard : public platform::Clipboard {
 public:
  // Logs "clipboard:<text>" on every SetText; `log` may be shared with the
  // other fakes to check the text is set before the paste.
  explicit FakeClipboard(std::vector<std::string>* log = nullptr)
      : log_(log ? log : &own_log_) {}

  void SetText(std::string_view text) override {
    text_ = std::string(text);
    log_->push_back("clipboard:" + text_);
  }
  std::string Text() override { return text_; }

  const std::vector<std::string>& log() const { return *log_; }

 private:
  std::string text_;
  std::vector<std::string> own_log_;
  std::vector<std::string>* log_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_CLIPBOARD_H_
