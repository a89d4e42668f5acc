// The whole-site check in this process, on a site made by the shared
// floors' gen_site.py: the peak memory of a check in a process of its own,
// and Check again after one document changed against the first check, both
// times printed with the site's size (the check against the floor program
// is bench_floors, as whole processes). Prints, as ratios within this run:
//   bench_site [DOCUMENTS]    (default 10,000; 300 with SKEINLY_BENCH_QUICK)
//   bench_site --cancel [DOCUMENTS]      only the time from a Cancel to the
//                                        check's return, for a Cancel at
//                                        points after the last document read
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/available_cores.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "scan_site.h"
#include "site/site_check.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

struct GeneratedSite {
  std::string root;                    // ending in "/"
  std::vector<std::string> documents;  // relative paths, sorted
};

// Runs gen_site.py for `count` documents into `root`.
GeneratedSite Generate(int count, std::string root) {
  const std::string command = std::string("'") + SKEINLY_PYTHON + "' '" +
                              SKEINLY_GEN_SITE + "' '" + root + "' " +
                              std::to_string(count);
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "bench_site: gen_site.py failed\n");
    std::exit(1);
  }
  GeneratedSite site{std::move(root), {}};
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(site.root)) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file() && path.ends_with(".htm")) {
      site.documents.push_back(path.substr(site.root.size()));
    }
  }
  std::sort(site.documents.begin(), site.documents.end());
  return site;
}

std::unique_ptr<skeinly::site::SiteCheck> MakeCheck(const GeneratedSite& site,
                                                    int threads) {
  skeinly::site::SiteCheckOptions options;
  options.site_folder = site.root;
  options.jobs = threads;
  return std::make_unique<skeinly::site::SiteCheck>(
      options, skeinly::platform::RealFileSystem(),
      skeinly::platform::RealFolderReader(),
      skeinly::platform::RealPictureSizes());
}

// The time from a Cancel to the return of the check, for Cancels given at
// `delays` after the last document was read (on another thread, as a
// window gives it), and once half way through the documents.
void CancelRuns(const GeneratedSite& site, int threads) {
  {  // warms the page cache
    std::atomic<bool> never{false};
    MakeCheck(site, threads)->Run(never);
  }
  for (bool keep : {true, false}) {
    auto run = [&](bool half_way, Clock::duration delay) {
      skeinly::site::SiteCheckOptions options;
      options.site_folder = site.root;
      options.jobs = threads;
      options.keep_for_recheck = keep;
      skeinly::site::SiteCheck check(options,
                                     skeinly::platform::RealFileSystem(),
                                     skeinly::platform::RealFolderReader(),
                                     skeinly::platform::RealPictureSizes());
      std::atomic<bool> cancel{false};
      std::mutex mutex;
      std::condition_variable reached;
      bool go = false;
      bool returned = false;
      Clock::time_point cancelled_at{};
      std::thread canceller([&] {
        std::unique_lock<std::mutex> lock(mutex);
        reached.wait(lock, [&] { return go || returned; });
        if (returned) return;
        lock.unlock();
        std::this_thread::sleep_for(delay);
        lock.lock();
        if (returned) return;
        cancelled_at = Clock::now();
        cancel = true;
      });
      const skeinly::site::SiteReport report =
          check.Run(cancel, [&](const skeinly::site::SiteProgress& p) {
            const bool now =
                p.documents_total > 0 &&
                (half_way ? 2 * p.documents_done >= p.documents_total
                          : p.documents_done == p.documents_total);
            if (!now) return;
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
            reached.notify_all();
          });
      Clock::time_point end = Clock::now();
      {
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        reached.notify_all();
      }
      canceller.join();
      const char* where = half_way ? "half way" : "after the last document";
      const double ms =
          std::chrono::duration<double, std::milli>(delay).count();
      if (cancelled_at == Clock::time_point{}) {
        std::printf("keep %d, cancel %s +%.0f ms: the check ended first\n",
                    keep, where, ms);
        return;
      }
      std::printf(
          "keep %d, cancel %s +%.0f ms: returned %.2f ms later, %s, %zu of "
          "%zu documents read\n",
          keep, where, ms, Seconds(end - cancelled_at) * 1e3,
          report.complete ? "complete" : "incomplete", report.documents_read,
          report.documents);
    };
    run(true, {});
    for (int ms : {0, 2, 5, 10, 20, 50, 100}) {
      run(false, std::chrono::milliseconds(ms));
    }
  }
}

