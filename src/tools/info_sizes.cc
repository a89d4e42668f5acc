/*
 * Totals a document's own length and the lengths of its pictures, with each length capped to the
 * signed 64-bit range before it is summed.
 */
#include "tools/info_sizes.h"

#include <limits>
#include <string>

#include "scan/path_rules.h"

namespace skeinly::tools {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t Length(const std::string& path, platform::FileSystem& fs) {
  const auto length = fs.FileLength(path);
  if (!length) return 0;
  return *length > static_cast<std::uint64_t>(kMax)
             ? kMax
             : static_cast<std::int64_t>(*length);
}

// Needs b >= 0, or kMax - b would itself overflow. With a = 1 and b = kMax the test is 1 > 0, so
// the sum stays at kMax.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return a > kMax - b ? kMax : a + b;
}

}  // namespace

InfoSizes MeasureDocument(std::string_view folder_path,
                          std::string_view document_name,
                          const scan::PictureList& images,
                          platform::FileSystem& fs) {
  InfoSizes sizes;
  sizes.document_size =
      Length(scan::DocumentPath(folder_path, document_name), fs);
  sizes.images_count = images.ListCount();
  for (const auto& entry : images.Entries()) {
    // Skipped entries don't lower images_count, which was taken from ListCount().
    if (entry.resolved_path.empty()) continue;
    sizes.images_total_size =
        SaturatingAdd(sizes.images_total_size, Length(entry.resolved_path, fs));
  }
  return sizes;
}

}  // namespace skeinly::tools
