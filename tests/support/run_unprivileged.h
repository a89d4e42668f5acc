#ifndef SKEINLY_TESTS_SUPPORT_RUN_UNPRIVILEGED_H_
#define SKEINLY_TESTS_SUPPORT_RUN_UNPRIVILEGED_H_

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skeinly::testing {

// Who a child process becomes: its user, its group and the only other groups
// it is a member of.
struct Identity {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

// A user and group that own nothing on the machine, for checks that file
// permissions must bind.
inline constexpr uid_t kUnprivilegedUser = 4242;
inline const Identity kUnprivileged{kUnprivilegedUser, kUnprivilegedUser, {}};

namespace run_child_detail {

// The record the child sends for the identity it could not take.
inline constexpr int kCannotBecome = -1;

inline void Put(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

inline void PutRecord(int fd, int type, int line, const std::string& file,
                      const std::string& message) {
  const int head[] = {type, line, static_cast<int>(file.size()),
                      static_cast<int>(message.size())};
  Put(fd, head, sizeof(head));
  Put(fd, file.data(), file.size());
  Put(fd, message.data(), message.size());
}

inline std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// Takes `who`, for good: afterwards no way back to root is left. Empty when
// it worked, else why not.
inline std::string Become(const Identity& who) {
  if (::setgroups(who.groups.size(), who.groups.data()) != 0 ||
      ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0) {
    return std::strerror(errno);
  }
  if (::setuid(0) == 0 || ::geteuid() != who.uid) return "root stays reachable";
  return {};
}

// Marks the calling test skipped, from a function that returns a value.
inline void Skip(const std::string& why) { GTEST_SKIP() << why; }

}  // namespace run_child_detail

// Runs `checks` in a forked child, which first takes `who` when one is given
// (only root may). The GoogleTest failures and skips of `checks` are reported
// in the calling test at their file and line; a child that dies fails it.
// False when the checks did not run to their end because the child could not
// take `who` or they skipped: the calling test is then marked skipped with the
// reason.
inline bool RunInChild(const std::optional<Identity>& who,
                       const std::function<void()>& checks) {
  namespace detail = run_child_detail;
  int pipe[2];
  if (::pipe(pipe) != 0) {
    ADD_FAILURE() << "no pipe to a child: " << std::strerror(errno);
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "no child: " << std::strerror(errno);
    ::close(pipe[0]);
    ::close(pipe[1]);
    return false;
  }
  if (child == 0) {
    ::close(pipe[0]);
    if (who) {
      const std::string why = detail::Become(*who);
      if (!why.empty()) {
        detail::PutRecord(pipe[1], detail::kCannotBecome, 0, {}, why);
        ::_exit(0);
      }
    }
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter intercept(
          ::testing::ScopedFakeTestPartResultReporter::
              INTERCEPT_ONLY_CURRENT_THREAD,
          &results);
      try {
        checks();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "uncaught exception: " << error.what();
      } catch (...) {
        ADD_FAILURE() << "uncaught exception";
      }
    }
    for (int i = 0; i < results.size(); ++i) {
      const ::testing::TestPartResult& result = results.GetTestPartResult(i);
      detail::PutRecord(
          pipe[1], static_cast<int>(result.type()), result.line_number(),
          result.file_name() ? result.file_name() : "", result.message());
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  const std::string bytes = detail::ReadAll(pipe[0]);
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child ended "
                  << (WIFSIGNALED(status)
                          ? "by signal " + std::to_string(WTERMSIG(status))
                          : "with status " +
                                std::to_string(WEXITSTATUS(status)));
  }
  std::optional<std::string> skipped;
  for (std::size_t at = 0; at + 4 * sizeof(int) <= bytes.size();) {
    int head[4];
    std::memcpy(head, bytes.data() + at, sizeof(head));
    at += sizeof(head);
    const std::string file = bytes.substr(at, head[2]);
    at += static_cast<std::size_t>(head[2]);
    const std::string message = bytes.substr(at, head[3]);
    at += static_cast<std::size_t>(head[3]);
    if (head[0] == detail::kCannotBecome) {
      detail::Skip("cannot become uid " + std::to_string(who->uid) + ": " +
                   message);
      return false;
    }
    switch (static_cast<::testing::TestPartResult::Type>(head[0])) {
      case ::testing::TestPartResult::kNonFatalFailure:
      case ::testing::TestPartResult::kFatalFailure:
        ADD_FAILURE_AT(file.c_str(), head[1]) << message;
        break;
      case ::testing::TestPartResult::kSkip:
        skipped = message;
        break;
      case ::testing::TestPartResult::kSuccess:
        break;
    }
  }
  if (skipped) detail::Skip(*skipped);
  return !skipped;
}

// Runs `checks` as a user whom file permissions bind: right here when this
// process is not root, else in a child that became kUnprivileged after
// `folder` and everything in it were given to that user. The checks should
// touch nothing outside `folder`. False, with the calling test marked skipped
// and the reason, when neither is possible.
inline bool RunUnprivileged(const std::string& folder,
                            const std::function<void()>& checks) {
  if (::geteuid() != 0) {
    checks();
    return true;
  }
  namespace fs = std::filesystem;
  const Identity& who = kUnprivileged;
  std::error_code error;
  bool given = ::lchown(folder.c_str(), who.uid, who.gid) == 0;
  for (fs::recursive_directory_iterator it(folder, error), end;
       given && !error && it != end; it.increment(error)) {
    given = ::lchown(it->path().c_str(), who.uid, who.gid) == 0;
  }
  if (!given || error) {
    run_child_detail::Skip("cannot give " + folder + " to uid " +
                           std::to_string(who.uid) + ": " +
                           (error ? error.message() : std::strerror(errno)));
    return false;
  }
  return RunInChild(who, [&] {
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
      GTEST_SKIP() << "uid " << who.uid << " cannot reach " << folder << ": "
                   << std::strerror(errno);
    }
    checks();
  });
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_RUN_UNPRIVILEGED_H_
