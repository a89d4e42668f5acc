// Moving a page linked from one document in ten, on a generated site, and
// fixing those links, which spell the page's name in other letter case.
// Prints, as ratios within this run: the preview (the plan of every
// rewrite) against a site check of the same site on one thread, and the
// write (journal, rewrites, rename) against saving the same files
// atomically with nothing else; the same two for the fix of the links.
//   bench_fix [DOCUMENTS]    (default 10,000; 500 with SKEINLY_BENCH_QUICK)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fix/finding_fix.h"
#include "fix/move_apply.h"
#include "fix/move_plan.h"
#include "platform/atomic_file.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "site/site_check.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fix = skeinly::fix;
namespace platform = skeinly::platform;

// Pages are dealt out to the folders by index modulo this number. Page() and main() both use it,
// and must agree or the generated links would name files that do not exist.
constexpr int kFolders = 50;
constexpr int kLinksPerDocument = 40;

// The time of saving each of `changes` atomically with its own bytes: the
// floor of any write of them.
double AtomicSaves(const std::vector<fix::FileChange>& changes) {
  // Each file gets its `before` bytes, so a save made ahead of the real write leaves the contents
  // as the plan found them. A failed write gives -1, which no elapsed time can be, and the callers
  // test for a negative result.
  const Clock::time_point start = Clock::now();
  for (const fix::FileChange& change : changes) {
    if (!platform::WriteFileAtomically(change.path, change.before)) return -1;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The links climb one level with "../" because every page sits in a folder directly under the
// root.
std::string Page(int i, int count, bool links_target) {
  std::string page =
      "<html><head><title>p" + std::to_string(i) + "</title></head><body>\n";
  for (int l = 0; l < kLinksPerDocument; ++l) {
    // Spreads the links over the site while staying below `count`, so each names a generated page.
    // With i = 3 and count = 10000, l = 0 gives 21 (../f21/p21.htm) and l = 1 gives 34
    // (../f34/p34.htm).
    const int to = (i * 7 + l * 13) % count;
    page += "<p>Some words of filler around a link. <a href=\"../f" +
            std::to_string(to % kFolders) + "/p" + std::to_string(to) +
            ".htm\">page " + std::to_string(to) + "</a></p>\n";
  }
  // The capital T is deliberate: main() writes the file as target.htm, so this link differs from
  // it in letter case only.
  if (links_target) page += "<a href=\"../Target.htm#part\">the page</a>\n";
  return page + "</body></html>\n";
}

}  // namespace

int main(int argc, char** argv) {
  int count = std::getenv("SKEINLY_BENCH_QUICK") != nullptr ? 500 : 10000;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') count = std::atoi(argv[i]);
  }
  // The process id keeps runs at the same time apart. The closing slash matters, since later paths
  // are made by plain concatenation.
  const std::string root = std::filesystem::temp_directory_path().string() +
                           "/skeinly-bench-fix-" + std::to_string(::getpid()) +
                           "/";
  for (int f = 0; f < kFolders; ++f) {
    std::filesystem::create_directories(root + "f" + std::to_string(f));
  }
  std::vector<std::string> linking;
  for (int i = 0; i < count; ++i) {
    const std::string path = root + "f" + std::to_string(i % kFolders) + "/p" +
                             std::to_string(i) + ".htm";
    // Pages 0, 10, 20 and so on: 1,000 of 10,000 documents, or 50 of 500.
    const bool links_target = i % 10 == 0;
    // The temporary stream closes at the end of the statement, so the page is written out before
    // anything reads it.
    std::ofstream(path, std::ios::binary) << Page(i, count, links_target);
    if (links_target) linking.push_back(path);
  }
  std::ofstream(root + "target.htm") << "<html><body id=part></body></html>\n";
  std::filesystem::create_directories(root + "moved");

  skeinly::site::SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = 1;
  const std::atomic<bool> cancel{false};
  Clock::time_point start = Clock::now();
  // Declared outside the block because PlanFixes needs it later. The block ends before the clock
  // is read, so destroying the check counts in its time.
  skeinly::site::SiteReport report;
  {
    skeinly::site::SiteCheck check(options, platform::RealFileSystem(),
                                   platform::RealFolderReader(),
                                   platform::RealPictureSizes());
    report = check.Run(cancel);
  }
  const double check_time = Seconds(Clock::now() - start);

  // The fix of the links, written and undone before the move.
  start = Clock::now();
  fix::FixSources sources{platform::RealFileSystem(),
                          platform::RealFolderReader(),
                          platform::RealPictureSizes(), nullptr};
  // Works from the finished report, so this time leaves out the check that produced it.
  const fix::FixPlan fixes = fix::PlanFixes(
      report, {skeinly::site::FindingKind::kWorksOnlyHere}, sources);
  const double fix_plan_time = Seconds(Clock::now() - start);
  // One changed file is expected for each linking page. Any other number would mean the ratios
  // measure different work.
  if (fixes.changes.size() != linking.size()) {
    std::fprintf(stderr, "bench_fix: the fixes are not as expected\n");
    return 1;
  }
  // Must run before ApplyChanges, while the files still hold their `before` bytes.
  const double fix_floor_time = AtomicSaves(fixes.changes);
  if (fix_floor_time < 0) return 1;
  start = Clock::now();
  if (!fix::ApplyChanges(fixes.changes, root + "journal",
                         platform::RealFileSystem(), platform::RealFileMover())
           .done) {
    return 1;
  }
  const double fix_write_time = Seconds(Clock::now() - start);
  // Reads the journal ApplyChanges wrote at this path. Undoing restores the links in their other
  // letter case, so the move starts from the generated site, and the same journal path serves
  // again.
  if (!fix::UndoMove(root + "journal", platform::RealFileSystem(),
                     platform::RealFileMover())
           .done) {
    return 1;
  }

  start = Clock::now();
  fix::PlanOutcome planned =
      fix::PlanMove(root, root + "target.htm", root + "moved/target.htm",
                    platform::RealFileSystem(), platform::RealFileMover(),
                    platform::RealFolderReader());
  const double plan_time = Seconds(Clock::now() - start);
  // The plan is tested first, as its changes can be read only when there is one.
  if (!planned.plan || planned.plan->changes.size() != linking.size()) {
    std::fprintf(stderr, "bench_fix: the plan is not as expected: %s\n",
                 planned.error.c_str());
    return 1;
  }

  // Saves the old bytes again, so the plan still matches the disk when ApplyMove runs.
  const double floor_time = AtomicSaves(planned.plan->changes);
  if (floor_time < 0) return 1;

  start = Clock::now();
  const fix::ApplyOutcome applied =
      fix::ApplyMove(*planned.plan, root + "journal",
                     platform::RealFileSystem(), platform::RealFileMover());
  const double write_time = Seconds(Clock::now() - start);
  if (!applied.done) return 1;

  std::printf("site: %d documents, %zu link the page\n", count, linking.size());
  // A ratio below 1 means the preview took less time than the check: 0.5 s against 2 s prints
  // 0.25.
  std::printf("preview: %.3f s, site check 1 thread: %.3f s, ratio %.2f\n",
              plan_time, check_time, plan_time / check_time);
  std::printf("write: %.3f s, atomic saves alone: %.3f s, ratio %.2f\n",
              write_time, floor_time, write_time / floor_time);
  std::printf("fix preview: %.3f s, site check 1 thread: %.3f s, ratio %.2f\n",
              fix_plan_time, check_time, fix_plan_time / check_time);
  std::printf("fix write: %.3f s, atomic saves alone: %.3f s, ratio %.2f\n",
              fix_write_time, fix_floor_time, fix_write_time / fix_floor_time);
  std::filesystem::remove_all(root);
  return 0;
}
