#include "scan/document_scan.h"

#include <algorithm>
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

// The scan of `text`; `owned`, when given, holds the text and is let go of
// once the lists are made.
void Scan(PresenceCheck& check, std::string document_path,
          std::string_view text, ScanParts parts, ScanResult& result,
          std::string* owned = nullptr) {
  result.document_path = std::move(document_path);
  result.loaded = true;
  result.has_background = false;
  result.alt_list.clear();
  // True when the readout holds each reference of a list once at most.
  bool distinct = false;
  if (IsStyleSheetName(result.document_path)) {
    ReadStyleSheet(text, result.readout);
  } else if (!parts.occurrences) {
    distinct = true;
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
  if (distinct) {
    // Nearly every reference kept is an entry: the lists grow only once.
    const auto image_count = static_cast<std::size_t>(std::count_if(
        references.begin(), references.end(),
        [](const HtmlReference& r) { return IsImageKind(r.kind); }));
    result.links.Reserve(references.size() - image_count);
    result.images.Reserve(image_count);
    if (parts.attribute_texts) result.alt_list.reserve(image_count);
  }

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
  if (!distinct) {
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
  } else {
    // Each reference kept differs from the others of its list, but an
    // image before the background may name the same picture.
    images.Flush();
    const std::string_view first_background =
        result.has_background ? references[background].Text(text)
                              : std::string_view();
    for (std::size_t i = 0; i < references.size(); ++i) {
      if (i == background) continue;
      if (!IsImageKind(references[i].kind)) {
        links.AddNew(i);
      } else if (!result.has_background ||
                 references[i].Text(text) != first_background) {
        images.AddNew(i);
      }
    }
  }
  if (owned != nullptr) {
    // The verdicts need only the lists' own copies of the references.
    result.readout.references = {};
    result.readout.base_href.reset();
    std::string().swap(*owned);
  }
  // Without a base the check judges a link later as it would here.
  result.links_judged =
      parts.judge_links || result.readout.base_href.has_value();
  if (result.links_judged) links.Judge();
  images.Judge();
  check.SetBase(std::nullopt);
}

ScanResult Scan(PresenceCheck& check, std::string document_path,
                std::string_view text, ScanParts parts,
                std::string* owned = nullptr) {
  ScanResult result;
  Scan(check, std::move(document_path), text, parts, result, owned);
  return result;
}

}  // namespace

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs) {
  PresenceCheck check(folder_path, file_entries, document_path, fs);
  return Scan(check, std::move(document_path), editor1.WholeText(), {});
}

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs,
                              ReferenceResolver& resolver) {
  PresenceCheck check(folder_path, file_entries, document_path, fs, resolver);
  return Scan(check, std::move(document_path), editor1.WholeText(), {});
}

ScanResult ScanLoadedDocument(std::string document_path, TextBuffer& editor1,
                              PresenceCheck& check, ScanParts parts) {
  check.SetDocument(document_path);
  return Scan(check, std::move(document_path), editor1.WholeText(), parts);
}

void ScanLoadedDocument(std::string document_path, TextBuffer& editor1,
                        PresenceCheck& check, ScanParts parts,
                        ScanResult& result) {
  check.SetDocument(document_path);
  Scan(check, std::move(document_path), editor1.WholeText(), parts, result);
}

ScanResult ScanDocumentText(std::string_view folder_path,
                            const std::vector<std::string>& file_entries,
                            std::string document_path, std::string text,
                            platform::FileSystem& fs, ScanParts parts) {
  PresenceCheck check(folder_path, file_entries, document_path, fs);
  return Scan(check, std::move(document_path), text, parts, &text);
}

}  // namespace skeinly::scan
