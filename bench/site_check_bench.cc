// The whole-site check on a generated site, against a floor on the same
// number of threads: the floor reads every document, finds the link and
// image targets with memchr, dedupes them across the site and asks the disk
// once per distinct target; nothing else. Prints, as ratios within this run:
// the check against the floor, 8 (or as many as the machine allows) threads
// against 1, the peak memory of a check in a process of its own, and a
// second check after one document changed against the first.
//   bench_site [DOCUMENTS]    (default 10,000; 300 with SKEINLY_BENCH_QUICK)
//   bench_site --write DIR [DOCUMENTS]   writes the site into DIR and stops,
//                                        for runs of skeinly-scan on it
//   bench_site --again [DOCUMENTS]       only the peak memory and the second
//                                        check (for a profile of those)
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

constexpr int kLinksPerDocument = 100;
constexpr int kImagesPerDocument = 20;
constexpr int kFolders = 50;
constexpr int kPictures = 400;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// About 20 KB a document: link and image tags across folders, about 5% of
// them missing and 10% with a fragment, between paragraphs of filler.
struct GeneratedSite {
  std::string root;
  std::vector<std::string> documents;  // relative paths
};

GeneratedSite Generate(int count, std::string root) {
  GeneratedSite site;
  site.root = std::move(root);
  std::filesystem::create_directories(site.root + "img");
  std::mt19937 random(7);
  for (int i = 0; i < count; ++i) {
    site.documents.push_back("f" + std::to_string(i % kFolders) + "/p" +
                             std::to_string(i) + ".htm");
  }
  for (int f = 0; f < kFolders; ++f) {
    std::filesystem::create_directories(site.root + "f" + std::to_string(f));
  }
  for (int p = 0; p < kPictures; ++p) {
    // A 16 x 16 GIF: header, image descriptor, a minimal LZW stream.
    std::ofstream(site.root + "img/i" + std::to_string(p) + ".gif",
                  std::ios::binary)
        << std::string(
               "GIF89a\x10\x00\x10\x00\x00\x00\x00,\x00\x00\x00\x00"
               "\x10\x00\x10\x00\x00\x02\x02\x44\x01\x00;",
               30);
  }
  const std::string filler =
      "<p>Some words of text about the subject of this page, long enough to "
      "make a paragraph of an ordinary document on an ordinary site.</p>\n";
  for (int i = 0; i < count; ++i) {
    std::string html = "<html><head><title>Page</title></head><body>\n";
    html += "<h1 id=\"top\">Page " + std::to_string(i) + "</h1>\n";
    for (int k = 0; k < kLinksPerDocument; ++k) {
      const unsigned roll = random() % 100;
      std::string target;
      if (roll < 5) {
        target = "../f" + std::to_string(random() % kFolders) + "/gone" +
                 std::to_string(random() % 500) + ".htm";
      } else {
        target = "../" + site.documents[random() % site.documents.size()];
        if (roll < 15) target += "#top";
      }
      html += "<a href=\"" + target + "\">link</a> ";
      if (k % 5 == 4) html += filler;
    }
    for (int k = 0; k < kImagesPerDocument; ++k) {
      html += "<img src=\"../img/i" + std::to_string(random() % kPictures) +
              ".gif\" alt=\"a\" height=16 width=16>\n";
    }
    while (html.size() < 20000) html += filler;
    html += "</body></html>\n";
    std::ofstream(site.root + site.documents[i], std::ios::binary) << html;
  }
  return site;
}

// The floor, on `threads` threads.
void Floor(const GeneratedSite& site, int threads) {
  std::mutex mutex;
  std::unordered_set<std::string> seen;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> present{0};
  auto work = [&] {
    std::vector<std::string> fresh;
    while (true) {
      std::size_t i = next.fetch_add(1);
      if (i >= site.documents.size()) break;
      const std::string path = site.root + site.documents[i];
      const std::string folder = path.substr(0, path.rfind('/') + 1);
      std::ifstream in(path, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)),
                       std::istreambuf_iterator<char>());
      fresh.clear();
      for (std::string_view target :
           {std::string_view("href=\""), std::string_view("src=\"")}) {
        std::size_t at = 0;
        while (true) {
          const void* hit =
              std::memchr(text.data() + at, target[0], text.size() - at);
          if (hit == nullptr) break;
          at = static_cast<std::size_t>(static_cast<const char*>(hit) -
                                        text.data());
          if (text.compare(at, target.size(), target) != 0) {
            ++at;
            continue;
          }
          std::size_t start = at + target.size();
          std::size_t quote = text.find('"', start);
          if (quote == std::string::npos) break;
          std::string reference = text.substr(start, quote - start);
          reference = reference.substr(0, reference.find('#'));
          fresh.push_back(folder + reference);
          at = quote;
        }
      }
      std::vector<std::string> ask;
      {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::string& target : fresh) {
          if (seen.insert(target).second) ask.push_back(std::move(target));
        }
      }
      for (const std::string& target : ask) {
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0) present.fetch_add(1);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();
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

double Check(const GeneratedSite& site, int threads,
             skeinly::site::SiteReport* out = nullptr) {
  std::unique_ptr<skeinly::site::SiteCheck> check = MakeCheck(site, threads);
  std::atomic<bool> cancel{false};
  Clock::time_point start = Clock::now();
  skeinly::site::SiteReport report = check->Run(cancel);
  double seconds = Seconds(Clock::now() - start);
  if (out) *out = std::move(report);
  return seconds;
}

