#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace skeinly::platform {
namespace {

namespace fs = std::filesystem;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "skeinly-fs-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // Give back permissions a test took away, so the folder can go.
    for (const auto& entry : fs::recursive_directory_iterator(
             root_, fs::directory_options::skip_permission_denied)) {
      if (entry.is_directory()) ::chmod(entry.path().c_str(), 0755);
    }
    ::chmod(root_.c_str(), 0755);
    fs::remove_all(root_);
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names = *RealFileSystem().ListFolder(root_);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
};

TEST_F(PosixFileSystemTest, FileLengthOfEveryKindOfPath) {
  Write("a.htm", "hello");
  Write("empty.htm", "");
  fs::create_directory(Path("folder"));
  fs::create_symlink("a.htm", Path("link.htm"));
  fs::create_symlink("gone.htm", Path("broken.htm"));
  FileSystem& real = RealFileSystem();
  EXPECT_EQ(real.FileLength(Path("a.htm")), 5u);
  EXPECT_EQ(real.FileLength(Path("link.htm")), 5u);
  EXPECT_EQ(real.FileLength(Path("empty.htm")), 0u);
  for (std::string path :
       {Path("folder"), Path("broken.htm"), Path("missing.htm"), Path("a.htm/"),
        Path(std::string(300, 'n')), Path("a.htm") + std::string(1, '\0') + "x",
        std::string(), Path(std::string(5000, 'x') + "/a")}) {
    EXPECT_EQ(real.FileLength(path), std::nullopt) << path.size();
  }
}

TEST_F(PosixFileSystemTest, FileLengthWithoutPermissionIsNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  fs::create_directory(Path("closed"));
  Write("closed/a.htm", "x");
  ::chmod(Path("closed").c_str(), 0);
  EXPECT_EQ(RealFileSystem().FileLength(Path("closed/a.htm")), std::nullopt);
  EXPECT_EQ(RealFileSystem().ListFolder(Path("closed")), std::nullopt);
}

TEST_F(PosixFileSystemTest, ListFolderReadFileAndStamp) {
  Write("b.htm", "x");
  std::string bytes("line\r\n\0\xFF end", 12);
  Write("a.htm", bytes);
  fs::create_directory(Path("sub"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.htm", "b.htm", "sub"}));
  EXPECT_EQ(RealFileSystem().ListFolder(Path("a.htm")), std::nullopt);
  EXPECT_EQ(RealFileSystem().ListFolder(Path("none")), std::nullopt);

  EXPECT_EQ(RealFileSystem().ReadFile(Path("a.htm")), bytes);
  EXPECT_EQ(RealFileSystem().ReadFile(Path("sub")), std::nullopt);
  // A named pipe is no document: refused at once, never waited on.
  ASSERT_EQ(::mkfifo(Path("pipe.htm").c_str(), 0644), 0);
  EXPECT_EQ(RealFileSystem().ReadFile(Path("pipe.htm")), std::nullopt);
  EXPECT_EQ(RealFileSystem().FileLength(Path("pipe.htm")), std::nullopt);
  ::unlink(Path("pipe.htm").c_str());
  EXPECT_EQ(RealFileSystem().ReadFile(Path("none")), std::nullopt);

  std::optional<FileStamp> before = RealFileSystem().Stamp(Path("a.htm"));
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, 12u);
  EXPECT_EQ(RealFileSystem().Stamp(Path("a.htm")), before);
  // Same size, new content: the modification time tells them apart.
  struct timespec times[2] = {{0, UTIME_OMIT},
                              {before->mtime_ns / 1000000000 + 5, 0}};
  Write("a.htm", std::string(12, 'z'));
  ::utimensat(AT_FDCWD, Path("a.htm").c_str(), times, 0);
  EXPECT_NE(RealFileSystem().Stamp(Path("a.htm")), before);
  EXPECT_EQ(RealFileSystem().Stamp(Path("sub")), std::nullopt);
}

TEST_F(PosixFileSystemTest, AtomicWriteKeepsPermissionsAndLinks) {
  Write("page.htm", "old");
  ::chmod(Path("page.htm").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(Path("page.htm"), "new content"));
  EXPECT_EQ(Read("page.htm"), "new content");
  struct stat info {};
  ASSERT_EQ(::stat(Path("page.htm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // Through a link: the file it points at changes, the link stays a link.
  fs::create_symlink("page.htm", Path("alias.htm"));
  ASSERT_TRUE(RealFileSystem().WriteFile(Path("alias.htm"), "via link"));
  EXPECT_TRUE(fs::is_symlink(Path("alias.htm")));
  EXPECT_EQ(Read("page.htm"), "via link");

  // A new file gets the usual permissions.
  mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteFileAtomically(Path("fresh.htm"), ""));
  ::umask(mask);
  ASSERT_EQ(::stat(Path("fresh.htm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  // A name as long as a name may be.
  const std::string longest = std::string(251, 'n') + ".htm";
  Write(longest, "old");
  ASSERT_TRUE(WriteFileAtomically(Path(longest), "new"));
  EXPECT_EQ(Read(longest), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"alias.htm", "fresh.htm",
                                               longest, "page.htm"}));
}

TEST_F(PosixFileSystemTest, FailedAtomicWriteLeavesNoTraceAndTheTargetIntact) {
  Write("page.htm", "keep me");
  fs::create_directory(Path("folder"));
  EXPECT_FALSE(WriteFileAtomically(Path("folder"), "x"));
  EXPECT_FALSE(WriteFileAtomically(Path("none/page.htm"), "x"));
  EXPECT_FALSE(WriteFileAtomically("", "x"));
  EXPECT_FALSE(
      WriteFileAtomically(Path("page.htm") + std::string(1, '\0'), "x"));
  if (::geteuid() != 0) {
    ::chmod(root_.c_str(), 0555);  // no temporary file can be made here
    EXPECT_FALSE(WriteFileAtomically(Path("page.htm"), "lost"));
    ::chmod(root_.c_str(), 0755);
  }
  EXPECT_EQ(Read("page.htm"), "keep me");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "page.htm"}));
}

}  // namespace
}  // namespace skeinly::platform
