// skeinly-scan against the shared floor programs (pagefloor, sitefloor), each
// run as a whole process the way a user runs it, start included, in turn
// with its floor (program, floor, floor, program, ...) on the same input.
// Each figure is the median of the per-round ratios program / floor, with
// both median times and peak memories. Prints, one line each:
// - one page of 49 KB, 2 MB and 20 MB (skeinly-scan --json FILE against
//   pagefloor FILE 1);
// - sites of 1,000 and 10,000 documents made by gen_site.py, on 1 and on 8
//   threads (skeinly-scan --site DIR --json --jobs T against sitefloor DIR T);
//   50,000 documents too with --large;
// - the shared libraries a run of skeinly-scan FILE loads, and its peak
//   memory on a one-line document;
// - the peak memory of a site check on pages made to cost memory (one huge
//   reference, many distinct missing ones, many empty pages) against twice
//   the largest document plus 100 bytes a distinct reference.
//   bench_floors [--large] [--rounds N] [--scan PROGRAM]
// --scan times another skeinly-scan (an older build) against the same floors.
// SKEINLY_BENCH_QUICK: a 200-document site, the two smaller pages, two
// rounds (CI's short pass). Options of Google Benchmark are ignored.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/available_cores.h"
#include "scan_site.h"

extern char** environ;

