#ifndef SKEINLY_BENCH_SCAN_SITE_H_
#define SKEINLY_BENCH_SCAN_SITE_H_

// A generated web site for the scan benchmarks: one big document whose link
// and image tags name many distinct targets, half of them present on disk in
// a few subfolders, some written in another letter case, some remote.

#include <cstddef>
#include <string>
#include <vector>

namespace skeinly::bench {

struct SiteShape {
  std::size_t document_bytes;
  int link_tags;
  int link_targets;
  int image_tags;
  int image_targets;
};

// 2 MB, 20 MB and 200 MB: the 20 MB document has 200,000 link tags over
// 20,000 targets and 50,000 image tags over 5,000 images; the others scale.
SiteShape ShapeForMegabytes(int megabytes);
// The same mix for a document of `bytes`.
SiteShape ShapeForBytes(std::size_t bytes);

// True when SKEINLY_BENCH_QUICK is set (a short CI pass: small sizes only).
bool QuickRun();

class GeneratedSite {
 public:
  // Creates the site in a new temporary folder; removed by the destructor.
  explicit GeneratedSite(const SiteShape& shape);
  ~GeneratedSite();
  GeneratedSite(const GeneratedSite&) = delete;
  GeneratedSite& operator=(const GeneratedSite&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& document_path() const { return document_path_; }
  const std::string& document() const { return document_; }
  // The "*.ht*" names of the document's folder, as the file list shows them.
  const std::vector<std::string>& file_entries() const { return entries_; }

 private:
  std::string folder_;
  std::string document_path_;
  std::string document_;
  std::vector<std::string> entries_;
};

}  // namespace skeinly::bench

#endif  // SKEINLY_BENCH_SCAN_SITE_H_
