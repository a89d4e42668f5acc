#ifndef SKEINLY_PLATFORM_PICTURES_REAL_PICTURE_SIZES_H_
#define SKEINLY_PLATFORM_PICTURES_REAL_PICTURE_SIZES_H_

#include "platform/picture_size.h"

namespace skeinly::platform {

// The process-wide PictureSizes: reads the first kPictureHeadBytes of the
// file (all of it only when a JPEG's or TIFF's size lies further on) and
// measures them with PictureSizeOfHeader.
PictureSizes& RealPictureSizes();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_PICTURES_REAL_PICTURE_SIZES_H_
