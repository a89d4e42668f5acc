// Runs a shell command for a test and returns what it printed.
#ifndef SKEINLY_TESTS_SUPPORT_SHELL_H_
#define SKEINLY_TESTS_SUPPORT_SHELL_H_

#include <cstdio>
#include <string>

namespace skeinly::fakes {

// The standard output of `command` run by /bin/sh; empty when it cannot run.
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_SHELL_H_
