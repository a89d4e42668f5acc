#include "platform/process_launcher.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/command_line.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLineTest, SplitsLikeAShellWithoutExpanding) {
  const struct {
    const char* text;
    std::optional<Words> words;
  } cases[] = {
      {"", Words{}},
      {" \t ", Words{}},
      {"firefox", Words{"firefox"}},
      {"  firefox   --new-window\t-P x ",
       Words{"firefox", "--new-window", "-P", "x"}},
      {"\"/opt/My Editor/edit\" -n", Words{"/opt/My Editor/edit", "-n"}},
      {"'/opt/it''s here' a", Words{"/opt/its here", "a"}},
      {"a\"b c\"d", Words{"ab cd"}},
      {"x \"\" ''", Words{"x", "", ""}},
      {"\"say \\\"hi\\\" \\\\ \\n\"", Words{"say \"hi\" \\ \\n"}},
      {"'no \\escapes\\ here'", Words{"no \\escapes\\ here"}},
      {"my\\ prog \\'q", Words{"my prog", "'q"}},
      {"echo $HOME *; rm | x > y",
       Words{"echo", "$HOME", "*;", "rm", "|", "x", ">", "y"}},
      {"C:\\\\Tools\\\\ed.exe", Words{"C:\\Tools\\ed.exe"}},
      {"'unclosed", std::nullopt},
      {"\"unclosed", std::nullopt},
      {"trailing\\", std::nullopt},
      {"two\nlines", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.text), c.words) << c.text;
  }
}

TEST(QuoteCommandWordTest, SplitsBackToTheSameWord) {
  const char* words[] = {
      "/usr/bin/firefox",
      "/opt/My Editor/edit",
      "",
      "it's",
      "say \"hi\"",
      "C:\\Tools\\ed.exe",
      "$HOME/`id`/*",
      "tab\there",
      "caf\u00e9 \u00fcber",
  };
  for (const char* word : words) {
    EXPECT_EQ(SplitCommandLine(QuoteCommandWord(word)), Words{word}) << word;
  }
  EXPECT_EQ(QuoteCommandWord("/usr/bin/firefox"), "/usr/bin/firefox");
}

class ProcessLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0); }

  std::string MakeScript(const std::string& name, const std::string& body,
                         mode_t mode) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), mode);
    return path;
  }

  // Waits for the started program to leave its output (it runs detached,
  // so there is nothing to wait on but the file).
  std::optional<std::string> AwaitFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(path);
      if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  skeinly::testing::TempFolder root_{"launcher"};
  const std::string dir_ = root_.Path("with space");
};

TEST_F(ProcessLauncherTest, PassesEachArgumentWhole) {
  const std::string script = MakeScript(
      "my prog",
      "out=\"$(dirname \"$0\")/out\"\n"
      "printf '%s\\n' \"$#\" \"$@\" > \"$out.part\" && mv \"$out.part\" "
      "\"$out\"\n",
      0700);
  const std::string address = "http://www.vantrel.example/a b;c'd\"$HOME`x`";
  const auto pid = RealProcessLauncher().Start(
      "\"" + script + "\" --new-window", {address, ""});
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(AwaitFile(dir_ + "/out"), "3\n--new-window\n" + address + "\n\n");
}

TEST_F(ProcessLauncherTest, ProgramGetsACleanSignalState) {
  // Only shell builtins until the report is written: while the shell forks
  // a command it blocks every signal for a moment, and a forked reader could
  // see that passing state instead of the one the program started with.
  MakeScript("signals",
             "while IFS= read -r line; do\n"
             "  case \"$line\" in SigBlk:*|SigIgn:*) printf '%s\\n' "
             "\"$line\";; esac\n"
             "done < /proc/$$/status > \"$0.part\" && "
             "mv \"$0.part\" \"$0.txt\"\n",
             0700);
  auto old_handler = std::signal(SIGUSR1, SIG_IGN);
  sigset_t block, old_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &block, &old_mask);
  const auto pid = RealProcessLauncher().Start("\"" + dir_ + "/signals\"", {});
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  std::signal(SIGUSR1, old_handler);
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(AwaitFile(dir_ + "/signals.txt"),
            "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST_F(ProcessLauncherTest, ChildIsDetachedAndNotOurs) {
  const auto pid = RealProcessLauncher().Start("sleep 30", {});
  ASSERT_TRUE(pid.has_value());
  const pid_t child = static_cast<pid_t>(*pid);
  // Not our child, so it can never become our zombie.
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // In a new session apart from ours. Its leader is the intermediate
  // process, not the program, so the session id is not the program's pid
  // (and the program can never take a terminal as its own).
  const pid_t session = getsid(child);
  EXPECT_GT(session, 0);
  EXPECT_NE(session, getsid(0));
  EXPECT_NE(session, child);
  kill(child, SIGTERM);
}

TEST_F(ProcessLauncherTest, NothingStartsForABadSetting) {
  const std::string plain = MakeScript("not executable", "exit 0\n", 0600);
  const std::string settings[] = {
      "",
      "   ",
      "'unclosed quote",
      "no-such-program-anywhere",
      dir_ + "/missing",
      "\"" + plain + "\"",
      "\"" + dir_ + "\"",
  };
  for (const std::string& setting : settings) {
    EXPECT_EQ(RealProcessLauncher().Start(setting, {"http://x.example/"}),
              std::nullopt)
        << setting;
  }
}

}  // namespace
}  // namespace skeinly::platform
