/*
 * Reads real temporary folders through RealFolderReader and checks the entries it returns: their
 * names, whether they are folders, hidden or links, and their stamps. Plain reading and reading
 * with stamps must list the same entries and differ only in the stamps. Entries are sorted by name
 * before they are compared, because a file system lists a folder in no fixed order. The test
 * without search permission runs its checks as an unprivileged user.
 */
#include "platform/folder_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "support/run_unprivileged.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

namespace fs = std::filesystem;

// Links are typed by where they lead, and say that they are links.
TEST(FolderReaderTest, TypesEntriesFollowingLinks) {
  const skeinly::testing::TempFolder folder("folder_reader");
  const fs::path root = folder.path();
  fs::create_directories(root / "sub");
  fs::create_directories(root / ".hidden_folder");
  std::ofstream(root / "page.htm") << "x";
  std::ofstream(root / ".profile") << "x";
  fs::create_directory_symlink(root / "sub", root / "link_to_sub");
  fs::create_symlink(root / "page.htm", root / "link_to_page");
  // The target is never made. The link must still be listed, as an entry that is no folder, and
  // not dropped because following it fails.
  fs::create_symlink(root / "nowhere", root / "broken_link");

  auto entries = RealFolderReader().ReadFolder(root.string());
  ASSERT_TRUE(entries.has_value());
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  // The fields are the name, is_folder, whether the name starts with a dot, the stamp and whether
  // it is a link. So link_to_sub is both a folder and a link.
  const std::vector<FolderEntry> expected = {
      {".hidden_folder", true, true, {}},
      {".profile", false, true, {}},
      {"broken_link", false, false, {}, true},
      {"link_to_page", false, false, {}, true},
      {"link_to_sub", true, false, {}, true},
      {"page.htm", false, false, {}},
      {"sub", true, false, {}},
  };
  EXPECT_EQ(*entries, expected);

  // A path that cannot be read as a folder gives nullopt, which callers can tell from the empty
  // list of an empty folder.
  EXPECT_EQ(RealFolderReader().ReadFolder((root / "missing").string()),
            std::nullopt);
  EXPECT_EQ(RealFolderReader().ReadFolder((root / "page.htm").string()),
            std::nullopt);
  EXPECT_EQ(RealFolderReader().ReadFolder(""), std::nullopt);
}

// With stamps, each regular file (through links too) has the stamp the file
// system gives; folders, broken links and named pipes have none.
TEST(FolderReaderTest, StampsAsTheFileSystemGivesThem) {
  const skeinly::testing::TempFolder folder("folder_reader_stamps");
  const fs::path root = folder.path();
  fs::create_directories(root / "sub");
  std::ofstream(root / "page.htm") << "twelve bytes";
  std::ofstream(root / ".hidden") << "";
  fs::create_symlink(root / "page.htm", root / "link_to_page");
  fs::create_symlink(root / "nowhere", root / "broken_link");
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);

  // Starts as false, so the check below proves that the call itself set it.
  bool stamped = false;
  auto entries =
      RealFolderReader().ReadFolderWithStamps(root.string(), stamped);
  ASSERT_TRUE(entries.has_value());
  EXPECT_TRUE(stamped);
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  const struct {
    const char* name;
    bool is_folder;
    bool stamp;
  } cases[] = {
      {".hidden", false, true},      {"broken_link", false, false},
      {"link_to_page", false, true}, {"page.htm", false, true},
      {"pipe", false, false},        {"sub", true, false},
  };
  // Must stop the test on a mismatch, since the loop uses the index of a case to reach into the
  // entries.
  ASSERT_EQ(entries->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FolderEntry& e = (*entries)[i];
    EXPECT_EQ(e.name, cases[i].name);
    EXPECT_EQ(e.is_folder, cases[i].is_folder) << e.name;
    ASSERT_EQ(e.stamp.has_value(), cases[i].stamp) << e.name;
    if (e.stamp) {
      // Both sources must give equal stamps for one path, so that a stamp from a folder listing
      // can be compared with one from Stamp.
      EXPECT_EQ(e.stamp, RealFileSystem().Stamp((root / e.name).string()))
          << e.name;
    }
  }
  // The link's is its target's.
  EXPECT_EQ((*entries)[2].stamp->size, 12u);

  // Without stamps none is read.
  auto plain = RealFolderReader().ReadFolder(root.string());
  ASSERT_TRUE(plain.has_value());
  for (const FolderEntry& e : *plain) EXPECT_FALSE(e.stamp) << e.name;
}

// A folder whose names may be read but not its files (no search
// permission) lists the same entries with stamps as without, none of them
// stamped: a second check of a site sees the documents the first one saw.
TEST(FolderReaderTest, FolderWithoutSearchPermissionListsTheSameWithStamps) {
  const skeinly::testing::TempFolder folder("folder_reader_locked");
  const fs::path root = folder.path();
  const fs::path locked = root / "locked";
  fs::create_directories(locked / "sub");
  std::ofstream(locked / "page.htm") << "x";
  // 0644 on a folder leaves reading but takes away search: its names can be listed, but stat on
  // anything inside fails. That "sub" is a folder must then come from the listing itself.
  ASSERT_EQ(::chmod(locked.c_str(), 0644), 0);
  // Permission bits do not hold root back, so as root the folder would not be locked at all.
  skeinly::testing::RunUnprivileged(root.string(), [&] {
    auto by_name = [](std::vector<FolderEntry> entries) {
      std::sort(entries.begin(), entries.end(),
                [](const auto& a, const auto& b) { return a.name < b.name; });
      return entries;
    };
    auto plain = RealFolderReader().ReadFolder(locked.string());
    bool stamped = false;
    auto with_stamps =
        RealFolderReader().ReadFolderWithStamps(locked.string(), stamped);
    // On failure this leaves only the lambda. The chmod after it still runs and opens the folder
    // again, so that its contents can be removed.
    ASSERT_TRUE(plain && with_stamps);
    const std::vector<FolderEntry> expected = {{"page.htm", false, false, {}},
                                               {"sub", true, false, {}}};
    EXPECT_EQ(by_name(*plain), expected);
    EXPECT_EQ(by_name(*with_stamps), expected);
  });
  ::chmod(locked.c_str(), 0755);
}

TEST(FolderReaderTest, CurrentFolderIsAbsolute) {
  EXPECT_EQ(CurrentFolder(), fs::current_path().string());
}

}  // namespace
}  // namespace skeinly::platform