// How many more checks again follow the first one, each after another
// document changed and a pause, as between a user's edits.
constexpr int kLaterChecks = 5;
constexpr auto kEditPause = std::chrono::milliseconds(200);

// Peak memory and the second check after one document changed, in a
// process of its own forked before any other run, so nothing of those
// counts in its peak; then the median of kLaterChecks more, each after a
// pause in which what the check before left to do in the background ends.
void MemoryAndAgain(const GeneratedSite& site, int threads) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::unique_ptr<skeinly::site::SiteCheck> check = MakeCheck(site, threads);
    std::atomic<bool> cancel{false};
    Clock::time_point start = Clock::now();
    skeinly::site::SiteReport first = check->Run(cancel);
    double first_time = Seconds(Clock::now() - start);
    auto change = [&](std::size_t k) {
      std::ofstream(site.root + site.documents[k % site.documents.size()],
                    std::ios::app)
          << "<a href=\"changed.htm\">";
    };
    change(site.documents.size() / 2);
    start = Clock::now();
    skeinly::site::SiteReport again = check->Recheck(cancel);
    double again_time = Seconds(Clock::now() - start);
    std::vector<double> later;
    for (int i = 1; i <= kLaterChecks; ++i) {
      std::this_thread::sleep_for(kEditPause);
      change(site.documents.size() / 2 + 97 * static_cast<std::size_t>(i));
      start = Clock::now();
      again = check->Recheck(cancel);
      later.push_back(Seconds(Clock::now() - start));
    }
    std::sort(later.begin(), later.end());
    char line[256];
    int n = std::snprintf(line, sizeof line, "%.4f %.4f %zu %.4f\n", first_time,
                          again_time, again.documents_read,
                          later[later.size() / 2]);
    (void)!::write(pipe_fds[1], line, static_cast<std::size_t>(n));
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  char buffer[256] = {};
  (void)!::read(pipe_fds[0], buffer, sizeof buffer - 1);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  double first_time = 0, again_time = 0, later_time = 0;
  std::size_t reread = 0;
  std::sscanf(buffer, "%lf %lf %zu %lf", &first_time, &again_time, &reread,
              &later_time);
  std::printf(
      "%zu documents, %d thread%s: peak memory %.1f MiB (own process); "
      "check again after one document changed %.1f ms of a first check's "
      "%.1f ms = %.3f, %zu document(s) re-read; later ones, each after a "
      "pause, median of %d: %.1f ms = %.3f\n",
      site.documents.size(), threads, threads == 1 ? "" : "s",
      double(usage.ru_maxrss) / 1024.0, again_time * 1e3, first_time * 1e3,
      again_time / first_time, reread, kLaterChecks, later_time * 1e3,
      later_time / first_time);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int count = skeinly::bench::QuickRun() ? 300 : 10000;
  bool cancel_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--cancel") {
      cancel_only = true;
    } else if (argv[i][0] != '-') {
      count = std::max(10, std::atoi(argv[i]));
    }
  }
  const int cores = skeinly::platform::AvailableCores();
  const int many = std::min(8, cores);
  GeneratedSite site =
      Generate(count, (std::filesystem::temp_directory_path() /
                       ("skeinly-bench-site-" + std::to_string(::getpid())))
                              .string() +
                          "/");
  std::uintmax_t bytes = 0;
  for (const std::string& d : site.documents) {
    bytes += std::filesystem::file_size(site.root + d);
  }
  double load[3] = {};
  if (::getloadavg(load, 3) != 3) load[0] = load[1] = load[2] = -1;
  std::printf(
      "site: %zu documents, %.1f MB; load %.2f %.2f %.2f, %d cores "
      "available\n",
      site.documents.size(), double(bytes) / 1e6, load[0], load[1], load[2],
      cores);
  if (cancel_only) {
    CancelRuns(site, many);
  } else {
    for (int threads : {1, many}) MemoryAndAgain(site, threads);
  }
  std::error_code error;
  std::filesystem::remove_all(site.root, error);
  return 0;
}
