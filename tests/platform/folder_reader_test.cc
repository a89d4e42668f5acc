#include "platform/folder_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderReaderTest, TypesEntriesFollowingLinks) {
  const skeinly::testing::TempFolder folder("folder_reader");
  const fs::path root = folder.path();
  fs::create_directories(root / "sub");
  fs::create_directories(root / ".hidden_folder");
  std::ofstream(root / "page.htm") << "x";
  std::ofstream(root / ".profile") << "x";
  fs::create_directory_symlink(root / "sub", root / "link_to_sub");
  fs::create_symlink(root / "page.htm", root / "link_to_page");
  fs::create_symlink(root / "nowhere", root / "broken_link");

  auto entries = RealFolderReader().ReadFolder(root.string());
  ASSERT_TRUE(entries.has_value());
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::vector<FolderEntry> expected = {
      {".hidden_folder", true, true}, {".profile", false, true},
      {"broken_link", false, false},  {"link_to_page", false, false},
      {"link_to_sub", true, false},   {"page.htm", false, false},
      {"sub", true, false},
  };
  EXPECT_EQ(*entries, expected);

  EXPECT_EQ(RealFolderReader().ReadFolder((root / "missing").string()),
            std::nullopt);
  EXPECT_EQ(RealFolderReader().ReadFolder((root / "page.htm").string()),
            std::nullopt);
  EXPECT_EQ(RealFolderReader().ReadFolder(""), std::nullopt);
}

TEST(FolderReaderTest, CurrentFolderIsAbsolute) {
  EXPECT_EQ(CurrentFolder(), fs::current_path().string());
}

}  // namespace
}  // namespace skeinly::platform
