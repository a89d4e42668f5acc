/*
 * Tests RealFileSystem and the atomic writers on real files in a temporary folder. The first part
 * covers lengths, listings, reads and stamps, down to paths that cannot be opened. The rest covers
 * saving: a write must either put the whole new text in place or leave the old file as it was,
 * with no temporary file left behind. Owner, mode, links and extended attributes must survive it.
 * The last test needs root to make files of other users, and runs each write in a child process
 * with its own identity and limits.
 */
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "support/run_unprivileged.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

namespace fs = std::filesystem;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  void Write(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
  }
  std::string Read(const std::string& name) const { return folder_.Read(name); }
  std::vector<std::string> Names() const {
    // Reads the optional without a check, so the folder must be listable when this is called.
    // Sorting makes the result comparable; a leftover temporary file would show up as an extra
    // name.
    std::vector<std::string> names = *RealFileSystem().ListFolder(root_);
    std::sort(names.begin(), names.end());
    return names;
  }

  skeinly::testing::TempFolder folder_{"skeinly-fs"};
  // Refers into folder_, which must therefore be declared, and so built, first.
  const std::string& root_ = folder_.path();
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
  // Besides kinds that are no file, these are paths the system refuses: a slash after a file name,
  // a name of 300 bytes where 255 is the limit, an empty path and a path beyond 4096 bytes. The
  // one with a zero byte is special: a C call would stop at the zero and find "a.htm", so it must
  // be refused before that.
  for (std::string path :
       {Path("folder"), Path("broken.htm"), Path("missing.htm"), Path("a.htm/"),
        Path(std::string(300, 'n')), Path("a.htm") + std::string(1, '\0') + "x",
        std::string(), Path(std::string(5000, 'x') + "/a")}) {
    EXPECT_EQ(real.FileLength(path), std::nullopt) << path.size();
  }
}

TEST_F(PosixFileSystemTest, FileLengthWithoutPermissionIsNothing) {
  // Run without privileges because root may enter a folder of mode 0. The folder is made inside,
  // so even the user who made it is locked out by its mode.
  skeinly::testing::RunUnprivileged(root_, [&] {
    fs::create_directory(Path("closed"));
    Write("closed/a.htm", "x");
    ::chmod(Path("closed").c_str(), 0);
    EXPECT_EQ(RealFileSystem().FileLength(Path("closed/a.htm")), std::nullopt);
    EXPECT_EQ(RealFileSystem().ListFolder(Path("closed")), std::nullopt);
  });
}

TEST_F(PosixFileSystemTest, ListFolderReadFileAndStamp) {
  Write("b.htm", "x");
  // The explicit length of 12 keeps what follows the zero byte. The bytes also show that line ends
  // and bytes that are not UTF-8 come back unchanged.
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
  // Twelve bytes again, so the size cannot give the change away. The modification time is then set
  // by hand to about five seconds after the old one, since two quick writes could get the same
  // time from the file system's clock.
  Write("a.htm", std::string(12, 'z'));
  ::utimensat(AT_FDCWD, Path("a.htm").c_str(), times, 0);
  EXPECT_NE(RealFileSystem().Stamp(Path("a.htm")), before);
  EXPECT_EQ(RealFileSystem().Stamp(Path("sub")), std::nullopt);
}

// One buffer serves many reads: a shorter file after a longer one, and a
// file that cannot be read, must leave nothing of the text before.
TEST_F(PosixFileSystemTest, ReadFileIntoReplacesTheWholeBuffer) {
  Write("long.htm", std::string(100000, 'L'));
  Write("short.htm", std::string("s\0t", 3));
  Write("empty.htm", "");
  fs::create_directory(Path("sub"));
  std::string buffer;
  ASSERT_TRUE(RealFileSystem().ReadFileInto(Path("long.htm"), buffer));
  EXPECT_EQ(buffer, std::string(100000, 'L'));
  // A large document, read into memory prepared in large pages, comes
  // whole and in order, also into a buffer that held a shorter one.
  std::string large;
  // Consecutive numbers instead of one repeated letter: a block that is missing, doubled or in the
  // wrong place changes the text. The loop stops at the first length of 5000003 or more.
  for (int i = 0; large.size() < 5'000'003; ++i) large += std::to_string(i);
  Write("large.htm", large);
  ASSERT_TRUE(RealFileSystem().ReadFileInto(Path("large.htm"), buffer));
  // Compared outside EXPECT_EQ, which would print both texts of five million bytes on a failure.
  EXPECT_TRUE(buffer == large);
  ASSERT_TRUE(RealFileSystem().ReadFileInto(Path("short.htm"), buffer));
  EXPECT_EQ(buffer, std::string("s\0t", 3));
  ASSERT_TRUE(RealFileSystem().ReadFileInto(Path("empty.htm"), buffer));
  EXPECT_EQ(buffer, "");
  for (const char* unreadable : {"none", "sub"}) {
    // Filled anew for each path, so a failed read that leaves the buffer alone is noticed.
    buffer = "old text";
    EXPECT_FALSE(RealFileSystem().ReadFileInto(Path(unreadable), buffer));
    EXPECT_EQ(buffer, "") << unreadable;
  }
}

