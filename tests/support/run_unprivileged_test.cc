/*
 * Checks the helpers that run a test's checks in a process apart from the test's own. One test
 * plants failures and a SIGKILL and reads back what reached the parent's reporter; the other runs
 * checks against a file with mode 0.
 */
#include "support/run_unprivileged.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace skeinly::testing {
namespace {

TEST(RunInChildTest, TheChildsFailuresAndDeathReachTheTest) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter intercept(
        ::testing::ScopedFakeTestPartResultReporter::
            INTERCEPT_ONLY_CURRENT_THREAD,
        &results);
    // A false return would itself be intercepted and add an entry to the results, so the size
    // check below covers this line too.
    EXPECT_TRUE(RunInChild(std::nullopt, [] {
      ADD_FAILURE_AT("planted.cc", 7) << "first";
      ASSERT_TRUE(false) << "second";
      ADD_FAILURE() << "after a fatal failure";
    }));
    RunInChild(std::nullopt, [] { std::raise(SIGKILL); });
  }
  // Two entries come from the first child and one from the second's death: the failed ASSERT_TRUE
  // returns from the lambda, so the failure after it is never added.
  ASSERT_EQ(results.size(), 3);
  const ::testing::TestPartResult& first = results.GetTestPartResult(0);
  EXPECT_TRUE(first.failed());
  EXPECT_STREQ(first.file_name(), "planted.cc");
  EXPECT_EQ(first.line_number(), 7);
  EXPECT_NE(std::string(first.message()).find("first"), std::string::npos);
  EXPECT_NE(std::string(results.GetTestPartResult(1).message()).find("second"),
            std::string::npos);
  EXPECT_NE(std::string(results.GetTestPartResult(2).message())
                .find("by signal " + std::to_string(SIGKILL)),
            std::string::npos);
}

TEST(RunUnprivilegedTest, ChecksRunInTheFolderWherePermissionsBind) {
  TempFolder folder{"unprivileged"};
  folder.Write("closed.txt", "x");
  ASSERT_EQ(::chmod(folder.Path("closed.txt").c_str(), 0), 0);
  if (!RunUnprivileged(folder.path(), [&] {
        EXPECT_NE(::geteuid(), 0u);
        // Mode 0 stops an ordinary user, while root would normally open the file regardless.
        EXPECT_EQ(::open(folder.Path("closed.txt").c_str(), O_RDONLY), -1);
        EXPECT_EQ(errno, EACCES);
        folder.Write("made.txt", "by the checks");
      })) {
    return;
  }
  EXPECT_EQ(folder.Read("made.txt"), "by the checks");
}

}  // namespace
}  // namespace skeinly::testing
