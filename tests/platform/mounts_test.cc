/*
 * Checks how mount tables are read and how a folder is matched to its mount. Fixed texts in the
 * two kernel formats go through the parsers, which drop system mounts and yield the rest with the
 * root first. MountIndexOf then picks an entry from such a list, and the last test reads the
 * running system's own table.
 */
#include "platform/mounts.h"

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

std::vector<std::string> Paths(const std::vector<MountPoint>& mounts) {
  std::vector<std::string> paths;
  for (const MountPoint& m : mounts) paths.push_back(m.path);
  return paths;
}

// Type alone does not decide what is kept: the tmpfs on /tmp stays, those on /run and below go.
// The escape \040 becomes a space, and the malformed line is passed over without losing the row
// after it.
TEST(MountsTest, MountInfoKeepsRealFileSystemsRootFirst) {
  const char* text =
      "29 1 8:2 / /var rw,relatime shared:1 - ext4 /dev/sda3 rw\n"
      "22 28 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
      "23 28 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
      "28 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 "
      "rw,errors=remount-ro\n"
      "25 28 0:5 / /dev rw,nosuid shared:3 - devtmpfs udev rw,size=8g\n"
      "26 25 0:24 / /dev/pts rw shared:4 - devpts devpts rw\n"
      "27 28 0:25 / /run rw,nosuid shared:5 - tmpfs tmpfs rw\n"
      "30 23 0:27 / /sys/fs/cgroup rw shared:9 - cgroup2 cgroup2 rw\n"
      "31 28 0:30 / /tmp rw shared:14 - tmpfs tmpfs rw\n"
      "40 28 8:17 / /media/ann/My\\040Disk rw shared:20 - vfat /dev/sdb1 rw\n"
      "41 27 0:40 / /run/user/1000 rw shared:21 - tmpfs tmpfs rw\n"
      "this line is not a mount\n"
      "42 28 8:4 / /var rw shared:22 - xfs /dev/sda4 rw\n";  // hides the first
  const std::vector<MountPoint> mounts = ParseMountInfo(text);
  EXPECT_EQ(Paths(mounts), (std::vector<std::string>{"/", "/media/ann/My Disk",
                                                     "/tmp", "/var"}));
  EXPECT_EQ(mounts[0], (MountPoint{"/", "ext4", "/dev/sda1"}));
  // The type xfs shows that the later of the two /var rows won.
  EXPECT_EQ(mounts[3].fs_type, "xfs");
}

TEST(MountsTest, ProcMountsFormReadsTheSame) {
  const char* text =
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /mnt/usb vfat rw 0 0\n"
      "tmpfs /run/lock tmpfs rw 0 0\n";
  EXPECT_EQ(Paths(ParseProcMounts(text)),
            (std::vector<std::string>{"/", "/mnt/usb"}));
}

// A match must end at a path separator: "/media/usbx" begins with "/media/usb" but belongs to the
// root, index 0. Without a root in the list, a folder outside all mounts gives -1.
TEST(MountsTest, TheLongestMountPointHoldsAFolder) {
  const std::vector<MountPoint> mounts = {
      {"/", "", ""}, {"/media/usb", "", ""}, {"/media/usb2", "", ""}};
  EXPECT_EQ(MountIndexOf(mounts, "/"), 0);
  EXPECT_EQ(MountIndexOf(mounts, "/media"), 0);
  EXPECT_EQ(MountIndexOf(mounts, "/media/usb"), 1);
  EXPECT_EQ(MountIndexOf(mounts, "/media/usb/site"), 1);
  EXPECT_EQ(MountIndexOf(mounts, "/media/usb2/site"), 2);
  EXPECT_EQ(MountIndexOf(mounts, "/media/usbx"), 0);
  EXPECT_EQ(MountIndexOf({{"/media/usb", "", ""}}, "/home"), -1);
}

TEST(MountsTest, ThisSystemHasARoot) {
  const std::vector<MountPoint> mounts = ReadMounts();
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(mounts.empty());
  EXPECT_EQ(mounts.front().path, "/");
}

}  // namespace
}  // namespace skeinly::platform
