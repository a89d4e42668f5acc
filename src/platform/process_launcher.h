#ifndef SKEINLY_PLATFORM_PROCESS_LAUNCHER_H_
#define SKEINLY_PLATFORM_PROCESS_LAUNCHER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// Starts external programs (editors, the browser) the user configured.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;

  // Starts the program named by `command_setting`, a configured command
  // split into program and arguments by SplitCommandLine (command_line.h),
  // with each element of `args` appended as exactly one further argument:
  // a path or address with spaces, quotes or `;` is never split or
  // interpreted, and no shell is involved. The program is looked up in PATH
  // unless it holds a '/'. The child runs detached in a session of its own,
  // keeps running after we end, and is never left as a zombie of ours.
  // Returns the child's process id, or nullopt when nothing started: a blank
  // or unparsable setting, a program that is not found or not executable.
  virtual std::optional<std::int64_t> Start(
      std::string_view command_setting,
      const std::vector<std::string>& args) = 0;
};

// Why Start would start nothing for `command_setting`, in a few words for
// the user ("no program is set", "\"gimp\" is not found", ...); empty when
// the program is there to be started.
std::string StartProblem(std::string_view command_setting);

// The process-wide POSIX implementation.
ProcessLauncher& RealProcessLauncher();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_PROCESS_LAUNCHER_H_
