#include "support/temp_folder.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace skeinly::testing {
namespace {

namespace fs = std::filesystem;

// Every test that writes files stands on this: its own folder, files written
// with their folders, and nothing left behind, not even below a folder the
// test closed to its owner.
TEST(TempFolderTest, WritesBelowItselfAndLeavesNothingBehind) {
  std::string path;
  {
    const TempFolder a("temp_folder_test");
    const TempFolder b("temp_folder_test");
    EXPECT_NE(a.path(), b.path());
    path = a.path();
    a.Write("sub/deeper/page.htm", std::string("a\0b", 3));
    EXPECT_EQ(a.Read("sub/deeper/page.htm"), std::string("a\0b", 3));
    EXPECT_EQ(a.Path("x.htm"), path + "/x.htm");
    ASSERT_EQ(::chmod(a.Path("sub/deeper").c_str(), 0), 0);
    ASSERT_EQ(::chmod(a.Path("sub").c_str(), 0500), 0);
  }
  EXPECT_FALSE(fs::exists(path)) << path;
}

}  // namespace
}  // namespace skeinly::testing
