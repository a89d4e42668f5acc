#ifndef SKEINLY_PLATFORM_PICTURE_SIZE_H_
#define SKEINLY_PLATFORM_PICTURE_SIZE_H_

#include <optional>
#include <string>

namespace skeinly::platform {

// A picture's size in pixels.
struct PictureSize {
  int height = 0;
  int width = 0;

  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Measures picture files, the site check's and the image tools' one way to
// a picture's size.
class PictureSizes {
 public:
  virtual ~PictureSizes() = default;

  // The size at which a browser shows the picture in the file at `path`
  // (links followed), read from the file's header without decoding a pixel;
  // a photo marked to be shown turned a quarter has width and height
  // swapped. nullopt when the file is missing, unreadable, not a regular
  // file or no picture of a format it reads. Never waits on a named pipe.
  // Safe to call from several threads at once.
  virtual std::optional<PictureSize> SizeOf(const std::string& path) = 0;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_PICTURE_SIZE_H_
