#include "scan/document_scan.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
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
  // On a failed load the result still names the document, with loaded left false and the lists
  // empty.
  if (!editor1.LoadFile(document)) {
    ScanResult result;
    result.document_path = std::move(document);
    return result;
  }
  return ScanLoadedDocument(folder_path, file_entries, std::move(document),
                            editor1, fs);
}

namespace {

// A link's first occurrence as a scan that lets go of its text keeps it:
// the text and kind are all the link list takes of it.
struct FirstLink {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  HtmlReferenceKind kind = HtmlReferenceKind::kLink;
};

// References longer than this are compared where the text holds them
// rather than copied into a set beside it.
constexpr std::size_t kLongestCopied = 4096;

// The distinct reference texts of one list: short ones copied into a
// compact set, long ones as views into the text, which outlives the set.
class DistinctTexts {
 public:
  bool Insert(std::string_view reference) {
    if (reference.size() > kLongestCopied) {
      return long_.insert(reference).second;
    }
    return short_.Insert(reference);
  }

 private:
  ReferenceSet short_;
  std::unordered_set<std::string_view> long_;
};

// Keeps what the lists are made of: the first occurrence of each distinct
// reference text of either list, and the first background, which the image
// list holds first whatever came before it. Given `links`, a new link goes
// there instead of the readout.
class FirstOccurrences final : public ReferenceFilter {
 public:
  FirstOccurrences(std::string_view text, std::vector<FirstLink>* links)
      : text_(text), links_out_(links) {}
  bool Keep(const HtmlReference& reference) override {
    const bool image = IsImageKind(reference.kind);
    const bool is_new =
        (image ? images_ : links_).Insert(reference.Text(text_));
    if (reference.kind == HtmlReferenceKind::kBackground && !background_) {
      background_ = true;
      return true;
    }
    if (is_new && !image && links_out_ != nullptr) {
      links_out_->push_back({reference.begin, reference.end, reference.kind});
      return false;
    }
    return is_new;
  }

 private:
  std::string_view text_;
  std::vector<FirstLink>* links_out_;
  DistinctTexts links_;
  DistinctTexts images_;
  bool background_ = false;
};

// The index of the first background reference, references.size() when
// there is none.
std::size_t FirstBackground(const std::vector<HtmlReference>& references) {
  for (std::size_t i = 0; i < references.size(); ++i) {
    if (references[i].kind == HtmlReferenceKind::kBackground) return i;
  }
  return references.size();
}

// Lists every reference of `references` (in text order, each occurrence),
// the first background first.
void ListEvery(const std::vector<HtmlReference>& references,
               std::size_t background, LinkLister& links, ImageLister& images) {
  if (background < references.size()) images.Add(background);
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
}

// Lists references kept by FirstOccurrences, the first background first.
// Each kept one differs from the others of its list, but an image before the
// background may name the same picture.
void ListDistinct(std::string_view text,
                  const std::vector<HtmlReference>& references,
                  std::size_t background, LinkLister& links,
                  ImageLister& images) {
  const bool has_background = background < references.size();
  if (has_background) images.Add(background);
  images.Flush();
  const std::string_view first_background =
      has_background ? references[background].Text(text) : std::string_view();
  for (std::size_t i = 0; i < references.size(); ++i) {
    if (i == background) continue;
    if (!IsImageKind(references[i].kind)) {
      links.AddNew(i);
    } else if (!has_background ||
               references[i].Text(text) != first_background) {
      images.AddNew(i);
    }
  }
}

// The links FirstOccurrences kept aside, listed in text order.
void ListFirstLinks(std::string_view text, const std::vector<FirstLink>& firsts,
                    PictureList& links) {
  links.Reserve(firsts.size());
  for (const FirstLink& link : firsts) {
    const int row =
        links.AddItem(text.substr(link.begin, link.end - link.begin));
    links.SetKind(row, link.kind);
  }
}

// The scan of `text`; `owned`, when given, holds the text and is let go of
// once the lists are made.
void Scan(PresenceCheck& check, std::string document_path,
          std::string_view text, ScanParts parts, ScanResult& result,
          std::string* owned = nullptr) {
  result.document_path = std::move(document_path);
  result.loaded = true;
  result.has_background = false;
  result.alt_list.clear();
  // True when the readout holds each reference of a list once at most (a
  // style sheet's are all read, and listed once each).
  const bool style_sheet = IsStyleSheetName(result.document_path);
  const bool distinct = !parts.occurrences && !style_sheet;
  // A scan that lets go of its text keeps its distinct links aside, in
  // less than half the room a reference of the readout takes.
  std::vector<FirstLink> first_links;
  const bool links_aside = distinct && owned != nullptr;
  if (style_sheet) {
    ReadStyleSheet(text, result.readout);
  } else if (distinct) {
    FirstOccurrences firsts(text, links_aside ? &first_links : nullptr);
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
  const std::size_t background = FirstBackground(references);
  result.has_background = background < references.size();
  if (!distinct) {
    ListEvery(references, background, links, images);
  } else {
    ListDistinct(text, references, background, links, images);
    if (links_aside) ListFirstLinks(text, first_links, result.links);
  }
  if (owned != nullptr) {
    // The verdicts need only the lists' own copies of the references.
    result.readout.references = {};
    result.readout.base_href.reset();
    std::vector<FirstLink>().swap(first_links);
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
