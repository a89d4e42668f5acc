// Recording fake of platform::WindowActivator: a list of windows the test
// sets up, matched by the real title rules, and a log of every call.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_WINDOW_ACTIVATOR_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_WINDOW_ACTIVATOR_H_

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_activator.h"
#include "platform/window_match.h"

namespace skeinly::fakes {

class FakeWindowActivator : public platform::WindowActivator {
 public:
  // `log` may be shared with other fakes (FakeKeySender, FakeClipboard) to
  // see the order of activations and keystrokes; entries are
  // "activate:<title>", "activate:#<id>" and "wait:<title>".
  explicit FakeWindowActivator(std::vector<std::string>* log = nullptr)
      : log_(log ? log : &own_log_) {}

  // Adds a window and returns its id (1, 2, ...).
  platform::WindowId AddWindow(std::string title,
                               std::int64_t pid = platform::kAnyProcess) {
    platform::WindowId id = next_id_++;
    windows.push_back({id, std::move(title), pid});
    return id;
  }

  void RemoveWindow(platform::WindowId id) {
    std::erase_if(windows, [id](const auto& w) { return w.id == id; });
  }

  std::optional<platform::WindowId> ActivateByTitle(
      std::string_view title, std::int64_t preferred_pid) override {
    log_->push_back("activate:" + std::string(title));
    std::optional<platform::WindowId> found = Find(title, preferred_pid);
    if (!found || refuse_focus) return std::nullopt;
    active = *found;
    return found;
  }

  bool Activate(platform::WindowId window) override {
    log_->push_back("activate:#" + std::to_string(window));
    bool exists =
        std::any_of(windows.begin(), windows.end(),
                    [window](const auto& w) { return w.id == window; });
    if (!exists || refuse_focus) return false;
    active = window;
    return true;
  }

  std::optional<platform::WindowId> WaitForWindow(std::string_view title,
                                                  std::int64_t preferred_pid,
                                                  int timeout_ms) override {
    log_->push_back("wait:" + std::string(title));
    last_wait_ms = timeout_ms;
    if (before_wait) before_wait();
    return Find(title, preferred_pid);
  }

  const std::vector<std::string>& log() const { return *log_; }

  std::vector<platform::WindowCandidate> windows;
  // Windows exist but none takes the focus (every activation fails).
  bool refuse_focus = false;
  // Runs at the start of WaitForWindow, e.g. to add the window of the
  // program the test has just "started".
  std::function<void()> before_wait;
  platform::WindowId active = 0;
  int last_wait_ms = 0;

 private:
  std::optional<platform::WindowId> Find(std::string_view title,
                                         std::int64_t preferred_pid) const {
    std::optional<std::size_t> i =
        platform::ChooseWindow(windows, title, preferred_pid);
    if (!i) return std::nullopt;
    return windows[*i].id;
  }

  std::vector<std::string> own_log_;
  std::vector<std::string>* log_;
  platform::WindowId next_id_ = 1;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_WINDOW_ACTIVATOR_H_
