#ifndef SKEINLY_PLATFORM_STAT_STAMP_H_
#define SKEINLY_PLATFORM_STAT_STAMP_H_

#include <sys/stat.h>

#include "platform/file_system.h"

namespace skeinly::platform {

// The stamp of a file as stat described it: every query that gives stamps
// makes them here, so stamps of one file compare equal whichever query
// made them.
inline FileStamp StampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.mtime_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
      info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_STAT_STAMP_H_
