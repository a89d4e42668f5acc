// Recording fake of platform::Pointer.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_POINTER_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_POINTER_H_

#include <string>
#include <vector>

#include "platform/pointer.h"

namespace skeinly::fakes {

class FakePointer : public platform::Pointer {
 public:
  // Logs "pointer:busy" / "pointer:default"; `log` may be shared with the
  // other fakes to check the order of steps.
  explicit FakePointer(std::vector<std::string>* log = nullptr)
      : log_(log ? log : &own_log_) {}

  void SetBusy() override {
    busy_ = true;
    log_->push_back("pointer:busy");
  }
  void SetDefault() override {
    busy_ = false;
    log_->push_back("pointer:default");
  }

  bool busy() const { return busy_; }
  const std::vector<std::string>& log() const { return *log_; }

 private:
  bool busy_ = false;
  std::vector<std::string> own_log_;
  std::vector<std::string>* log_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_POINTER_H_
