// Ratios the main window's lists are held to, measured within one run:
//   File1 fill    / readdir + match over the same folder   (goal <= 3x)
//   URLList fill  / the scan of the same document alone     (goal <= 2x)
//   a folder of Size() subfolders opened / one of Size() files (goal <= 3x)
// SKEINLY_BENCH_QUICK=1 uses small sizes so a pass takes a moment.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QListView>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fnmatch.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/mounts.h"
#include "scan/document_scan.h"
#include "support/window_services.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;
using skeinly::ui::VovAdiz;

int Size() { return std::getenv("SKEINLY_BENCH_QUICK") ? 2000 : 100000; }

// A folder of Size() files, every fourth a text file the pattern skips, a
// folder of Size() subfolders, and one document linking to Size() distinct
// pages (half of them present).
struct Fixture {
  fs::path files;
  fs::path folders;
  fs::path site;
  Fixture() {
    const fs::path root =
        fs::temp_directory_path() / ("bench_ui." + std::to_string(getpid()));
    files = root / "files";
    site = root / "site";
    fs::create_directories(files);
    fs::create_directories(site);
    char name[64];
    folders = root / "folders";
    for (int i = 0; i < Size(); ++i) {
      std::snprintf(name, sizeof name, "Folder%06d", i);
      fs::create_directories(folders / name);
    }
    for (int i = 0; i < Size(); ++i) {
      std::snprintf(name, sizeof name, "Page%06d.%s", (i * 7919) % Size(),
                    i % 4 == 0 ? "txt" : "htm");
      std::ofstream(files / name);
    }
    std::ofstream doc(site / "big.htm");
    doc << "<HTML><BODY>\n";
    for (int i = 0; i < Size(); ++i) {
      std::snprintf(name, sizeof name, "p%06d.htm", i);
      doc << "<A HREF=\"" << name << "\">" << i << "</A>\n";
      if (i % 2 == 0) std::ofstream(site / name) << "x";
    }
    doc << "</BODY></HTML>\n";
  }
  ~Fixture() { fs::remove_all(files.parent_path()); }
};

Fixture* fixture = nullptr;
VovAdiz* window = nullptr;

void BM_ReaddirAndMatch(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* dir = opendir(fixture->files.c_str());
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.' &&
          fnmatch("*.ht*", entry->d_name, FNM_CASEFOLD) == 0) {
        names.emplace_back(entry->d_name);
      }
    }
    closedir(dir);
    benchmark::DoNotOptimize(names.data());
  }
}
BENCHMARK(BM_ReaddirAndMatch)->Unit(benchmark::kMillisecond);

void BM_File1Fill(benchmark::State& state) {
  for (auto _ : state) {
    window->OpenFolder(fixture->files.string());
    QApplication::processEvents();  // lets the view lay out the new rows
    benchmark::DoNotOptimize(window->File1Names().data());
  }
}
BENCHMARK(BM_File1Fill)->Unit(benchmark::kMillisecond);

void BM_FolderListFill(benchmark::State& state) {
  for (auto _ : state) {
    window->OpenFolder(fixture->folders.string());
    QApplication::processEvents();
    benchmark::DoNotOptimize(window->File1Names().data());
  }
}
BENCHMARK(BM_FolderListFill)->Unit(benchmark::kMillisecond);

void BM_ScanAlone(benchmark::State& state) {
  skeinly::scan::TextBuffer editor;
  // The same file list the window passes, so both sides skip the same disk
  // queries for links that name a listed file.
  window->OpenFolder(fixture->site.string());
  const std::vector<std::string> names = window->File1Names();
  // One untimed pass first, so every side is timed with a warm disk cache.
  skeinly::scan::ScanDocument(fixture->site.string(), names, "big.htm", editor,
                              skeinly::platform::RealFileSystem());
  for (auto _ : state) {
    auto result = skeinly::scan::ScanDocument(
        fixture->site.string(), names, "big.htm", editor,
        skeinly::platform::RealFileSystem());
    benchmark::DoNotOptimize(result.links.ListCount());
  }
  if (names.size() != static_cast<std::size_t>(Size() / 2 + 1)) {
    state.SkipWithError("unexpected file list");
  }
}
BENCHMARK(BM_ScanAlone)->Unit(benchmark::kMillisecond);

void BM_URLListFill(benchmark::State& state) {
  window->OpenFolder(fixture->site.string());
  auto* file1 = window->findChild<QListView*>("File1");
  file1->setCurrentIndex(file1->model()->index(0, 0));
  window->ScanCurrentFile();
  for (auto _ : state) {
    window->ScanCurrentFile();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window->Links().ListCount());
  }
  if (window->Links().ListCount() != Size()) state.SkipWithError("wrong count");
}
BENCHMARK(BM_URLListFill)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each one's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations > 0) {
        seconds_[run.benchmark_name()] =
            run.real_accumulated_time / run.iterations;
      }
    }
  }
  void PrintRatio(const char* what, const char* ours, const char* base,
                  double goal) const {
    const auto a = seconds_.find(ours);
    const auto b = seconds_.find(base);
    if (a == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%s: %.2fx (goal <= %.0fx)%s\n", what, ratio, goal,
                ratio <= goal ? "" : "  OVER GOAL");
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Fixture files;
  fixture = &files;
  skeinly::fakes::WindowServices fakes;
  skeinly::ui::MainWindowServices services = fakes.Make(files.site.string());
  services.mounts = skeinly::platform::ReadMounts;
  VovAdiz main_window(services);
  main_window.show();
  window = &main_window;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("entries: %d\n", Size());
  reporter.PrintRatio("File1 fill / readdir and match", "BM_File1Fill",
                      "BM_ReaddirAndMatch", 3);
  reporter.PrintRatio("URLList fill / scan alone", "BM_URLListFill",
                      "BM_ScanAlone", 2);
  reporter.PrintRatio("folder of subfolders / folder of files",
                      "BM_FolderListFill", "BM_File1Fill", 3);
  benchmark::Shutdown();
  return 0;
}
