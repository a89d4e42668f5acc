#ifndef SKEINLY_TESTS_SUPPORT_RUN_COMMAND_H_
#define SKEINLY_TESTS_SUPPORT_RUN_COMMAND_H_

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace skeinly::testing {

struct CommandResult {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string out;  // what it wrote to standard output
};

// Runs `command` through the shell and collects its standard output.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    run.out.append(buffer.data(), n);
  }
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_RUN_COMMAND_H_
