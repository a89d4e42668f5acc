// The preview's diff is the one `diff -u` writes for the same two files, so
// every tool that reads unified diffs reads it.
#include "fix/unified_diff.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "fix/move_plan.h"
#include "fix/move_site.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "site/site_fixture.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace skeinly::fix {
namespace {

void Save(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// diff -u's output without its two name lines.
std::string Hunks(const std::string& diff) {
  std::size_t at = 0;
  for (int i = 0; i < 2 && at != std::string::npos; ++i) {
    at = diff.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : diff.substr(at);
}

TEST(UnifiedDiffTest, EqualsDiffOfTheFilesBeforeAndAfter) {
  // Moves that change one line, lines far apart and near, and a file
  // without a final line end (R&D.html).
  const std::pair<const char*, const char*> moves[] = {
      {"sub", "sect"}, {"index.html", "home/index.html"}, {"img", "pics"}};
  testing::TempFolder scratch("skeinly-diff");
  int files = 0;
  for (const auto& [from, to] : moves) {
    SCOPED_TRACE(from);
    testing::TempSite site;
    testing::WriteMoveSite(site);
    const PlanOutcome planned =
        PlanMove(site.root(), site.root() + from, site.root() + to,
                 platform::RealFileSystem(), platform::RealFileMover(),
                 platform::RealFolderReader());
    ASSERT_TRUE(planned.plan) << planned.error;
    ASSERT_FALSE(planned.plan->changes.empty());
    for (const FileChange& change : planned.plan->changes) {
      SCOPED_TRACE(change.path);
      const std::string a = scratch.path() + "/a";
      const std::string b = scratch.path() + "/b";
      Save(a, change.before);
      Save(b, change.after);
      const testing::CommandResult expected =
          testing::RunCommand("diff -u '" + a + "' '" + b + "'");
      ASSERT_EQ(expected.status, 1);
      const std::string ours = UnifiedDiff(change, "a/x", "b/y");
      EXPECT_TRUE(ours.starts_with("--- a/x\n+++ b/y\n@@ "));
      EXPECT_EQ(Hunks(ours), Hunks(expected.out));
      ++files;
    }
  }
  EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace skeinly::fix