TEST_F(PosixFileSystemTest, AtomicWriteKeepsPermissionsAndLinks) {
  Write("page.htm", "old");
  ::chmod(Path("page.htm").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(Path("page.htm"), "new content"));
  EXPECT_EQ(Read("page.htm"), "new content");
  struct stat info {};
  ASSERT_EQ(::stat(Path("page.htm").c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits. 0640 is not what a new file gets
  // under the usual umask, so a replacement that did not copy the mode would show.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // Through a link: the file it points at changes, the link stays a link.
  fs::create_symlink("page.htm", Path("alias.htm"));
  ASSERT_TRUE(RealFileSystem().WriteFile(Path("alias.htm"), "via link"));
  EXPECT_TRUE(fs::is_symlink(Path("alias.htm")));
  EXPECT_EQ(Read("page.htm"), "via link");

  // A new file gets the usual permissions.
  mode_t mask = ::umask(022);
  // With the umask fixed at 022 the expected mode is 0666 less 022, so 0644, whatever umask the
  // test was started with. The old one is put back right after.
  ASSERT_TRUE(WriteFileAtomically(Path("fresh.htm"), ""));
  ::umask(mask);
  ASSERT_EQ(::stat(Path("fresh.htm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  // A name as long as a name may be.
  const std::string longest = std::string(251, 'n') + ".htm";
  Write(longest, "old");
  // The name has 255 bytes, the limit. A temporary name made by adding to it would be too long to
  // create.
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
  // A C call would end this path at the zero byte and replace page.htm, so the check of its
  // content below matters here.
  EXPECT_FALSE(
      WriteFileAtomically(Path("page.htm") + std::string(1, '\0'), "x"));
  EXPECT_EQ(Read("page.htm"), "keep me");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "page.htm"}));
}

// Contents handed over in pieces make the file, replaced whole or, for a
// file with other links, rewritten in its own inode (to the new length);
// contents that cannot be made leave the target as it was and no trace.
TEST_F(PosixFileSystemTest, AtomicWriteOfContentsMadeInPieces) {
  // The empty piece must not be taken for the end of the content, and the last one is far larger
  // than the others.
  const std::vector<std::string> pieces = {"first ", "", "second ",
                                           std::string(100000, 'x')};
  const std::string whole = pieces[0] + pieces[1] + pieces[2] + pieces[3];
  // The contract of a producer: pass each piece to the sink, stop with false as soon as the sink
  // refuses one, and return true only when everything was handed over.
  const auto produce = [&](const ContentSink& sink) {
    for (const std::string& piece : pieces) {
      if (!sink(piece)) return false;
    }
    return true;
  };
  // The old text is longer than the 100013 bytes of the new one, so a tail left over from it would
  // show.
  Write("page.htm", std::string(200000, 'o'));
  ASSERT_TRUE(WriteFileAtomicallyFrom(Path("page.htm"), produce));
  EXPECT_EQ(Read("page.htm"), whole);

  fs::create_hard_link(Path("page.htm"), Path("other.htm"));
  Write("short.htm", "s");
  // Renaming a new file over page.htm would leave other.htm with the old text. Both names must
  // show the new one, with the file cut from 100013 bytes to 5.
  ASSERT_TRUE(WriteFileAtomicallyFrom(
      Path("page.htm"), [](auto& sink) { return sink("short"); }));
  EXPECT_EQ(Read("other.htm"), "short");

  int calls = 0;
  const auto fails_late = [&](const ContentSink& sink) {
    ++calls;
    // Hands over a piece that the sink may well accept and then reports failure, so some content
    // already exists when the write has to be given up.
    return sink("half of it") && false;
  };
  // Three targets: one with a second link, one without, and one that does not exist yet. The
  // linked one is rewritten in place, so its old text survives only if the contents are complete
  // before the file is touched. The count of 3 shows that the producer runs once for each target.
  for (const char* name : {"page.htm", "short.htm", "new.htm"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WriteFileAtomicallyFrom(Path(name), fails_late));
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Read("page.htm"), "short");
  EXPECT_EQ(Read("short.htm"), "s");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"other.htm", "page.htm", "short.htm"}));
}

