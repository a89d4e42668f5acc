#ifndef SKEINLY_PLATFORM_MOUNTS_H_
#define SKEINLY_PLATFORM_MOUNTS_H_

#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// A mounted file system as the drive list shows it.
struct MountPoint {
  std::string path;     // where it is mounted, e.g. "/" or "/media/usb"
  std::string fs_type;  // e.g. "ext4", "vfat"
  std::string source;   // e.g. "/dev/sda1"

  friend bool operator==(const MountPoint&, const MountPoint&) = default;
};

// The mounts of a /proc/self/mountinfo text, without pseudo file systems
// (proc, sysfs, cgroup, devpts, ... and tmpfs under /run, /dev, /sys), each
// mount point once (the last mount over a path is the one that is seen), the
// root first and the others sorted by path. Malformed lines are skipped.
std::vector<MountPoint> ParseMountInfo(std::string_view text);

// The same for the older /proc/mounts form ("source path type options ...").
std::vector<MountPoint> ParseProcMounts(std::string_view text);

// The mounts of this process's view of the system; at least the root when
// neither file can be read.
std::vector<MountPoint> ReadMounts();

// The mount among `mounts` that holds `path` (an absolute, normalised path):
// the one with the longest mount point that is `path` or a parent folder of
// it; -1 when none is.
int MountIndexOf(const std::vector<MountPoint>& mounts, std::string_view path);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_MOUNTS_H_
