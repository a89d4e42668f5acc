/*
 * Measures a picture by handing the file's head to the header parser. Only if that finds no size
 * in a JPEG or TIFF is the whole file read and parsed again, through the same descriptor. Calls
 * keep their buffers local, so threads need no lock.
 */
#include "platform/pictures/real_picture_sizes.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/pictures/picture_header.h"
#include "platform/regular_file.h"

namespace skeinly::platform {

namespace {

// A JPEG or TIFF larger than this is not read whole for its size.
constexpr std::uint64_t kLargestWholeRead = std::uint64_t{256} << 20;

// Up to `length` bytes of `fd` from its start; false on a read error.
bool ReadStart(int fd, std::size_t length, std::string& bytes) {
  bytes.resize(length);
  std::size_t filled = 0;
  while (filled < length) {
    // pread ignores the descriptor's offset, so a second call starts at byte 0 again.
    const ssize_t n = ::pread(fd, bytes.data() + filled, length - filled,
                              static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  // Cuts the zero padding off a short file, lest the parser take it for content.
  bytes.resize(filled);
  return true;
}

class HeaderPictureSizes final : public PictureSizes {
 public:
  std::optional<PictureSize> SizeOf(const std::string& path) override {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return std::nullopt;
    std::optional<PictureSize> size;
    std::string bytes;
    if (ReadStart(fd, kPictureHeadBytes, bytes)) {
      size = PictureSizeOfHeader(bytes);
      struct stat info {};
      // A head under 65536 bytes was the entire file, so rereading could add nothing; a 300 MiB
      // TIFF stays unmeasured.
      if (!size && bytes.size() == kPictureHeadBytes &&
          SizeMayLieFurther(bytes) && ::fstat(fd, &info) == 0 &&
          static_cast<std::uint64_t>(info.st_size) > bytes.size() &&
          static_cast<std::uint64_t>(info.st_size) <= kLargestWholeRead &&
          ReadStart(fd, static_cast<std::size_t>(info.st_size), bytes)) {
        size = PictureSizeOfHeader(bytes);
      }
    }
    ::close(fd);
    return size;
  }
};

}  // namespace

PictureSizes& RealPictureSizes() {
  // Never deleted, so it outlives static destructors at exit.
  static HeaderPictureSizes* sizes = new HeaderPictureSizes;
  return *sizes;
}

}  // namespace skeinly::platform