TEST_F(PosixFileSystemTest, AtomicWriteInAFolderWithoutWriteLeavesTheTarget) {
  skeinly::testing::RunUnprivileged(root_, [&] {
    // Written inside the lambda, so the file belongs to the user who then tries to save. It stays
    // writable itself; only the folder refuses new files, and the save must fail without touching
    // the text.
    Write("page.htm", "keep me");
    ::chmod(root_.c_str(), 0555);  // no temporary file can be made here
    EXPECT_FALSE(WriteFileAtomically(Path("page.htm"), "lost"));
    ::chmod(root_.c_str(), 0755);
    EXPECT_EQ(Read("page.htm"), "keep me");
    EXPECT_EQ(Names(), std::vector<std::string>{"page.htm"});
  });
}

// The unprivileged user of the save cases is a member of kShared besides its
// own group; kOther owns files that are not the user's.
constexpr uid_t kUser = skeinly::testing::kUnprivilegedUser;
// These ids need no account, since chown takes plain numbers. They only have to differ from each
// other and from kUser.
constexpr gid_t kShared = 4300;
constexpr uid_t kOther = 4343;

// The extended attributes of a file, ACLs among them.
std::map<std::string, std::string> Attributes(const std::string& path) {
  std::map<std::string, std::string> attributes;
  char names[4096];
  // The names come one after another, each ended by a zero byte, hence the step of size plus one:
  // after "user.note" the next name starts at 10. On failure the size is -1, the loop does not run
  // and the map stays empty.
  ssize_t size = ::listxattr(path.c_str(), names, sizeof(names));
  for (ssize_t at = 0; at < size;) {
    std::string name(names + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    char value[4096];
    ssize_t length =
        ::getxattr(path.c_str(), name.c_str(), value, sizeof(value));
    attributes[name] = std::string(value, length < 0 ? 0 : length);
  }
  return attributes;
}

// An access ACL of 0644 plus read for user 4545, in the kernel's format.
std::string ReadAcl() {
  std::string acl;
  auto put32 = [&](std::uint32_t v) {
    acl.append(reinterpret_cast<char*>(&v), 4);
  };
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    acl.append(reinterpret_cast<char*>(&tag), 2);
    acl.append(reinterpret_cast<char*>(&perm), 2);
    put32(id);
  };
  // The version, followed by five entries of 8 bytes, makes 44 bytes. Entries stand in ascending
  // order of tag, and only the named user has a real id. Permission 6 is read and write, 4 is
  // read. The mask appears as the group bits of the mode, so the file still shows 0644.
  put32(2);
  entry(0x01, 6, 0xFFFFFFFF);  // owner
  entry(0x02, 4, 4545);        // one named user
  entry(0x04, 4, 0xFFFFFFFF);  // owning group
  entry(0x10, 4, 0xFFFFFFFF);  // mask
  entry(0x20, 4, 0xFFFFFFFF);  // others
  return acl;
}

// One save: who writes, what the file is like before, and in written whether the save must
// succeed. That last field also decides which text the file and its second link must hold
// afterwards.
struct SaveCase {
  const char* what;
  bool as_user;  // as kUser, else as root
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool second_link;
  bool attributes;    // a user attribute and an ACL
  rlim_t size_limit;  // the largest file the writer may make; 0: none
  bool written;
};

