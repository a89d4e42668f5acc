#ifndef SKEINLY_SITE_DOCUMENT_SCANNER_H_
#define SKEINLY_SITE_DOCUMENT_SCANNER_H_

#include <cstddef>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/picture_size.h"
#include "scan/presence_check.h"
#include "scan/reference_resolver.h"
#include "scan/text_buffer.h"
#include "site/check_records.h"
#include "site/check_rules.h"
#include "site/site_walk.h"

namespace skeinly::site {

// Scans documents on worker threads; everything a worker writes is its own
// record, the shared length cache or the target table. The site check's
// per-document work lives here, in a unit of its own.
class DocumentScanner {
 public:
  // `keep_all_targets`: each record lists every local target it has, for
  // a later check to tell whether it must be read again. `rules` outlives
  // the scanner.
  DocumentScanner(const std::string& root, const SiteTree& tree,
                  TargetTable& targets, SharedQueries& lengths,
                  platform::PictureSizes& pictures, const CheckRules& rules,
                  bool keep_all_targets);
  ~DocumentScanner();

  // What a worker keeps from one document of a folder to the next: the
  // listings it read and the folder's file list.
  struct FolderState {
    std::unique_ptr<scan::ReferenceResolver> resolver;
    std::unique_ptr<scan::PresenceCheck> check;
    std::string normalized;  // reused by every entry
  };

  std::unique_ptr<FolderState> StartFolder(std::size_t folder,
                                           platform::FileSystem& fs);

  // Reads the document of `record` with `editor1` and fills the record:
  // its findings, anchors, fragments, targets and weight.
  void Scan(DocumentRecord& record, scan::TextBuffer& editor1,
            platform::FileSystem& fs, FolderState& state);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_DOCUMENT_SCANNER_H_
