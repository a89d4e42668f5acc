// The scan of a generated document against the fastest plain walk: the text
// walked once per target (link, background, image), each found without
// regard to letter case by memchr and a compare, doing nothing else.
//   Baseline/MB      the plain walk
//   ScanText/MB      the whole scan (walk, dedupe, attribute capture, path
//                    resolution) over a file system that answers nothing
//   ScanSite/MB      the whole scan against the generated site on disk
//   Alternating/MB   the plain walk and ScanText in turn within each
//                    iteration, so that a change of machine load meets both;
//                    its medians give the ratios printed at the end

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/file_system.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"
#include "scan_site.h"

namespace {

// The simplest spellings of a reference, which the plain walk compared with
// here looks for.
constexpr std::string_view kLinkTarget = "<A HREF=\"";
constexpr std::string_view kBackgroundTarget = "BACKGROUND=\"";
constexpr std::string_view kImageTarget = "<IMG SRC=\"";

using skeinly::bench::GeneratedSite;

// A file system with no files: the scan's disk work drops out, its own
// work stays.
class EmptyFileSystem final : public skeinly::platform::FileSystem {
 public:
  std::optional<std::uint64_t> FileLength(const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> ListFolder(
      const std::string&) override {
    return std::nullopt;
  }
  std::optional<skeinly::platform::FileStamp> Stamp(
      const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ReadFile(const std::string&) override {
    return std::nullopt;
  }
  bool IsWriteProtected(const std::string&) override { return false; }
  bool WriteFile(const std::string&, std::string_view) override {
    return false;
  }
};

// The buffer holds the text that the benchmarks walk; the site keeps the files on disk for as long
// as the entry lives.
struct Loaded {
  std::unique_ptr<GeneratedSite> site;
  skeinly::scan::TextBuffer buffer;
};

// Builds the site at the first request for a size and returns the same one until another size is
// asked for, so repeated calls by the benchmark library do not generate it again. A request for
// another size destroys the old site, and with it any reference or text view taken from it.
Loaded& SiteOf(int megabytes) {
  static std::map<int, std::unique_ptr<Loaded>> sites;
  auto& loaded = sites[megabytes];
  if (!loaded) {
    // Only one big site at a time: 200 MB of text is enough to hold.
    sites.clear();
    // The clear has destroyed the map entry that `loaded` refers to, so `loaded` must not be used
    // from here on; the new site is stored through a fresh lookup. Clearing before building also
    // keeps two sites from being in memory together.
    auto fresh = std::make_unique<Loaded>();
    fresh->site = std::make_unique<GeneratedSite>(
        skeinly::bench::ShapeForMegabytes(megabytes));
    fresh->buffer.SetText(fresh->site->document());
    return *(sites[megabytes] = std::move(fresh));
  }
  return *loaded;
}

// Counts the occurrences of `target` (ASCII case ignored) with memchr on
// its first byte that is not a letter, then a folded compare around it.
std::size_t PlainWalk(std::string_view text, std::string_view target) {
  // A letter would need a search for each of its two cases, while any other byte has one form. In
  // a target spelled BACKGROUND=" the anchor would be 10, the equals sign. The target must contain
  // such a byte, or this loop runs past its end.
  std::size_t anchor = 0;
  while (std::isalpha(static_cast<unsigned char>(target[anchor]))) ++anchor;
  // Limits a target to 32 characters.
  char folded[32];
  for (std::size_t i = 0; i < target.size(); ++i) {
    folded[i] =
        static_cast<char>(std::tolower(static_cast<unsigned char>(target[i])));
  }
  std::size_t count = 0;
  const char* base = text.data();
  const char* end = base + text.size();
  // Starting `anchor` bytes in means that a hit minus the anchor never points before the text.
  const char* p = base + anchor;
  while (p < end) {
    const char* hit = static_cast<const char*>(
        std::memchr(p, target[anchor], static_cast<std::size_t>(end - p)));
    if (hit == nullptr) break;
    const char* start = hit - anchor;
    // A hit too near the end to hold the whole target is passed over, which keeps the compare
    // inside the text.
    if (end - start >= static_cast<std::ptrdiff_t>(target.size())) {
      std::size_t i = 0;
      // Only letters get the 0x20 bit. Setting it on every byte would make different bytes equal:
      // 0x1D would become 0x3D, the equals sign.
      while (i < target.size() &&
             (start[i] | (std::isalpha(static_cast<unsigned char>(start[i]))
                              ? 0x20
                              : 0)) == folded[i]) {
        ++i;
      }
      if (i == target.size()) ++count;
    }
    // Moves on by one byte, not by the target's length, so every later anchor byte is still tried.
    p = hit + 1;
  }
  return count;
}

void Baseline(benchmark::State& state) {
  std::string_view text =
      SiteOf(static_cast<int>(state.range(0))).buffer.WholeText();
  for (auto _ : state) {
    std::size_t found = PlainWalk(text, kLinkTarget) +
                        PlainWalk(text, kBackgroundTarget) +
                        PlainWalk(text, kImageTarget);
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void ScanText(benchmark::State& state) {
  Loaded& loaded = SiteOf(static_cast<int>(state.range(0)));
  EmptyFileSystem empty;
  for (auto _ : state) {
    auto result = skeinly::scan::ScanLoadedDocument(
        loaded.site->folder(), loaded.site->file_entries(),
        loaded.site->document_path(), loaded.buffer, empty);
    benchmark::DoNotOptimize(result.links.ListCount());
  }
}

void ScanSite(benchmark::State& state) {
  Loaded& loaded = SiteOf(static_cast<int>(state.range(0)));
  auto& fs = skeinly::platform::RealFileSystem();
  int links = 0;
  int images = 0;
  for (auto _ : state) {
    // The same call as in ScanText but with the real file system, so the difference between the
    // two is the cost of asking the disk.
    auto result = skeinly::scan::ScanLoadedDocument(
        loaded.site->folder(), loaded.site->file_entries(),
        loaded.site->document_path(), loaded.buffer, fs);
    links = result.links.ListCount();
    images = result.images.ListCount();
  }
  state.counters["links"] = links;
  state.counters["images"] = images;
}

// Takes a copy because sorting reorders it. For an even count it returns the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Alternating(benchmark::State& state) {
  Loaded& loaded = SiteOf(static_cast<int>(state.range(0)));
  std::string_view text = loaded.buffer.WholeText();
  EmptyFileSystem empty;
  std::vector<double> walk_ms;
  std::vector<double> scan_ms;
  std::vector<double> ratios;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    std::size_t found = PlainWalk(text, kLinkTarget) +
                        PlainWalk(text, kBackgroundTarget) +
                        PlainWalk(text, kImageTarget);
    benchmark::DoNotOptimize(found);
    Clock::time_point walked = Clock::now();
    auto result = skeinly::scan::ScanLoadedDocument(
        loaded.site->folder(), loaded.site->file_entries(),
        loaded.site->document_path(), loaded.buffer, empty);
    benchmark::DoNotOptimize(result.links.ListCount());
    Clock::time_point scanned = Clock::now();
    double walk =
        std::chrono::duration<double, std::milli>(walked - start).count();
    double scan =
        std::chrono::duration<double, std::milli>(scanned - walked).count();
    walk_ms.push_back(walk);
    scan_ms.push_back(scan);
    ratios.push_back(scan / walk);
    state.SetIterationTime(scan / 1000);
  }
  state.counters["baseline_ms"] = Median(walk_ms);
  state.counters["scan_ms"] = Median(scan_ms);
  state.counters["scan/baseline"] = Median(ratios);
}

// Keeps each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The time is in the unit the benchmark was registered with, milliseconds for all of them
      // here. A later run of the same name replaces the earlier one.
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      counters_[run.benchmark_name()] = run.counters;
    }
    // Passes the runs on, so the usual table is still printed.
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios(const std::vector<int>& sizes) const {
    std::printf("\nRatios (same run):\n");
    for (int mb : sizes) {
      // The library names a run after its benchmark and argument, as in Baseline/20; these lookups
      // depend on that spelling and on the names registered in main.
      std::string suffix = "/" + std::to_string(mb);
      double base = Time("Baseline" + suffix);
      double text = Time("ScanText" + suffix);
      double site = Time("ScanSite" + suffix);
      // Zero means that the baseline did not run, for instance because a filter left it out; the
      // line is skipped rather than divided by zero.
      if (base > 0) {
        std::printf(
            "  %4d MB  scan text / baseline = %.2f   scan with disk / "
            "baseline = %.2f\n",
            mb, text / base, site / base);
      }
    }
    std::printf("Alternating medians:\n");
    for (int mb : sizes) {
      // UseManualTime adds the last part of this name.
      std::string name = "Alternating/" + std::to_string(mb) + "/manual_time";
      std::printf("  %4d MB  baseline %.1f ms, scan text %.1f ms, ratio %.2f\n",
                  mb, Counter(name, "baseline_ms"), Counter(name, "scan_ms"),
                  Counter(name, "scan/baseline"));
    }
    // The text grows tenfold between these sizes, so work linear in its length shows about 10x. A
    // quick pass has no 200 MB run and prints no growth.
    if (Counter("Alternating/200/manual_time", "scan_ms") > 0) {
      std::printf("  growth 200 MB / 20 MB: scan text %.2fx, baseline %.2fx\n",
                  Counter("Alternating/200/manual_time", "scan_ms") /
                      Counter("Alternating/20/manual_time", "scan_ms"),
                  Counter("Alternating/200/manual_time", "baseline_ms") /
                      Counter("Alternating/20/manual_time", "baseline_ms"));
    }
    if (Time("ScanSite/20") > 0 && Time("ScanSite/200") > 0) {
      std::printf(
          "  growth 200 MB / 20 MB: scan text %.2fx, scan with disk "
          "%.2fx, baseline %.2fx\n",
          Time("ScanText/200") / Time("ScanText/20"),
          Time("ScanSite/200") / Time("ScanSite/20"),
          Time("Baseline/200") / Time("Baseline/20"));
    }
  }

