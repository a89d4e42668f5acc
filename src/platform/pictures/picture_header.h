#ifndef SKEINLY_PLATFORM_PICTURES_PICTURE_HEADER_H_
#define SKEINLY_PLATFORM_PICTURES_PICTURE_HEADER_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/picture_size.h"

namespace skeinly::platform {

// How much of a picture file is read first: every header the formats below
// keep their size in fits, unless a JPEG's or TIFF's size lies further on.
inline constexpr std::size_t kPictureHeadBytes = std::size_t{64} << 10;

// The size the bytes `head` (the start of a picture file, or all of it)
// give, as a browser shows the picture; nullopt when they are no picture of
// these formats, or its size lies past them:
// - PNG, GIF (the logical screen), BMP and JPEG (the frame header); a JPEG
//   whose Exif orientation turns it a quarter (5 to 8) has width and height
//   swapped, as browsers show it;
// - WebP, through libwebp's header reader (the canvas of an animation);
// - ICO and CUR: the first image of the directory (0 meaning 256);
// - TIFF: the first image's width and length, turned as for JPEG;
// - SVG: the root element's width and height attributes when both are
//   numbers of pixels ("120", "120px", "12.5" rounded), else nullopt.
std::optional<PictureSize> PictureSizeOfHeader(std::string_view head);

// True when `head` starts as a JPEG or TIFF file does: its size may lie
// past the first kPictureHeadBytes.
bool SizeMayLieFurther(std::string_view head);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_PICTURES_PICTURE_HEADER_H_
