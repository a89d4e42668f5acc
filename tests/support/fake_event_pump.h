// Recording fake of platform::EventPump.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_EVENT_PUMP_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_EVENT_PUMP_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/event_pump.h"

namespace skeinly::fakes {

class FakeEventPump : public platform::EventPump {
 public:
  // Logs "yield" and "wait:<timeout>"; `log` may be shared with the other
  // fakes to check the order of steps.
  explicit FakeEventPump(std::vector<std::string>* log = nullptr)
      : log_(log ? log : &own_log_) {}

  // Runs `on_yield` (if set) in place of the window events a yield would
  // serve.
  void YieldOnce() override {
    ++yields_;
    log_->push_back("yield");
    if (on_yield) on_yield();
  }

  // Checks `done` up to `polls` times, running `on_poll` (if set) before
  // each check: a stand-in for the events that would arrive meanwhile. No
  // time passes.
  bool WaitUntil(std::function<bool()> done, int timeout_ms) override {
    log_->push_back("wait:" + std::to_string(timeout_ms));
    for (int i = 0; i < polls; ++i) {
      if (on_poll) on_poll();
      if (done()) return true;
    }
    return done();
  }

  int yields() const { return yields_; }
  const std::vector<std::string>& log() const { return *log_; }

  std::function<void()> on_yield;
  std::function<void()> on_poll;
  int polls = 1;

 private:
  int yields_ = 0;
  std::vector<std::string> own_log_;
  std::vector<std::string>* log_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_EVENT_PUMP_H_