 private:
  // Gives 0 for a benchmark that did not run, which the callers test for.
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }
  double Counter(const std::string& name, const std::string& counter) const {
    auto run = counters_.find(name);
    if (run == counters_.end()) return 0;
    auto value = run->second.find(counter);
    return value == run->second.end() ? 0 : value->second.value;
  }
  std::map<std::string, double> times_;
  std::map<std::string, benchmark::UserCounters> counters_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = skeinly::bench::QuickRun()
                               ? std::vector<int>{2}
                               : std::vector<int>{2, 20, 200};
  // Sizes in turn, so only one generated site is held at a time.
  for (int mb : sizes) {
    // Benchmarks run in the order they are registered, so the four for one size share a single
    // generated site. Registering all sizes of one benchmark before the next would make SiteOf
    // build each site again.
    benchmark::RegisterBenchmark("Baseline", Baseline)
        ->Arg(mb)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScanText", ScanText)
        ->Arg(mb)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ScanSite", ScanSite)
        ->Arg(mb)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Alternating", Alternating)
        ->Arg(mb)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  // Takes the library's own flags, such as a filter, out of the arguments.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // The reporter collects the results during this call, so the ratios can be printed only
  // afterwards.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(sizes);
  benchmark::Shutdown();
  return 0;
}
