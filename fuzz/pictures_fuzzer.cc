// Random picture headers through the size reader: besides crashes, hangs
// and bad reads, it checks that a size it gives is positive, and that a
// head cut anywhere gives either no size or the whole file's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_check.h"
#include "platform/pictures/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using skeinly::fuzzing::Check;
  using skeinly::platform::PictureSize;
  using skeinly::platform::PictureSizeOfHeader;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<PictureSize> whole = PictureSizeOfHeader(bytes);
  if (whole) Check(whole->height > 0 && whole->width > 0);
  const std::optional<PictureSize> cut =
      PictureSizeOfHeader(bytes.substr(0, size / 2));
  Check(!cut || cut == whole);
  return 0;
}
