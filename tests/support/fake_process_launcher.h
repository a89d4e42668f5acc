// Recording fake of platform::ProcessLauncher.
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_PROCESS_LAUNCHER_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_PROCESS_LAUNCHER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/process_launcher.h"

namespace skeinly::fakes {

class FakeProcessLauncher : public platform::ProcessLauncher {
 public:
  struct Call {
    std::string command_setting;
    std::vector<std::string> args;
  };

  // Logs "start:<setting>" followed by "|<arg>" for each argument; `log` may
  // be shared with the other fakes to check the order of steps.
  explicit FakeProcessLauncher(std::vector<std::string>* log = nullptr)
      : log_(log ? log : &own_log_) {}

  // Like the real launcher, nothing starts for a blank or unparsable
  // setting, or when fail_all is set (a program that is not found);
  // otherwise the next fake pid is returned.
  std::optional<std::int64_t> Start(
      std::string_view command_setting,
      const std::vector<std::string>& args) override {
    calls_.push_back({std::string(command_setting), args});
    std::string entry = "start:" + std::string(command_setting);
    for (const std::string& arg : args) entry += "|" + arg;
    log_->push_back(entry);
    const auto words = platform::SplitCommandLine(command_setting);
    if (fail_all || !words || words->empty()) return std::nullopt;
    ++started_;
    return next_pid_++;
  }

  const std::vector<Call>& calls() const { return calls_; }
  // How many calls would have started a program.
  int started() const { return started_; }
  const std::vector<std::string>& log() const { return *log_; }

  bool fail_all = false;

 private:
  std::vector<Call> calls_;
  int started_ = 0;
  std::int64_t next_pid_ = 4242;
  std::vector<std::string> own_log_;
  std::vector<std::string>* log_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_PROCESS_LAUNCHER_H_
