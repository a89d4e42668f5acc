#ifndef SKEINLY_SCAN_INFO_SIZES_H_
#define SKEINLY_SCAN_INFO_SIZES_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "scan/html_references.h"
#include "scan/picture_list.h"

namespace skeinly::scan {

// One file a browser loads for a page's first view, as the estimate
// counts it.
struct WeightPart {
  std::string path;
  std::int64_t bytes = 0;
  scan::HtmlReferenceKind kind = scan::HtmlReferenceKind::kImage;
};

// What the estimate measures of a document: its size, the images it shows
// and their total size, the size of the style sheets and scripts it loads
// (with what the style sheets import and name), in bytes, and each file
// counted.
struct InfoSizes {
  std::int64_t document_size = 0;
  std::int64_t images_total_size = 0;
  int images_count = 0;
  std::int64_t linked_size = 0;
  std::vector<WeightPart> parts;

  // Every counted byte; saturates at the largest 64-bit value.
  std::int64_t TotalSize() const;
};

// The files a style sheet at `path` imports and names (its @import and
// url() references that are local files, resolved against its folder, a
// root-relative one against `site_root` when one is given; an imported
// sheet's own too), each once.
std::vector<WeightPart> StyleSheetParts(const std::string& path,
                                        platform::FileSystem& fs,
                                        const std::string& site_root = {});

// What StyleSheetParts gives, possibly from a cache of the caller's.
using StyleSheetReader =
    std::function<std::vector<WeightPart>(const std::string& path)>;

// Measures a scanned page of `document_size` bytes as a browser loads it
// for the first view, each file once (by the path the scan's presence test
// looked at, its resolved_path, never one joined again from a folder):
// every image but srcset candidates (each counts in images_count), the
// style sheets and scripts it links with what `sheets` says they name. A
// file that cannot be measured (missing, remote, unreadable) counts 0
// bytes. Sums saturate at the largest 64-bit value. Without `keep_parts`
// the files counted are not listed (sizes.parts stays empty), for a caller
// that needs the sums only. `image_bytes`, when given, holds by image entry
// the bytes a caller already knows (CountedBytes of the entry's file
// length), nullopt where `fs` is to be asked.
InfoSizes MeasurePage(
    std::int64_t document_size, const scan::PictureList& links,
    const scan::PictureList& images, platform::FileSystem& fs,
    const StyleSheetReader& sheets, bool keep_parts = true,
    std::span<const std::optional<std::int64_t>> image_bytes = {});

// The bytes the estimate counts for a file of `length` (FileLength's
// answer): 0 for none, the largest 64-bit value for more.
std::int64_t CountedBytes(std::optional<std::uint64_t> length);

// MeasurePage of the document `document_name` of the folder `folder_path`,
// its style sheets read through `fs`.
InfoSizes MeasureDocument(std::string_view folder_path,
                          std::string_view document_name,
                          const scan::PictureList& links,
                          const scan::PictureList& images,
                          platform::FileSystem& fs);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_INFO_SIZES_H_