// Runs the write in a child with the case's identity and limits and checks
// that it succeeds exactly when the case says; false when it could not run.
bool WriteAs(const SaveCase& c, const std::string& path,
             std::string_view bytes) {
  // Left empty, the child keeps the identity of the test, which is root here. A child is needed
  // because an identity given up and a lowered hard limit could not be taken back for the cases
  // that follow.
  std::optional<skeinly::testing::Identity> who;
  if (c.as_user) who = skeinly::testing::Identity{kUser, kUser, {kShared}};
  return skeinly::testing::RunInChild(who, [&] {
    if (c.size_limit != 0) {
      // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
      // signal ignored the write fails with an error instead, much as on a full disk.
      std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {c.size_limit, c.size_limit};
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    EXPECT_EQ(WriteFileAtomically(path, bytes), c.written);
  });
}

TEST_F(PosixFileSystemTest,
       SaveKeepsOwnerLinksAndAttributesAndHonoursReadOnly) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "making files of other users and dropping to an "
                    "unprivileged one needs root";
  }
  // The read-only cases need a check of the mode by the writer itself. Root may write to a file of
  // mode 0444 anyway, and a user could replace one by a rename, which needs write permission on
  // the folder only. In both cases the save must still be refused.
  const SaveCase cases[] = {
      {"root, another user's group-readable file", false, kOther, kOther, 0640,
       false, false, 0, true},
      {"root, a file with a second hard link", false, 0, 0, 0644, true, false,
       0, true},
      {"root, a file with an attribute and an ACL", false, kOther, kOther, 0644,
       false, true, 0, true},
      {"root, a file nobody may write", false, kOther, kOther, 0444, false,
       false, 0, false},
      {"root, a hard-linked file on a full disk", false, 0, 0, 0644, true,
       false, 16, false},
      {"user, own file made read-only", true, kUser, kUser, 0444, false, false,
       0, false},
      {"user, another user's file it may only read", true, kOther, kShared,
       0644, false, false, 0, false},
      {"user, another user's file its group may write", true, kOther, kShared,
       0664, false, false, 0, true},
      {"user, own file with a second hard link", true, kUser, kUser, 0644, true,
       false, 0, true},
      {"user, own file with an attribute and an ACL", true, kUser, kUser, 0644,
       false, true, 0, true},
      {"user, own file in a shared group", true, kUser, kShared, 0644, false,
       false, 0, true},
      {"user, own file on a full disk", true, kUser, kUser, 0644, false, false,
       16, false},
  };
  ::chmod(root_.c_str(), 0777);
  // The folder is now open to everyone, so where a save is refused the reason lies in the file or
  // the limit. The old text has 20 bytes and the new one 37, both above the limit of 16.
  const std::string old_text = "old text of the page";
  const std::string new_text = "the new text, longer than the old one";
  bool no_attributes = false;
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string page = Path("page.htm");
    Write("page.htm", old_text);
    ASSERT_EQ(::chown(page.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(page.c_str(), c.mode), 0);
    if (c.second_link) {
      ASSERT_EQ(::link(page.c_str(), Path("other.htm").c_str()), 0);
    }
    // Comes after the chmod, because a chmod on a file with an ACL rewrites its mask. Where the
    // file system keeps no attributes, the page is removed so that the next case starts afresh,
    // and the skip is reported at the end.
    if (c.attributes) {
      const std::string acl = ReadAcl();
      if (::setxattr(page.c_str(), "user.note", "kept", 4, 0) != 0 ||
          ::setxattr(page.c_str(), "system.posix_acl_access", acl.data(),
                     acl.size(), 0) != 0) {
        fs::remove(page);
        no_attributes = true;
        continue;
      }
    }
    // Taken from the file and not from the values set above, so attributes the system adds by
    // itself are compared too.
    const std::map<std::string, std::string> attributes = Attributes(page);

    if (!WriteAs(c, page, new_text)) return;

    const std::string expected = c.written ? new_text : old_text;
    EXPECT_EQ(Read("page.htm"), expected);
    // A hard-linked file must be changed in its own inode; if only one name were replaced, the
    // other would keep the old text.
    if (c.second_link) {
      EXPECT_EQ(Read("other.htm"), expected);
    }
    struct stat info {};
    ASSERT_EQ(::stat(page.c_str(), &info), 0);
    // An ordinary user cannot give a file to someone else. For the group-writable file of kOther
    // the owner can stay only if the text is written into the existing file.
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(Attributes(page), attributes);
    std::vector<std::string> names = {"page.htm"};
    // Goes to the front because Names() is sorted and "other.htm" comes before "page.htm".
    if (c.second_link) names.insert(names.begin(), "other.htm");
    EXPECT_EQ(Names(), names);  // no temporary file or backup is left
    // Writing over an existing page would keep its owner, mode and attributes, so each case must
    // start with a new file.
    for (const std::string& name : names) fs::remove(Path(name));
  }
  // Reported only after the loop: GTEST_SKIP returns from the test, and inside the loop it would
  // drop the cases still to come.
  if (no_attributes) {
    GTEST_SKIP() << "the cases with extended attributes and ACLs did not run: "
                    "the temporary folder's file system keeps none";
  }
}

}  // namespace
}  // namespace skeinly::platform