template <typename F>
double Best(int runs, F&& f) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) best = std::min(best, f());
  return best;
}

double FloorTime(const GeneratedSite& site, int threads) {
  Clock::time_point start = Clock::now();
  Floor(site, threads);
  return Seconds(Clock::now() - start);
}

// The check and the floor on `many` threads and on 1, printed as ratios.
void RatioRuns(const GeneratedSite& site, int many, int runs) {
  // Warm the page cache, so both read from memory.
  FloorTime(site, many);
  Check(site, many);

  skeinly::site::SiteReport report;
  const double check_many =
      Best(runs, [&] { return Check(site, many, &report); });
  const double floor_many = Best(runs, [&] { return FloorTime(site, many); });
  const double check_one = Best(runs, [&] { return Check(site, 1); });
  const double floor_one = Best(runs, [&] { return FloorTime(site, 1); });
  std::printf("check %d threads: %.3f s, floor: %.3f s, ratio %.2f\n", many,
              check_many, floor_many, check_many / floor_many);
  std::printf("check 1 thread:   %.3f s, floor: %.3f s, ratio %.2f\n",
              check_one, floor_one, check_one / floor_one);
  std::printf("speed-up %d threads vs 1: %.2fx (floor %.2fx)\n", many,
              check_one / check_many, floor_one / floor_many);
  std::printf("findings: %zu missing-file subjects, %zu places in all\n",
              report.Count(skeinly::site::FindingKind::kMissingFile), [&] {
                std::size_t n = 0;
                for (const auto& f : report.findings) n += f.places.size();
                return n;
              }());
}

// The time from a Cancel to the return of the check, for Cancels given at
// `delays` after the last document was read (on another thread, as a
// window gives it), and once half way through the documents.
void CancelRuns(const GeneratedSite& site, int threads) {
  Check(site, threads);  // warms the page cache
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

// Peak memory and the second check after one document changed, in a
// process of its own forked before any other run, so nothing of those
// counts in its peak.
void MemoryAndAgain(const GeneratedSite& site, int many) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::unique_ptr<skeinly::site::SiteCheck> check = MakeCheck(site, many);
    std::atomic<bool> cancel{false};
    Clock::time_point start = Clock::now();
    skeinly::site::SiteReport first = check->Run(cancel);
    double first_time = Seconds(Clock::now() - start);
    std::ofstream(site.root + site.documents[site.documents.size() / 2],
                  std::ios::app)
        << "<a href=\"changed.htm\">";
    start = Clock::now();
    skeinly::site::SiteReport again = check->Recheck(cancel);
    double again_time = Seconds(Clock::now() - start);
    char line[256];
    int n = std::snprintf(line, sizeof line, "%.4f %.4f %zu\n", first_time,
                          again_time, again.documents_read);
    (void)!::write(pipe_fds[1], line, static_cast<std::size_t>(n));
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  char buffer[256] = {};
  (void)!::read(pipe_fds[0], buffer, sizeof buffer - 1);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  double first_time = 0, again_time = 0;
  std::size_t reread = 0;
  std::sscanf(buffer, "%lf %lf %zu", &first_time, &again_time, &reread);
  std::printf(
      "peak memory of a check (own process): %.1f MB "
      "(largest document %.1f KB)\n",
      double(usage.ru_maxrss) / 1024.0, 20.0);
  std::printf(
      "check again after one document changed: %.4f s vs %.4f s, "
      "ratio %.3f, %zu document(s) re-read\n",
      again_time, first_time, again_time / first_time, reread);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int count = skeinly::bench::QuickRun() ? 300 : 10000;
  std::string write_to;
  bool again_only = false;
  bool cancel_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--again") {
      again_only = true;
    } else if (std::string_view(argv[i]) == "--cancel") {
      cancel_only = true;
    } else if (std::string_view(argv[i]) == "--write" && i + 1 < argc) {
      write_to = argv[++i];
    } else if (argv[i][0] != '-') {
      count = std::max(10, std::atoi(argv[i]));
    }
  }
  if (!write_to.empty()) {
    if (!write_to.ends_with('/')) write_to += '/';
    Generate(count, write_to);
    return 0;
  }
  const int cores = skeinly::platform::AvailableCores();
  const int many = std::min(8, cores);
  const int runs = skeinly::bench::QuickRun() ? 1 : 3;
  std::printf("generating %d documents...\n", count);
  GeneratedSite site =
      Generate(count, (std::filesystem::temp_directory_path() /
                       ("skeinly-bench-site-" + std::to_string(::getpid())))
                              .string() +
                          "/");
  std::uintmax_t bytes = 0;
  for (const std::string& d : site.documents) {
    bytes += std::filesystem::file_size(site.root + d);
  }
  std::printf("site: %d documents, %.1f MB, %d cores available\n", count,
              double(bytes) / 1e6, cores);
  if (cancel_only) {
    CancelRuns(site, many);
    std::error_code error;
    std::filesystem::remove_all(site.root, error);
    return 0;
  }
  MemoryAndAgain(site, many);
  if (!again_only) RatioRuns(site, many, runs);

  std::error_code error;
  std::filesystem::remove_all(site.root, error);
  return 0;
}
