#ifndef SKEINLY_SITE_DOCUMENT_SCANNER_H_
#define SKEINLY_SITE_DOCUMENT_SCANNER_H_

#include <cstddef>
#include <cstdint>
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
  // listings it read, the folder's file list and what its references gave.
  struct Known;
  struct FolderState {
    std::unique_ptr<scan::PresenceCheck> check;
    // The worker's own: its listings and its table of what each distinct
    // reference of the folder's documents gave, found once for all of them
    // when `shared` (the folder holds more than one document).
    Known* known = nullptr;
    bool shared = false;
    // The number of the folder's parent, whose folders share what their
    // climbing references give (scan::ClimbingRest); kNoParent when they
    // share nothing.
    std::uint32_t parent = kNoParent;
  };
  static constexpr std::uint32_t kNoParent = 0xffffffff;

  // The state for the documents of `folder`, read through `fs`: a worker's
  // own file system, which it keeps for every folder, so what it read of
  // the disk (listings) stays from folder to folder, as the disk is taken
  // to stay as it is during one check. One folder's state at a time per
  // `fs`.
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
