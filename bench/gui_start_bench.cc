// The desktop program's start against a bare Qt 6 window (bare_window.cc):
// each is run as a whole process on a private Xvfb (no window manager), in
// turn (program, bare, bare, program, ...), timed from before the exec to
// the moment the X server maps its first window. Prints both median times,
// the median of the rounds' ratios with their lowest and highest, and the
// shared libraries each had loaded when its window was mapped.
//   bench_gui_start [--rounds N] [--program PROGRAM]
// --program times another build of skeinly (an older one) against the same
// bare window. Every run gets a fresh home folder (no settings file) and
// starts in an empty folder. SKEINLY_BENCH_QUICK: two rounds (CI's short
// pass). Options of Google Benchmark are ignored.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

double Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<pid_t> Spawn(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env,
                           posix_spawn_file_actions_t* actions) {
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, args[0], actions, nullptr, args.data(),
                    envp.data()) != 0) {
    return std::nullopt;
  }
  return pid;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// A private Xvfb that picks a free display number itself.
class PrivateServer {
 public:
  bool Start() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::optional<pid_t> pid =
        Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0",
               "1280x1024x24", "-nolisten", "tcp"},
              env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!pid) {
      ::close(fds[0]);
      return false;
    }
    pid_ = *pid;
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return false;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    return display_ != nullptr;
  }
  ~PrivateServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (pid_ > 0) Stop(pid_);
  }

  const std::string& name() const { return name_; }
  Display* display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

struct Run {
  double seconds = 0;
  int libraries = 0;
  bool mapped = false;
};

int SharedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> seen;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") == std::string::npos) continue;
    if (std::find(seen.begin(), seen.end(), path) == seen.end()) {
      seen.push_back(path);
    }
  }
  return static_cast<int>(seen.size());
}

class Starter {
 public:
  Starter(PrivateServer& server, std::string scratch)
      : server_(server), scratch_(std::move(scratch)) {
    XSelectInput(server_.display(), DefaultRootWindow(server_.display()),
                 SubstructureNotifyMask);
    XSync(server_.display(), True);
  }

  // Starts `program` in a fresh home and an empty folder and waits (at most
  // ten seconds) for the first window it maps.
  Run Time(const std::string& program) {
    Display* display = server_.display();
    const std::string home = scratch_ + "/home" + std::to_string(++runs_);
    const std::string site = home + "/site";
    std::filesystem::create_directories(site);
    std::filesystem::create_directories(home + "/run");
    std::filesystem::permissions(home + "/run",
                                 std::filesystem::perms::owner_all);
    std::vector<std::string> env = {
        "DISPLAY=" + server_.name(),
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_DATA_HOME=" + home + "/.local/share",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_RUNTIME_DIR=" + home + "/run",
        // No session bus: neither program reaches the user's, and nothing
        // is started to provide one.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home + "/no-bus",
        "PATH=/usr/bin:/bin",
    };
    if (const char* lang = std::getenv("LANG")) {
      env.push_back(std::string("LANG=") + lang);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, site.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    XSync(display, True);  // nothing left over from the run before
    Run run;
    const double started = Now();
    std::optional<pid_t> pid = Spawn({program}, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (!pid) return run;
    const double limit = started + 10;
    while (!run.mapped && Now() < limit) {
      while (!run.mapped && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
          run.seconds = Now() - started;
          run.mapped = true;
        }
      }
      if (run.mapped) break;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      ::poll(&fd, 1, 100);
    }
    if (run.mapped) run.libraries = SharedLibraries(*pid);
    Stop(*pid);
    std::filesystem::remove_all(home);
    return run;
  }

 private:
  PrivateServer& server_;
  std::string scratch_;
  int runs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool quick = std::getenv("SKEINLY_BENCH_QUICK") != nullptr;
  std::string program = SKEINLY_PROGRAM_BINARY;
  int rounds = quick ? 2 : 21;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!arg.starts_with("--benchmark_")) {
      std::fprintf(stderr,
                   "usage: bench_gui_start [--rounds N] [--program PROGRAM]\n");
      return 2;
    }
  }
  double load[3] = {};
  if (::getloadavg(load, 3) != 3) load[0] = load[1] = load[2] = -1;
  std::printf("load %.2f %.2f %.2f; %s\n", load[0], load[1], load[2],
              program.c_str());

  PrivateServer server;
  if (!server.Start()) {
    std::fprintf(stderr, "bench_gui_start: Xvfb did not start\n");
    return 1;
  }
  std::string scratch =
      (std::filesystem::temp_directory_path() / "skeinly-gui-start-XXXXXX")
          .string();
  if (::mkdtemp(scratch.data()) == nullptr) return 1;
  Starter starter(server, scratch);
  const std::string bare = SKEINLY_BARE_WINDOW_BINARY;
  // One warm-up run each, then the rounds, the order turned each round.
  starter.Time(program);
  starter.Time(bare);
  std::vector<double> program_s;
  std::vector<double> bare_s;
  std::vector<double> ratios;
  Run last_program;
  Run last_bare;
  for (int r = 0; r < rounds; ++r) {
    Run p;
    Run b;
    if (r % 2 == 0) {
      p = starter.Time(program);
      b = starter.Time(bare);
    } else {
      b = starter.Time(bare);
      p = starter.Time(program);
    }
    if (!p.mapped || !b.mapped) {
      std::fprintf(stderr, "bench_gui_start: %s mapped no window\n",
                   p.mapped ? bare.c_str() : program.c_str());
      std::filesystem::remove_all(scratch);
      return 1;
    }
    program_s.push_back(p.seconds);
    bare_s.push_back(b.seconds);
    ratios.push_back(p.seconds / b.seconds);
    last_program = p;
    last_bare = b;
  }
  std::filesystem::remove_all(scratch);
  std::printf(
      "exec to first window mapped %7.2f ms / bare Qt window %6.2f ms = "
      "%5.2fx (%.2f-%.2f, %d rounds); shared libraries %d (bare %d)\n",
      Median(program_s) * 1e3, Median(bare_s) * 1e3, Median(ratios),
      *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()), rounds,
      last_program.libraries, last_bare.libraries);
  return 0;
}
