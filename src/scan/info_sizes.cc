/*
 * Estimates the bytes a browser loads for a page's first view. MeasurePage starts from the
 * document's size, adds the images, then the linked scripts and style sheets, and after each sheet
 * the files its reader reports. StyleSheetParts makes such a report by reading a sheet and
 * following its imports. One set of normalized paths spans images, links and sheet parts, so a
 * file reached several ways adds its bytes once, under the kind that reached it first.
 */
#include "scan/info_sizes.h"

#include <limits>
#include <string>
#include <unordered_set>

#include "scan/path_rules.h"
#include "scan/presence_check.h"
#include "scan/reference_set.h"

namespace skeinly::scan {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// Style sheets imported deeper than this are not followed.
constexpr int kImportDepth = 8;

std::int64_t Length(const std::string& path, platform::FileSystem& fs) {
  return CountedBytes(fs.FileLength(path));
}

// Tests by subtraction because a + b itself could overflow. Needs b to be non-negative: with a =
// kMax - 5 and b = 10, a exceeds kMax - 10 and the result is kMax.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  return a > kMax - b ? kMax : a + b;
}

void AddSheetParts(const std::string& path, platform::FileSystem& fs,
                   const std::string& site_root, int depth,
                   std::unordered_set<std::string>& seen,
                   std::vector<WeightPart>& out) {
  const std::optional<std::string> text = fs.ReadFile(path);
  if (!text) return;
  scan::HtmlReadout readout;
  scan::ReadStyleSheet(*text, readout);
  // Keeps the final slash: "css/a.css" gives "css/". Without a slash, rfind's npos plus 1 wraps to
  // 0 and the folder is empty.
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  scan::PresenceCheck check(folder, {}, path, fs);
  if (!site_root.empty()) check.SetSiteRoot(site_root);
  for (const scan::HtmlReference& r : readout.references) {
    const scan::PresenceCheck::Verdict verdict = check.Image(r.Text(*text));
    if (verdict.status != scan::LinkStatus::Found) continue;
    std::string named = scan::NormalizePath(verdict.resolved_path);
    // Entered before the recursion below, so sheets that import each other come to an end.
    if (!seen.insert(named).second) continue;
    out.push_back(
        {named, Length(named, fs), scan::HtmlReferenceKind::kStyleUrl});
    // The first sheet has depth 0, so one at depth 8 is still read and its files listed, but
    // sheets it names are not opened.
    if (depth < kImportDepth && scan::IsStyleSheetName(named)) {
      AddSheetParts(named, fs, site_root, depth + 1, seen, out);
    }
  }
}

bool IsLoadedLink(scan::HtmlReferenceKind kind) {
  return kind == scan::HtmlReferenceKind::kStylesheet ||
         kind == scan::HtmlReferenceKind::kScript;
}

}  // namespace

std::int64_t CountedBytes(std::optional<std::uint64_t> length) {
  if (!length) return 0;
  return *length > static_cast<std::uint64_t>(kMax)
             ? kMax
             : static_cast<std::int64_t>(*length);
}

std::int64_t InfoSizes::TotalSize() const {
  return SaturatingAdd(SaturatingAdd(document_size, images_total_size),
                       linked_size);
}

std::vector<WeightPart> StyleSheetParts(const std::string& path,
                                        platform::FileSystem& fs,
                                        const std::string& site_root) {
  std::vector<WeightPart> out;
  // Seeded with the sheet itself, so an import leading back to it neither lists nor reads it
  // again.
  std::unordered_set<std::string> seen{scan::NormalizePath(path)};
  AddSheetParts(path, fs, site_root, 0, seen, out);
  return out;
}

InfoSizes MeasurePage(
    std::int64_t document_size, const scan::PictureList& links,
    const scan::PictureList& images, platform::FileSystem& fs,
    const StyleSheetReader& sheets, bool keep_parts,
    std::span<const std::optional<std::int64_t>> image_bytes) {
  InfoSizes sizes;
  sizes.document_size = document_size;
  // The files counted, by their normalized paths: one block for all of
  // them, so a page's many images cost no allocation each.
  ReferenceSet counted;
  std::string key;
  // The bytes of a file not counted yet, measured then; nullopt for one
  // counted already or none.
  auto count = [&](const std::string& path, scan::HtmlReferenceKind kind,
                   std::optional<std::int64_t> known =
                       std::nullopt) -> std::optional<std::int64_t> {
    if (path.empty()) return std::nullopt;
    scan::NormalizePathInto(path, key);
    if (!counted.Insert(key)) return std::nullopt;
    const std::int64_t bytes = known ? *known : Length(path, fs);
    if (keep_parts) sizes.parts.push_back({key, bytes, kind});
    return bytes;
  };
  for (std::size_t row = 0; row < images.Entries().size(); ++row) {
    const scan::PictureList::Entry& entry = images.Entries()[row];
    if (entry.kind == scan::HtmlReferenceKind::kSrcset) continue;
    // Counts entries, not files: two entries resolving to one file make 2 here but add its bytes
    // once.
    ++sizes.images_count;
    if (const auto bytes =
            count(entry.resolved_path, entry.kind,
                  row < image_bytes.size() ? image_bytes[row] : std::nullopt)) {
      sizes.images_total_size = SaturatingAdd(sizes.images_total_size, *bytes);
    }
  }
  for (const auto& entry : links.Entries()) {
    if (!IsLoadedLink(entry.kind) || entry.status != scan::LinkStatus::Found) {
      continue;
    }
    const auto bytes = count(entry.resolved_path, entry.kind);
    // A sheet or script counted earlier is passed over here, and a sheet's parts with it.
    if (!bytes) continue;
    sizes.linked_size = SaturatingAdd(sizes.linked_size, *bytes);
    if (entry.kind != scan::HtmlReferenceKind::kStylesheet) continue;
    for (const WeightPart& part : sheets(entry.resolved_path)) {
      // Passes the size the reader gave, so the file is not measured again. An image of 2000 bytes
      // named by two sheets adds 2000 for the first and nothing for the second.
      if (count(part.path, part.kind, part.bytes)) {
        sizes.linked_size = SaturatingAdd(sizes.linked_size, part.bytes);
      }
    }
  }
  return sizes;
}

InfoSizes MeasureDocument(std::string_view folder_path,
                          std::string_view document_name,
                          const scan::PictureList& links,
                          const scan::PictureList& images,
                          platform::FileSystem& fs) {
  // No site root is passed on to StyleSheetParts here, so its checks run without one.
  return MeasurePage(
      Length(scan::DocumentPath(folder_path, document_name), fs), links, images,
      fs, [&fs](const std::string& path) { return StyleSheetParts(path, fs); });
}

}  // namespace skeinly::scan
