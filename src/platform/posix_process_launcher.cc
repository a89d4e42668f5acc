#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/command_line.h"
#include "platform/process_launcher.h"

extern char** environ;

namespace skeinly::platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// The file that execvp would run for `program`, found here in the parent:
// after fork only async-signal-safe calls are allowed, and execvp's search
// is not one of them.
std::optional<std::string> FindProgram(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    if (IsExecutableFile(program)) return program;
    return std::nullopt;
  }
  const char* path_env = std::getenv("PATH");
  std::string_view search =
      path_env ? path_env : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = search.find(':');
    std::string_view folder = search.substr(0, colon);
    if (folder.empty()) folder = ".";
    std::string candidate;
    candidate.reserve(folder.size() + 1 + program.size());
    candidate.append(folder).append(1, '/').append(program);
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    search.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string StartProblem(std::string_view command_setting) {
  const std::optional<std::vector<std::string>> words =
      SplitCommandLine(command_setting);
  if (!words) return "its command line cannot be read";
  if (words->empty()) return "no program is set";
  const std::string& program = words->front();
  if (FindProgram(program)) return {};
  struct stat st;
  if (program.find('/') != std::string::npos &&
      stat(program.c_str(), &st) == 0) {
    return "\"" + program + "\" is not an executable program";
  }
  return "\"" + program + "\" is not found";
}

namespace {

// What the intermediate child and the program's own process report back
// through the pipe: the program's pid, or the errno of a failed exec.
struct Report {
  enum Kind : int { kStarted, kExecFailed } kind;
  int value;
};

void WriteReport(int fd, Report report) {
  // Best effort: a report that cannot be written reads as "not started".
  ssize_t ignored = write(fd, &report, sizeof report);
  (void)ignored;
}

class PosixProcessLauncher : public ProcessLauncher {
 public:
  std::optional<std::int64_t> Start(
      std::string_view command_setting,
      const std::vector<std::string>& args) override {
    std::optional<std::vector<std::string>> words =
        SplitCommandLine(command_setting);
    if (!words || words->empty()) return std::nullopt;
    std::optional<std::string> program = FindProgram(words->front());
    if (!program) return std::nullopt;
    for (const std::string& arg : args) words->push_back(arg);
    for (const std::string& word : *words) {
      if (word.find('\0') != std::string::npos) return std::nullopt;
    }

    std::vector<char*> argv;
    argv.reserve(words->size() + 1);
    for (std::string& word : *words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;

    // Two forks: the intermediate child starts the program in a new session
    // and exits at once, so the program is adopted by init (no zombie of
    // ours, and it outlives us); the close-on-exec pipe tells us whether the
    // exec itself worked.
    const pid_t middle = fork();
    if (middle < 0) {
      close(fds[0]);
      close(fds[1]);
      return std::nullopt;
    }
    if (middle == 0) {
      close(fds[0]);
      setsid();
      const pid_t child = fork();
      if (child == 0) {
        // The program starts with a clean signal state, not with what this
        // program blocked or ignored.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal) {
          sigaction(signal, &default_action, nullptr);
        }
        execve(program->c_str(), argv.data(), environ);
        WriteReport(fds[1], {Report::kExecFailed, errno});
        _exit(127);
      }
      if (child > 0) WriteReport(fds[1], {Report::kStarted, child});
      _exit(0);
    }

    close(fds[1]);
    std::optional<std::int64_t> pid;
    bool exec_failed = false;
    Report report;
    while (true) {
      const ssize_t n = read(fds[0], &report, sizeof report);
      if (n < 0 && errno == EINTR) continue;
      if (n != static_cast<ssize_t>(sizeof report)) break;  // EOF: all done
      if (report.kind == Report::kStarted) pid = report.value;
      if (report.kind == Report::kExecFailed) exec_failed = true;
    }
    close(fds[0]);
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (exec_failed) return std::nullopt;
    return pid;
  }
};

}  // namespace

ProcessLauncher& RealProcessLauncher() {
  static PosixProcessLauncher launcher;
  return launcher;
}

}  // namespace skeinly::platform
