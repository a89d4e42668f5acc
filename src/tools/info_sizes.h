#ifndef SKEINLY_TOOLS_INFO_SIZES_H_
#define SKEINLY_TOOLS_INFO_SIZES_H_

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"
#include "scan/picture_list.h"

namespace skeinly::tools {

// What the estimate measures of a document: its size, the number of images
// it lists and their total size, in bytes.
struct InfoSizes {
  std::int64_t document_size = 0;
  std::int64_t images_total_size = 0;
  int images_count = 0;
};

// Measures the document `document_name` of the folder `folder_path` and
// every entry of `images`, whatever its status, at the path the scan's
// presence test looked at for it (its resolved_path), never at a path joined
// again from a folder: the folder shown may have changed since the scan. A
// file that cannot be measured (missing, remote, unreadable) counts 0 bytes.
// Sums saturate at the largest 64-bit value.
InfoSizes MeasureDocument(std::string_view folder_path,
                          std::string_view document_name,
                          const scan::PictureList& images,
                          platform::FileSystem& fs);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_INFO_SIZES_H_
