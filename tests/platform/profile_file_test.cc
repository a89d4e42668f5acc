/*
 * Checks that settings are read from and written to an INI file without losing what else it holds.
 * Each test puts known bytes in a temporary folder, works through a ProfileFile and then looks at
 * the raw bytes, the inode and the number of folder entries. The failing cases provoke a refusal
 * by size, mode, file type or a write limit, and expect the default on a read that is refused,
 * false on a write and an unchanged file.
 */
#include "platform/profile_file.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/run_unprivileged.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened gives an empty string, the same as an empty file.
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Counts hidden names too, so a temporary file starting with a dot is noticed. A folder that
  // cannot be opened counts as 0.
  int EntriesIn(const std::string& folder) const {
    int count = 0;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = d ? readdir(d) : nullptr) {
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") {
        ++count;
      }
    }
    if (d) closedir(d);
    return count;
  }

  skeinly::testing::TempFolder folder_{"profile_file"};
  // Refers into folder_, so it must stay declared after it.
  const std::string& dir_ = folder_.path();
};

TEST_F(ProfileFileTest, CreatesMissingFoldersAndFile) {
  ProfileFile file(dir_ + "/config/deeper/Vantrel.INI");
  EXPECT_EQ(file.ReadProfileString("TagInfo", "Name", "none"), "none");
  ASSERT_TRUE(file.WriteProfileString("TagInfo", "Name", " Ann "));
  // A value with blanks at its ends is written in quotes, and the read below takes them off again.
  // That read also finds section and key in another case.
  EXPECT_EQ(Get(file.path()), "[TagInfo]\nName=\" Ann \"\n");
  EXPECT_EQ(file.ReadProfileString("taginfo", "name", ""), " Ann ");
}

