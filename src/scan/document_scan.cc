#include "scan/document_scan.h"

#include "scan/path_rules.h"

namespace skeinly::scan {

ScanResult ScanDocument(std::string_view folder_path,
                        const std::vector<std::string>& file_entries,
                        std::string_view selected_entry, TextBuffer& editor1,
                        platform::FileSystem& fs) {
  std::string document = DocumentPath(folder_path, selected_entry);
  if (!editor1.LoadFile(document)) {
    ScanResult result;
    result.document_path = document;
    return result;
  }
  return ScanLoadedDocument(folder_path, file_entries, document, editor1, fs);
}

ScanResult ScanLoadedDocument(std::string_view, const std::vector<std::string>&,
                              std::string document_path, TextBuffer&,
                              platform::FileSystem&) {
  ScanResult result;
  result.document_path = std::move(document_path);
  result.loaded = true;
  return result;
}

}  // namespace skeinly::scan
