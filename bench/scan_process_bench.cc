// skeinly-scan as a whole process against the floor program (read, find,
// dedupe, one query per distinct local reference), timed alternately in one
// run on the same generated document, and skeinly-scan's peak memory.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scan_site.h"

namespace {

struct ChildRun {
  double seconds = 0;
  long peak_kb = 0;
  int status = -1;
};

// Runs the program with its output thrown away.
ChildRun RunChild(const std::vector<std::string>& args) {
  // execv needs an array of char pointers ended by a null. The pointers borrow from the strings in
  // `args`, which must stay unchanged until the child has started.
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    // If execv returns, it has failed. _exit then ends the child with 127 without flushing stdio
    // buffers copied from the parent or running its exit handlers.
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ChildRun run;
  int status = 0;
  // wait4 gives the usage of this child alone; getrusage with RUSAGE_CHILDREN would give the
  // largest peak of the children reaped so far, mixing the two programs.
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  // The time runs from before the fork to the reaping, so process start and exit count too.
  run.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  run.peak_kb = usage.ru_maxrss;
  // A child ended by a signal has no exit code and gets -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void WholeProcess(benchmark::State& state) {
  int megabytes = static_cast<int>(state.range(0));
  skeinly::bench::GeneratedSite site(
      skeinly::bench::ShapeForMegabytes(megabytes));
  const std::vector<std::string> scan = {SKEINLY_SCAN_BINARY, "--json",
                                         site.document_path()};
  const std::vector<std::string> floor = {SKEINLY_SCAN_FLOOR_BINARY,
                                          site.document_path()};
  RunChild(scan);  // warm the page cache for both
  RunChild(floor);
  double scan_total = 0;
  double floor_total = 0;
  long scan_peak = 0;
  long floor_peak = 0;
  int scan_status = 0;
  for (auto _ : state) {
    ChildRun f = RunChild(floor);
    ChildRun s = RunChild(scan);
    floor_total += f.seconds;
    scan_total += s.seconds;
    floor_peak = std::max(floor_peak, f.peak_kb);
    scan_peak = std::max(scan_peak, s.peak_kb);
    scan_status = s.status;
    // Only the scan's time becomes the iteration's time; the floor shows in the counters alone.
    state.SetIterationTime(s.seconds);
  }
  double document_mb = static_cast<double>(site.document().size()) / 1e6;
  state.counters["scan_ms"] = 1000 * scan_total / state.iterations();
  state.counters["floor_ms"] = 1000 * floor_total / state.iterations();
  // A ratio of totals, not a mean of ratios: floors of 10 and 30 ms with scans of 20 and 90 ms
  // give 110 / 40 = 2.75, not 2.5.
  state.counters["scan/floor"] = scan_total / floor_total;
  state.counters["document_MB"] = document_mb;
  state.counters["scan_peak_MB"] = scan_peak / 1000.0;
  state.counters["floor_peak_MB"] = floor_peak / 1000.0;
  state.counters["peak/document"] = scan_peak / 1000.0 / document_mb;
  // The status of the last iteration only.
  state.counters["exit"] = scan_status;
}

}  // namespace

int main(int argc, char** argv) {
  int megabytes = skeinly::bench::QuickRun() ? 2 : 20;
  benchmark::RegisterBenchmark("WholeProcess", WholeProcess)
      ->Arg(megabytes)
      ->UseManualTime()
      ->Iterations(skeinly::bench::QuickRun() ? 2 : 20)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
