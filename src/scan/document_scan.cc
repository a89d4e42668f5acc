#include "scan/document_scan.h"

#include <utility>

#include "scan/image_scan.h"
#include "scan/link_scan.h"
#include "scan/path_rules.h"
#include "scan/presence_check.h"
#include "scan/reference_set.h"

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

namespace {

// Keeps what the lists are made of: the first occurrence of each distinct
// reference text of either list, and the first background, which the image
// list holds first whatever came before it.
class FirstOccurrences final : public ReferenceFilter {
 public:
  explicit FirstOccurrences(std::string_view text) : text_(text) {}
  bool Keep(const HtmlReference& reference) override {
    const bool image = IsImageKind(reference.kind);
    const bool is_new =
        (image ? images_ : links_).Insert(reference.Text(text_));
    if (reference.kind == HtmlReferenceKind::kBackground && !background_) {
      background_ = true;
      return true;
    }
    return is_new;
  }

 private:
  std::string_view text_;
  ReferenceSet links_;
  ReferenceSet images_;
  bool background_ = false;
};

ScanResult Scan(PresenceCheck& check, std::string document_path,
                TextBuffer& editor1, ScanParts parts) {
  ScanResult result;
  result.document_path = std::move(document_path);
  result.loaded = true;
  const std::string_view text = editor1.WholeText();
  if (IsStyleSheetName(result.document_path)) {
    ReadStyleSheet(text, result.readout);
  } else if (!parts.occurrences) {
    FirstOccurrences firsts(text);
    ReadHtml(text, result.readout, parts.anchors, firsts);
  } else {
    ReadHtml(text, result.readout, parts.anchors);
  }
  check.SetBase(result.readout.base_href);
  const std::vector<HtmlReference>& references = result.readout.references;
  LinkLister links(text, references, check, result.links);
  ImageLister images(text, references, check, result.images,
                     parts.attribute_texts ? &result.alt_list : nullptr);

  // The first background attribute is the page's own: entry 0. Later ones
  // (a table cell's) are listed among the images in text order.
  std::size_t background = references.size();
  for (std::size_t i = 0; i < references.size(); ++i) {
    if (references[i].kind == HtmlReferenceKind::kBackground) {
      background = i;
      images.Add(i);
      result.has_background = true;
      break;
    }
  }
  for (std::size_t i = 0; i < references.size(); ++i) {
    if (i == background) continue;
    if (IsImageKind(references[i].kind)) {
      images.Add(i);
    } else {
      links.Add(i);
    }
  }
  links.Flush();
  images.Flush();
  check.SetBase(std::nullopt);
  return result;
}

}  // namespace

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs, ScanParts parts) {
  PresenceCheck check(folder_path, file_entries, document_path, fs);
  return Scan(check, std::move(document_path), editor1, parts);
}

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs,
                              ReferenceResolver& resolver) {
  PresenceCheck check(folder_path, file_entries, document_path, fs, resolver);
  return Scan(check, std::move(document_path), editor1, {});
}

ScanResult ScanLoadedDocument(std::string document_path, TextBuffer& editor1,
                              PresenceCheck& check, ScanParts parts) {
  check.SetDocument(document_path);
  return Scan(check, std::move(document_path), editor1, parts);
}

}  // namespace skeinly::scan
