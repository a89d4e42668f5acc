#include "scan/document_scan.h"

#include <utility>

#include "scan/image_scan.h"
#include "scan/link_scan.h"
#include "scan/path_rules.h"
#include "scan/presence_check.h"

namespace skeinly::scan {

ScanResult ScanDocument(std::string_view folder_path,
                        const std::vector<std::string>& file_entries,
                        std::string_view selected_entry, TextBuffer& editor1,
                        platform::FileSystem& fs) {
  std::string document = DocumentPath(folder_path, selected_entry);
  if (!editor1.LoadFile(document)) {
    ScanResult result;
    result.document_path = std::move(document);
    return result;
  }
  return ScanLoadedDocument(folder_path, file_entries, std::move(document),
                            editor1, fs);
}

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs) {
  ScanResult result;
  result.document_path = std::move(document_path);
  result.loaded = true;
  PresenceCheck check(folder_path, file_entries, result.document_path, fs);
  ScanLinks(editor1, check, result.links);
  ScanImages(editor1, check, result.images, result.alt_list);
  return result;
}

}  // namespace skeinly::scan