namespace {

using Command = std::vector<std::string>;

struct Run {
  double seconds = 0;
  double peak_mib = 0;
  int status = -1;
};

double Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs `command` with standard output to /dev/null and standard error to
// `err`, timed from before the spawn to after its end.
Run SpawnHere(const Command& command, const std::string& err,
              const std::vector<std::string>& extra_environment) {
  std::vector<char*> argv;
  for (const std::string& arg : command) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<std::string> environment_text = extra_environment;
  std::vector<char*> environment;
  for (std::string& entry : environment_text) {
    environment.push_back(entry.data());
  }
  for (char** e = environ; *e != nullptr; ++e) environment.push_back(*e);
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Run run;
  const double start = Now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                  environment.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = Now() - start;
  posix_spawn_file_actions_destroy(&actions);
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// `size` bytes through `io` (read or write), resuming after short counts;
// false at an error or the end of the stream.
template <typename Io, typename Bytes>
bool Whole(Io io, int fd, Bytes* data, std::size_t size) {
  auto* at = reinterpret_cast<
      std::conditional_t<std::is_const_v<Bytes>, const char*, char*>>(data);
  while (size > 0) {
    const ssize_t n = io(fd, at, size);
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  return Whole(::write, fd, data, size);
}

bool ReadAll(int fd, void* data, std::size_t size) {
  return Whole(::read, fd, data, size);
}

bool WriteStrings(int fd, const std::vector<std::string>& strings) {
  const auto count = static_cast<std::uint32_t>(strings.size());
  if (!WriteAll(fd, &count, sizeof count)) return false;
  for (const std::string& s : strings) {
    const auto size = static_cast<std::uint32_t>(s.size());
    if (!WriteAll(fd, &size, sizeof size) || !WriteAll(fd, s.data(), size)) {
      return false;
    }
  }
  return true;
}

std::optional<std::vector<std::string>> ReadStrings(int fd) {
  std::uint32_t count = 0;
  if (!ReadAll(fd, &count, sizeof count)) return std::nullopt;
  std::vector<std::string> strings(count);
  for (std::string& s : strings) {
    std::uint32_t size = 0;
    if (!ReadAll(fd, &size, sizeof size)) return std::nullopt;
    s.resize(size);
    if (!ReadAll(fd, s.data(), size)) return std::nullopt;
  }
  return strings;
}

// Starts the runs from a process forked before the bench made any page or
// site: a run's peak memory counts the pages of the process it was started
// from, which is then this small one, never the bench with its pages.
class Spawner {
 public:
  Spawner() {
    int requests[2];
    int replies[2];
    if (::pipe(requests) != 0 || ::pipe(replies) != 0) std::exit(1);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(requests[1]);
      ::close(replies[0]);
      Serve(requests[0], replies[1]);
      ::_exit(0);
    }
    ::close(requests[0]);
    ::close(replies[1]);
    to_ = requests[1];
    from_ = replies[0];
  }
  ~Spawner() {
    ::close(to_);
    ::close(from_);
    ::waitpid(pid_, nullptr, 0);
  }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;

  Run Spawn(const Command& command, const std::string& err = "/dev/null",
            const std::vector<std::string>& extra_environment = {}) {
    std::vector<std::string> request = {
        err, std::to_string(extra_environment.size())};
    request.insert(request.end(), extra_environment.begin(),
                   extra_environment.end());
    request.insert(request.end(), command.begin(), command.end());
    Run run;
    if (!WriteStrings(to_, request) || !ReadAll(from_, &run, sizeof run) ||
        run.status == -1) {
      std::fprintf(stderr, "bench_floors: cannot run %s\n", command[0].c_str());
      std::exit(1);
    }
    return run;
  }

 private:
  static void Serve(int in, int out) {
    while (std::optional<std::vector<std::string>> request = ReadStrings(in)) {
      const std::vector<std::string>& r = *request;
      const std::size_t variables = std::stoul(r[1]);
      const std::vector<std::string> environment(r.begin() + 2,
                                                 r.begin() + 2 + variables);
      const Command command(r.begin() + 2 + variables, r.end());
      const Run run = SpawnHere(command, r[0], environment);
      if (!WriteAll(out, &run, sizeof run)) return;
    }
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Comparison {
  double program_s = 0;
  double floor_s = 0;
  double ratio = 0;  // median of the rounds' ratios
  double ratio_min = 0;
  double ratio_max = 0;
  double program_peak_mib = 0;
  double floor_peak_mib = 0;
};

// One warm-up run each, then `rounds` rounds, the order turned each round.
Comparison Compare(Spawner& spawner, const Command& program,
                   const Command& floor, int rounds) {
  auto Spawn = [&](const Command& command) { return spawner.Spawn(command); };
  Spawn(program);
  Spawn(floor);
  std::vector<double> program_s;
  std::vector<double> floor_s;
  std::vector<double> ratios;
  Comparison c;
  for (int r = 0; r < rounds; ++r) {
    Run p;
    Run f;
    if (r % 2 == 0) {
      p = Spawn(program);
      f = Spawn(floor);
    } else {
      f = Spawn(floor);
      p = Spawn(program);
    }
    program_s.push_back(p.seconds);
    floor_s.push_back(f.seconds);
    ratios.push_back(p.seconds / f.seconds);
    c.program_peak_mib = std::max(c.program_peak_mib, p.peak_mib);
    c.floor_peak_mib = std::max(c.floor_peak_mib, f.peak_mib);
  }
  c.program_s = Median(program_s);
  c.floor_s = Median(floor_s);
  c.ratio = Median(ratios);
  c.ratio_min = *std::min_element(ratios.begin(), ratios.end());
  c.ratio_max = *std::max_element(ratios.begin(), ratios.end());
  return c;
}

void Print(const std::string& what, const Comparison& c, int rounds) {
  std::printf(
      "%-34s %9.2f ms / floor %8.2f ms = %5.2fx (%.2f-%.2f, %d rounds); "
      "peak %.1f MiB (floor %.1f)\n",
      what.c_str(), c.program_s * 1e3, c.floor_s * 1e3, c.ratio, c.ratio_min,
      c.ratio_max, rounds, c.program_peak_mib, c.floor_peak_mib);
}

std::string Grouped(int n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// The shared objects a run loads: the dynamic loader runs one initializer
// each (the program's own and the loader's aside).
int LoadedLibraries(Spawner& spawner, const Command& command,
                    const std::string& scratch) {
  const std::string log = scratch + "/loader.txt";
  spawner.Spawn(command, log, {"LD_DEBUG=files"});
  std::ifstream in(log);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("calling init: ") != std::string::npos &&
        line.find(command[0]) == std::string::npos) {
      ++count;
    }
  }
  return count;
}

// The peak memory of `skeinly-scan --site` on sites made to cost memory:
// one page holding one huge reference, one page of many distinct missing
// references, many empty pages. Each against the bound a check should keep
// to: twice the largest document plus 100 bytes per distinct reference
// (for the empty pages, the memory per page); a page also checked alone and
// with the readable report, which keeps a subject's first places only.
void PrintPathologicalPeaks(Spawner& spawner, const std::string& scan,
                            const std::string& scratch, bool quick) {
  struct Shape {
    std::string name;
    std::size_t reference_bytes = 0;  // one reference of this size
    std::size_t distinct = 0;         // or this many distinct ones
    std::size_t empty_pages = 0;      // or this many empty pages
    std::size_t places = 0;           // or this many places of one missing file
  };
  const std::vector<Shape> shapes =
      quick ? std::vector<Shape>{{"one 1 MB reference", 1 << 20, 0, 0},
                                 {"20,000 distinct missing references", 0,
                                  20'000, 0},
                                 {"20,000 places of one missing file", 0, 0, 0,
                                  20'000},
                                 {"2,000 empty pages", 0, 0, 2'000}}
            : std::vector<Shape>{
                  {"one 30 MB reference", 30 << 20, 0, 0},
                  {"400,000 distinct missing references", 0, 400'000, 0},
                  {"400,000 places of one missing file", 0, 0, 0, 400'000},
                  {"50,000 empty pages", 0, 0, 50'000}};
  for (const Shape& shape : shapes) {
    const std::string site = scratch + "/pathological";
    std::filesystem::create_directories(site);
    std::size_t largest = 0;
    std::size_t references = 0;
    if (shape.empty_pages > 0) {
      for (std::size_t i = 0; i < shape.empty_pages; ++i) {
        std::ofstream(site + "/e" + std::to_string(i) + ".htm");
      }
    } else {
      std::ofstream page(site + "/index.htm", std::ios::binary);
      if (shape.reference_bytes > 0) {
        page << "<a href=\"" << std::string(shape.reference_bytes, 'a')
             << "\">x</a>\n";
        references = 1;
      } else if (shape.places > 0) {
        for (std::size_t i = 0; i < shape.places; ++i) {
          page << "<a href=\"gone.htm\">x</a>\n";
        }
        references = 1;
      } else {
        for (std::size_t i = 0; i < shape.distinct; ++i) {
          page << "<a href=\"m" << i << ".htm\">x</a>\n";
        }
        references = shape.distinct;
      }
      largest = static_cast<std::size_t>(page.tellp());
    }
    const Run run = spawner.Spawn({scan, "--site", site, "--json"});
    if (shape.empty_pages > 0) {
      std::printf("site of %s: peak %.1f MiB, %.0f bytes a page\n",
                  shape.name.c_str(), run.peak_mib,
                  run.peak_mib * 1024.0 * 1024.0 /
                      static_cast<double>(shape.empty_pages));
    } else {
      const double bound_mib = (2.0 * static_cast<double>(largest) +
                                100.0 * static_cast<double>(references)) /
                               (1024.0 * 1024.0);
      std::printf(
          "site of %s: peak %.1f MiB; twice the largest document plus 100 B "
          "a reference: %.1f MiB\n",
          shape.name.c_str(), run.peak_mib, bound_mib);
      // The same page checked alone, and the site's report for people,
      // which shows a subject's first places only.
      const Run alone = spawner.Spawn({scan, "--json", site + "/index.htm"});
      const Run readable = spawner.Spawn({scan, "--site", site});
      std::printf(
          "  the page alone (--json FILE): peak %.1f MiB; the site's "
          "readable report: peak %.1f MiB\n",
          alone.peak_mib, readable.peak_mib);
    }
    std::filesystem::remove_all(site);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Spawner spawner;
  const bool quick = skeinly::bench::QuickRun();
  bool large = false;
  std::string scan = SKEINLY_SCAN_BINARY;
  int rounds = quick ? 2 : 11;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--large") {
      large = true;
    } else if (arg == "--scan" && i + 1 < argc) {
      scan = argv[++i];
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!arg.starts_with("--benchmark_")) {
      std::fprintf(stderr,
                   "usage: bench_floors [--large] [--rounds N] "
                   "[--scan PROGRAM]\n");
      return 2;
    }
  }
  const int cores = skeinly::platform::AvailableCores();
  const int many = std::min(8, cores);
  double load[3] = {};
  if (::getloadavg(load, 3) != 3) load[0] = load[1] = load[2] = -1;
  std::printf("load %.2f %.2f %.2f, %d cores available; %s\n", load[0], load[1],
              load[2], cores, scan.c_str());

  std::string scratch =
      (std::filesystem::temp_directory_path() / "skeinly-floors-XXXXXX")
          .string();
  if (::mkdtemp(scratch.data()) == nullptr) return 1;

  // One page.
  const std::string one_line = scratch + "/one-line.htm";
  std::ofstream(one_line) << "<a href=\"gone.htm\">gone</a>\n";
  std::vector<std::pair<const char*, std::size_t>> pages = {
      {"49 KB", 49'000}, {"2 MB", 2'000'000}};
  if (!quick) pages.push_back({"20 MB", 20'000'000});
  for (const auto& [name, bytes] : pages) {
    skeinly::bench::GeneratedSite page(skeinly::bench::ShapeForBytes(bytes));
    Print(
        std::string("page ") + name + ", --json",
        Compare(spawner, {scan, "--json", page.document_path()},
                {SKEINLY_PAGEFLOOR_BINARY, page.document_path(), "1"}, rounds),
        rounds);
  }
  const Run tiny = spawner.Spawn({scan, one_line});
  std::printf("one-line document: peak %.1f MiB, %d shared libraries loaded\n",
              tiny.peak_mib,
              LoadedLibraries(spawner, {scan, one_line}, scratch));

  // A whole site.
  std::vector<int> sizes =
      quick ? std::vector<int>{200} : std::vector<int>{1'000, 10'000};
  if (large) sizes.push_back(50'000);
  for (int documents : sizes) {
    const std::string site = scratch + "/site" + std::to_string(documents);
    const Run made = spawner.Spawn(
        {SKEINLY_PYTHON, SKEINLY_GEN_SITE, site, std::to_string(documents)});
    if (made.status != 0) {
      std::fprintf(stderr, "bench_floors: gen_site.py failed\n");
      return 1;
    }
    // A larger site's run is long enough to vary less.
    const int site_rounds = quick || documents <= 1'000 ? rounds
                            : documents <= 10'000       ? std::min(rounds, 5)
                                                        : std::min(rounds, 3);
    for (int threads : {1, many}) {
      const std::string t = std::to_string(threads);
      Print("site " + Grouped(documents) + " documents, " + t +
                (threads == 1 ? " thread" : " threads"),
            Compare(spawner, {scan, "--site", site, "--json", "--jobs", t},
                    {SKEINLY_SITEFLOOR_BINARY, site, t}, site_rounds),
            site_rounds);
    }
    std::filesystem::remove_all(site);
  }
  PrintPathologicalPeaks(spawner, scan, scratch, quick);
  std::filesystem::remove_all(scratch);
  return 0;
}