TEST_F(ProfileFileTest, ReplacesByRenameKeepingPermissions) {
  const std::string path = dir_ + "/Vantrel.INI";
  Put(path, "; mine\r\n[TagInfo]\r\nName=old\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);

  ProfileFile file(path);
  ASSERT_TRUE(file.WriteProfileString("TagInfo", "Name", "new"));
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // The comment and the CR LF line ends survive; only the value differs.
  EXPECT_EQ(Get(path), "; mine\r\n[TagInfo]\r\nName=new\r\n");
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed into place
  EXPECT_EQ(EntriesIn(dir_), 1);           // no temporary file left

  // Writing what is already there does not touch the file at all.
  ASSERT_TRUE(file.WriteProfileString("TAGINFO", "NAME", "new"));
  struct stat again;
  ASSERT_EQ(stat(path.c_str(), &again), 0);
  // Each replacement brings a new inode, so an equal one proves that no rename took place.
  EXPECT_EQ(again.st_ino, after.st_ino);
}

TEST_F(ProfileFileTest, FailingWriteLeavesOldFileWhole) {
  // A file size limit makes every write fail as a full disk would.
  const std::string path = dir_ + "/Vantrel.INI";
  // 10 bytes of section line, 5 of "Name=", 100 letters and a newline make 116, already more than
  // the 64 byte limit set below.
  const std::string old = "[TagInfo]\nName=" + std::string(100, 'o') + "\n";
  Put(path, old);
  ProfileFile file(path);

  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
  // privilege.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is checked only after the limit is lifted, since a failure message going to a log
  // file would meet the same limit.
  const bool written =
      file.WriteProfileString("TagInfo", "Name", std::string(200, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(ProfileFileTest, AFileFarTooLargeIsNeitherReadNorWritten) {
  // Longer than any settings file by a byte; sparse, so it costs no disk.
  const std::string path = dir_ + "/Vantrel.INI";
  const std::string head = "[TagInfo]\nName=old\n";
  Put(path, head);
  ASSERT_EQ(
      truncate(path.c_str(), static_cast<off_t>(ProfileFile::kLongestFile + 1)),
      0);
  ProfileFile file(path);
  EXPECT_EQ(file.ReadProfileString("TagInfo", "Name", "default"), "default");
  EXPECT_FALSE(file.WriteProfileString("TagInfo", "Name", "new"));
  // Reads just the first bytes; the rest of the file is the zeros added by truncate.
  std::ifstream in(path, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, head);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(info.st_size),
            ProfileFile::kLongestFile + 1);
  EXPECT_NE(file.Refusal().find(path), std::string::npos) << file.Refusal();

  // The same object accepts the file once it is short again, so a refusal must not be remembered.
  Put(path, head);
  EXPECT_EQ(file.Refusal(), "");
}

TEST_F(ProfileFileTest, ReadOnlyFileIsReadButNeverReplaced) {
  // Its owner made it read-only: even root leaves it as it is.
  const std::string path = dir_ + "/Vantrel.INI";
  const std::string old = "[TagInfo]\nName=old\n";
  Put(path, old);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ProfileFile file(path);
  EXPECT_EQ(file.ReadProfileString("TagInfo", "Name", ""), "old");
  EXPECT_FALSE(file.WriteProfileString("TagInfo", "Name", "new"));
  EXPECT_EQ(Get(path), old);
  EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(ProfileFileTest, FolderOrPipeAtThePathIsNeitherReadNorReplaced) {
  // Folder and pipe each get a parent of their own, so a count of 1 there means no temporary file
  // beside them.
  const std::string folder = dir_ + "/folder/Vantrel.INI";
  const std::string pipe = dir_ + "/pipe/Vantrel.INI";
  ASSERT_EQ(mkdir((dir_ + "/folder").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir_ + "/pipe").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // A pipe nobody writes to: opening it to read must not wait for a writer.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {folder, pipe}) {
    SCOPED_TRACE(path);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ProfileFile file(path);
    EXPECT_EQ(file.ReadProfileString("TagInfo", "Name", "dflt"), "dflt");
    EXPECT_FALSE(file.WriteProfileString("TagInfo", "Name", "x"));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The mode includes the file type, so equality also shows that a folder is still a folder and
    // a pipe still a pipe.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(EntriesIn(path.substr(0, path.rfind('/'))), 1);
  }
  // Nothing was created inside the folder standing at the path either.
  EXPECT_EQ(EntriesIn(folder), 0);
}

TEST_F(ProfileFileTest, NoPermissionLosesNothing) {
  skeinly::testing::RunUnprivileged(dir_, [&] {
    const std::string path = dir_ + "/Vantrel.INI";
    const std::string old = "[TagInfo]\nName=kept\nOther=not ours\n";
    Put(path, old);
    ProfileFile file(path);

    // Unreadable: never replaced by a file holding only our values.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    // With mode 0200 the file can be written but not read, so a writer could not know of the line
    // "Other=not ours" and would lose it.
    EXPECT_FALSE(file.WriteProfileString("TagInfo", "Name", ""));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(Get(path), old);

    // A folder we may not write in.
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    // Mode 0500 still lets the file be reached, but no new file can be made beside it.
    EXPECT_FALSE(file.WriteProfileString("TagInfo", "Name", "new"));
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
    EXPECT_EQ(Get(path), old);
  });
}

TEST_F(ProfileFileTest, FiftyMegabyteFileChangesInOneLine) {
  const std::string path = dir_ + "/Vantrel.INI";
  std::string filler;
  filler.reserve(50u << 20);
  while (filler.size() < (50u << 20)) {
    filler += "; a comment line of the kind another program might leave\n";
  }
  // The filler stands on both sides of the section, so the file is a little over 100 MB.
  // ProfileFile::kLongestFile must stay above that for this test to hold.
  Put(path, filler + "[TagInfo]\nName=old\n" + filler);
  ProfileFile file(path);
  EXPECT_EQ(file.ReadProfileString("TagInfo", "Name", ""), "old");
  ASSERT_TRUE(file.WriteProfileString("TagInfo", "Name", "new"));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both huge strings on a failure.
  EXPECT_TRUE(Get(path) == filler + "[TagInfo]\nName=new\n" + filler);
}

}  // namespace
}  // namespace skeinly::platform
