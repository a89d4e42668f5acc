/*
 * Reads the kernel's mount tables into a filtered, sorted list and finds the mount that holds a
 * path. Both table formats go through ParseLines, which splits the text, lets a small parser per
 * format fill a MountPoint, and then drops pseudo file systems and hidden mounts. ReadMounts
 * prefers mountinfo, falls back to /proc/mounts and makes sure of a root entry at the front, so
 * MountIndexOf finds a holder for an absolute path in its list.
 */
#include "platform/mounts.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace skeinly::platform {
namespace {

constexpr std::array<std::string_view, 24> kPseudoTypes = {
    "proc",      "sysfs",       "devtmpfs",        "devpts",     "cgroup",
    "cgroup2",   "securityfs",  "pstore",          "bpf",        "debugfs",
    "tracefs",   "configfs",    "fusectl",         "mqueue",     "hugetlbfs",
    "autofs",    "binfmt_misc", "efivarfs",        "rpc_pipefs", "nsfs",
    "selinuxfs", "nfsd",        "fuse.gvfsd-fuse", "fuse.portal"};

// The character after the folder must be a slash, so "/media/usb2" is not under "/media/usb". The
// root needs its own case, as its name already ends in the slash that test looks for.
bool IsUnder(std::string_view path, std::string_view folder) {
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path == folder || (path.size() > folder.size() &&
                            path.substr(0, folder.size()) == folder &&
                            path[folder.size()] == '/');
}

bool IsPseudo(const MountPoint& mount) {
  if (std::find(kPseudoTypes.begin(), kPseudoTypes.end(), mount.fs_type) !=
      kPseudoTypes.end()) {
    return true;
  }
  if (IsUnder(mount.path, "/proc") || IsUnder(mount.path, "/sys")) return true;
  // The type alone does not decide for tmpfs: one on "/tmp" stays in the list, one on "/run/lock"
  // goes.
  if (mount.fs_type == "tmpfs" &&
      (IsUnder(mount.path, "/run") || IsUnder(mount.path, "/dev"))) {
    return true;
  }
  return false;
}

// Mount tables write space, tab, newline and backslash as "\ooo".
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // All three octal digits must be there, or the backslash is kept as it is. "\040" gives 0 * 64
    // + 4 * 8 + 0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out.push_back(static_cast<char>((field[i + 1] - '0') * 64 +
                                      (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// `parse` fills the mount from a line's fields, or returns false to skip the line. It unescapes
// only after the split, since a space decoded earlier would cut a path in two.
template <typename LineParser>
std::vector<MountPoint> ParseLines(std::string_view text, LineParser parse) {
  std::vector<MountPoint> mounts;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{}
                                         : text.substr(end + 1);
    MountPoint mount;
    if (!parse(Fields(line), mount)) continue;
    // Pseudo mounts are dropped before the duplicate check, so one mounted over a path does not
    // remove the earlier real entry.
    if (mount.path.empty() || mount.path[0] != '/' || IsPseudo(mount)) continue;
    // A later mount over the same path hides the earlier one.
    std::erase_if(mounts,
                  [&](const MountPoint& m) { return m.path == mount.path; });
    mounts.push_back(std::move(mount));
  }
  std::stable_sort(mounts.begin(), mounts.end(),
                   [](const MountPoint& a, const MountPoint& b) {
                     const bool a_root = a.path == "/";
                     const bool b_root = b.path == "/";
                     if (a_root != b_root) return a_root;
                     return a.path < b.path;
                   });
  return mounts;
}

// Files under /proc report no useful size, so the stream is read to its end. An unreadable file
// gives an empty text, which parses to no mounts.
std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<MountPoint> ParseMountInfo(std::string_view text) {
  return ParseLines(
      text, [](const std::vector<std::string_view>& fields, MountPoint& mount) {
        // id parent major:minor root mount-point options [optional...] - type
        // source super-options
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        // The optional fields vary in number, so type and source are counted from the dash. It
        // stands at index 6 or later, and two fields must follow it.
        if (fields.size() < 5 || dash == fields.end() ||
            dash - fields.begin() < 6 || fields.end() - dash < 3) {
          return false;
        }
        mount.path = Unescape(fields[4]);
        mount.fs_type = Unescape(dash[1]);
        mount.source = Unescape(dash[2]);
        return true;
      });
}

std::vector<MountPoint> ParseProcMounts(std::string_view text) {
  return ParseLines(
      text, [](const std::vector<std::string_view>& fields, MountPoint& mount) {
        if (fields.size() < 3) return false;
        mount.source = Unescape(fields[0]);
        mount.path = Unescape(fields[1]);
        mount.fs_type = Unescape(fields[2]);
        return true;
      });
}

std::vector<MountPoint> ReadMounts() {
  std::vector<MountPoint> mounts =
      ParseMountInfo(ReadWhole("/proc/self/mountinfo"));
  if (mounts.empty()) mounts = ParseProcMounts(ReadWhole("/proc/mounts"));
  // The sort puts the root first, so looking at the front entry is enough to know whether there is
  // one.
  if (mounts.empty() || mounts.front().path != "/") {
    mounts.insert(mounts.begin(), MountPoint{"/", "", ""});
  }
  return mounts;
}

int MountIndexOf(const std::vector<MountPoint>& mounts, std::string_view path) {
  int best = -1;
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    // With "/" and "/media/usb" both holding "/media/usb/a", the longer mount point wins.
    if (IsUnder(path, mounts[i].path) &&
        (best < 0 || mounts[i].path.size() > mounts[best].path.size())) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace skeinly::platform
