#include "site/document_scanner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/ascii.h"
#include "platform/real_path.h"
#include "scan/anchor_finder.h"
#include "scan/attribute_capture.h"
#include "scan/document_scan.h"
#include "scan/html_references.h"
#include "scan/html_tokenizer.h"
#include "scan/info_sizes.h"
#include "scan/path_rules.h"
#include "scan/reference_set.h"
#include "scan/shared_text_table.h"
#include "scan/site_address.h"
#include "scan/text_index.h"
#include "scan/transfer_time.h"
#include "site/portable_spelling.h"
#include "site/site_report.h"

namespace skeinly::site {

namespace {

constexpr int kWeightRate = 28800;  // bit/s, the estimate's default modem
constexpr std::string_view kOutsideAdvice =
    "it lies outside the site folder: copy it into the site";
// A document larger than this is scanned while no other such one is held.
constexpr std::uint64_t kBigDocument = std::uint64_t{16} << 20;

// True when the reference names a file of its own folder (its path holds no
// "/"); a reference that needs no decoding (`plain`: its PlainPath) costs no
// copy.
bool IsBareName(std::string_view reference,
                const std::optional<std::string_view>& plain) {
  if (plain) {
    return plain->find('/') == std::string_view::npos;
  }
  return scan::PresencePath(reference).find('/') == std::string::npos;
}

// The entries of a list by their text (the first of equal ones): an
// open-addressing table of entry numbers, built once per document and
// searched with the walk's views.
class EntryIndex {
 public:
  explicit EntryIndex(const std::vector<scan::PictureList::Entry>& entries)
      : entries_(entries) {
    std::size_t size = 16;
    while (size < entries.size() * 2) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::uint32_t& slot = slots_[SlotOf(entries[i].text)];
      if (slot == 0) slot = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::optional<std::size_t> Find(std::string_view text) const {
    const std::uint32_t slot = slots_[SlotOf(text)];
    if (slot == 0) return std::nullopt;
    return slot - 1;
  }

 private:
  // The slot holding `text`, else the empty one where it would go.
  std::size_t SlotOf(std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = scan::ReferenceSet::Hash(text) & mask;
    while (slots_[s] != 0 && entries_[slots_[s] - 1].text != text) {
      s = (s + 1) & mask;
    }
    return s;
  }

  const std::vector<scan::PictureList::Entry>& entries_;
  std::vector<std::uint32_t> slots_;  // entry number + 1; 0: empty
};

// The entry of each of a walk's occurrences, asked in text order. The
// entries are distinct texts listed in the order of their first
// occurrences, so an occurrence that is the next entry's text is that entry
// without a search; only a repeat (or an occurrence the list left out) asks
// an EntryIndex, made at the first such question.
class EntryFinder {
 public:
  explicit EntryFinder(const std::vector<scan::PictureList::Entry>& entries)
      : entries_(entries) {}

  std::optional<std::size_t> Find(std::string_view text) {
    if (next_ < entries_.size() && entries_[next_].text == text) {
      return next_++;
    }
    if (!index_) index_.emplace(entries_);
    return index_->Find(text);
  }

 private:
  const std::vector<scan::PictureList::Entry>& entries_;
  std::size_t next_ = 0;
  std::optional<EntryIndex> index_;
};

// Line and column of offsets visited in increasing order, in one pass. An
// offset is counted to only when its line or column is asked, so the many
// occurrences that give no finding cost nothing.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  void MoveTo(std::size_t offset) { wanted_ = std::min(offset, text_.size()); }
  std::uint32_t line() const {
    Count();
    return line_;
  }
  std::uint32_t column() const {
    Count();
    return column_;
  }

 private:
  void Count() const {
    const std::size_t offset = wanted_;
    if (offset == at_) return;
    if (offset < at_) {  // out of order: count from the start again
      at_ = 0;
      line_ = 1;
      column_ = 1;
    }
    // Lines by memchr; characters only from the last line break on.
    const char* const data = text_.data();
    while (at_ < offset) {
      const void* found = std::memchr(data + at_, '\n', offset - at_);
      if (found == nullptr) break;
      at_ =
          static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
      ++line_;
      column_ = 1;
    }
    for (; at_ < offset; ++at_) {
      if ((static_cast<unsigned char>(data[at_]) & 0xC0) != 0x80) ++column_;
    }
  }

  std::string_view text_;
  std::size_t wanted_ = 0;
  mutable std::size_t at_ = 0;
  mutable std::uint32_t line_ = 1;
  mutable std::uint32_t column_ = 1;
};

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

// The attributes of an image tag's own text (after the reference): for
// each of ALT, HEIGHT and WIDTH whether it is written and its value, a view
// of the document's text.
struct ImageAttributes {
  bool alt = false;
  std::optional<std::string_view> height;
  std::optional<std::string_view> width;
};

// `token` and `tag` are the reader's room, reused from tag to tag.
ImageAttributes ReadImageAttributes(std::string_view text,
                                    const scan::HtmlReference& reference,
                                    scan::HtmlToken& token,
                                    scan::ImageTag& tag) {
  ImageAttributes out;
  if (!scan::ReadImageTag(text, reference, token, tag)) return out;
  for (const scan::HtmlAttribute& a : tag.others) {
    const std::string_view value = platform::TrimAsciiSpace(
        text.substr(a.value_begin, a.value_end - a.value_begin));
    if (scan::NameIs(a.name, "alt")) out.alt = true;
    if (scan::NameIs(a.name, "height")) out.height = value;
    if (scan::NameIs(a.name, "width")) out.width = value;
  }
  return out;
}

constexpr std::uint32_t kNoEntry = 0xffffffff;
// A worker keeps the room of a page's own entries up to this many for the
// next page.
constexpr std::size_t kKeptEntries = 4096;

// What one distinct reference of a document gives, found once and placed at
// each of its occurrences.
struct EntryInfo {
  // Each of its findings, on `subject`.
  std::vector<std::pair<FindingKind, std::string>> findings;  // kind, advice
  // The document whose anchors the reference's fragment must name.
  std::optional<std::uint32_t> fragment_target;
  std::optional<std::uint32_t> target;
  // The subject of its findings: the target relative to the site folder,
  // or the address of a remote reference.
  std::string subject;
  bool found = false;
  // A local file without a target number (a missing one, when the check
  // keeps nothing for later).
  bool local = false;
  // The system cannot tell where it leads (Cannot be read): counted as
  // linked, never opened.
  bool unreadable = false;
  // An empty file (Empty target): linked, though it shows nothing.
  bool empty = false;
  // The picture's size (nullopt inside: it cannot be read), once an image
  // tag with a size asked for it.
  mutable std::optional<std::optional<platform::PictureSize>> picture;
  // Found, and a document (whose anchors a fragment would name).
  bool links_document = false;
  // Shared by the workers (Impl's climbing tables): `picture` stays unset.
  bool between_workers = false;
  // An image's bytes as the page weight counts them, for an info that
  // several pages share (measured once for all of them); else -1.
  std::int64_t image_bytes = -1;
};

// What each climbing reference (scan::ClimbingRest) gives, links and images
// apart, by its parent folder's number and its text after the "../".
using ClimbInfos = scan::SharedTextTable<EntryInfo>;

// A list entry's climbing rest (no data: it does not climb) and its hash in
// the climbing table of its parent.
struct ClimbKey {
  std::string_view rest;
  std::uint64_t hash = 0;
};

// The climbing keys of a list's entries in turn, each asked of the memory a
// few entries before it is taken: its table slot first, then the value the
// slot leads to. The table is the size of the site and a page's climbs land
// all over it, so a lookup waits for memory unless it was asked ahead.
class ClimbLookahead {
 public:
  // Rows are to be taken in order, from 0, each once; without `climbs`
  // every key is empty.
  ClimbLookahead(const scan::PictureList& list, std::uint32_t parent,
                 const ClimbInfos& table, bool climbs)
      : entries_(list.Entries()), parent_(parent), table_(table) {
    if (!climbs) {
      made_ = entries_.size();
      return;
    }
    while (made_ < std::min(entries_.size(), kAhead)) Make();
  }

  const ClimbKey& KeyOf(std::size_t row) {
    if (made_ < entries_.size()) Make();
    if (row + kAhead / 2 < made_) {
      const ClimbKey& soon = keys_[(row + kAhead / 2) % kRing];
      if (soon.rest.data() != nullptr) table_.PrefetchValue(soon.hash);
    }
    if (row >= made_) return none_;
    return keys_[row % kRing];
  }

 private:
  static constexpr std::size_t kAhead = 16;
  // Room for the keys from the row taken to kAhead past it.
  static constexpr std::size_t kRing = 2 * kAhead;
  void Make() {
    ClimbKey& key = keys_[made_ % kRing];
    key = {};
    if (const std::optional<std::string_view> rest =
            scan::ClimbingRest(entries_[made_].text)) {
      key = {*rest, ClimbInfos::HashOf(parent_, *rest)};
      table_.PrefetchSlot(key.hash);
    }
    ++made_;
  }

  const std::vector<scan::PictureList::Entry>& entries_;
  const std::uint32_t parent_;
  const ClimbInfos& table_;
  ClimbKey keys_[kRing];
  ClimbKey none_;
  std::size_t made_ = 0;
};

}  // namespace

struct DocumentScanner::Known {
  explicit Known(std::unique_ptr<scan::ReferenceResolver> resolver)
      : resolver(std::move(resolver)) {}
  std::unique_ptr<scan::ReferenceResolver> resolver;
  std::string normalized;  // reused by every entry
  // By reference text, for the documents without a base.
  scan::TextIndex<EntryInfo> links;
  scan::TextIndex<EntryInfo> images;
  // The entries of the document being scanned that are its own.
  std::vector<EntryInfo> document_links;
  std::vector<EntryInfo> document_images;
  std::vector<std::size_t> numbers;      // scratch of Analyse
  std::vector<const EntryInfo*> climbs;  // scratch of Analyse
  std::vector<std::uint8_t> judged;      // scratch of Analyse
  scan::PresenceCheck::Verdict verdict;  // scratch of Analyse
  // Scratch of Scan: each occurrence's entry, or kNoEntry.
  std::vector<std::uint32_t> entry_of;
  // Scratch of Scan: each image entry's EntryInfo::image_bytes.
  std::vector<std::optional<std::int64_t>> image_bytes;
  // Scratch of CheckImageTag.
  scan::HtmlToken image_token;
  scan::ImageTag image_tag;
  // The size of a picture the workers share, as the target table answered
  // it, by its target number modulo their count (a picture's answer never
  // changes once given).
  struct Picture {
    std::uint32_t target = 0xffffffff;
    std::optional<platform::PictureSize> size;
  };
  std::array<Picture, 256> pictures;
  // The scan of the document, its room kept for the next one.
  scan::ScanResult scan;
};

class DocumentScanner::Impl {
 public:
  Impl(const std::string& root, const SiteTree& tree, TargetTable& targets,
       SharedQueries& lengths, platform::PictureSizes& pictures,
       const CheckRules& rules, bool keep_all_targets)
      : root_(root),
        tree_(tree),
        targets_(targets),
        lengths_(lengths),
        pictures_(pictures),
        rules_(rules),
        keep_all_targets_(keep_all_targets),
        // Links have their verdicts kept only for what Analyse judges
        // (style sheets, scripts, the few it cannot share): as little
        // room as the pictures.
        climb_verdicts_{
            scan::PresenceCheck::ClimbVerdicts(ClimbRoom(tree, true)),
            scan::PresenceCheck::ClimbVerdicts(ClimbRoom(tree, true))},
        climb_infos_{ClimbInfos(ClimbRoom(tree, false)),
                     ClimbInfos(ClimbRoom(tree, true))} {
    // The walk has just listed every folder: references resolve against
    // those listings, sorted once for every worker.
    for (const SiteFolder& folder : tree.folders) {
      sorted_listings_.Add(folder.path, folder.listing);
    }
    NumberParents();
    if (!tree.linked_folders) {
      sorted_listings_.CompareByTextUnder(root.ends_with('/') ? root
                                                              : root + "/");
    }
  }

  using FolderState = DocumentScanner::FolderState;

  void Scan(DocumentRecord& record, scan::TextBuffer& editor1,
            platform::FileSystem& fs, FolderState& state) {
    const SiteFolder& folder = tree_.folders[record.folder];
    const std::string path = folder.path + record.name;
    record.findings.clear();
    record.anchors = SortedTexts();
    record.fragments.clear();
    record.fragment_texts.clear();
    record.found_targets.clear();
    record.all_targets.clear();
    record.weight = PageWeight{};
    record.weight.document = record.relative;
    bool is_new = false;
    record.self = Intern(NormalizePath(path), is_new);
    record.stamp = fs.Stamp(path);
    if (is_new) {
      std::optional<std::uint64_t> length;
      if (record.stamp) length = record.stamp->size;
      targets_.With(record.self, [&](TargetTable::Target& t) {
        t.length = length;
        return 0;
      });
    }
    // Big documents are held one at a time, so the check's memory stays
    // near the largest document's size whatever the number of workers.
    std::unique_lock<std::mutex> big(big_document_, std::defer_lock);
    if (record.stamp && record.stamp->size > kBigDocument) big.lock();
    record.loaded = editor1.LoadFile(path);
    record.unreadable = !record.loaded;
    if (!record.loaded) {
      record.findings.push_back({FindingKind::kUnreadable,
                                 record.relative,
                                 WhyUnreadable(path),
                                 0,
                                 0,
                                 {},
                                 {}});
      return;
    }
    if (IsSiteReport(editor1.WholeText())) {
      // A report this program wrote, read as a document: neither its links
      // nor its weight count. As a record that was not read it is read
      // again by a later check, and its anchors are then read from the file.
      record.loaded = false;
      editor1.SetText(std::string());
      return;
    }
    // The image tags' attributes are read where each is placed.
    scan::ScanResult& result = state.known->scan;
    scan::ScanLoadedDocument(path, editor1, *state.check,
                             {.anchors = true,
                              .attribute_texts = false,
                              .judge_links = state.parent == kNoParent},
                             result);
    const std::string_view text = editor1.WholeText();
    record.anchors =
        SortedTexts(scan::SortedAnchors(std::move(result.readout.anchors)));

    // What a reference gives depends on the document only under a base.
    const bool no_base = !result.readout.base_href.has_value();
    const std::uint32_t parent = no_base ? state.parent : kNoParent;
    const bool own_folder = state.shared && no_base;
    const std::vector<const EntryInfo*> links =
        Analyse(record, folder, result.links, fs, state, own_folder, parent,
                /*images=*/false, !result.links_judged);
    const std::vector<const EntryInfo*> images =
        Analyse(record, folder, result.images, fs, state, own_folder, parent,
                /*images=*/true);
    EntryFinder link_entries(result.links.Entries());
    EntryFinder image_entries(result.images.Entries());

    // Each occurrence's entry, and room for their findings at once: a
    // page of many findings holds them once, not once more while their
    // list grows.
    std::vector<std::uint32_t>& entry_of = state.known->entry_of;
    entry_of.clear();
    entry_of.reserve(result.readout.references.size());
    std::size_t placed = record.findings.size();
    for (const scan::HtmlReference& occurrence : result.readout.references) {
      const bool image = scan::IsImageKind(occurrence.kind);
      const std::optional<std::size_t> at =
          (image ? image_entries : link_entries).Find(occurrence.Text(text));
      entry_of.push_back(at ? static_cast<std::uint32_t>(*at) : kNoEntry);
      if (at) placed += (image ? images[*at] : links[*at])->findings.size();
    }
    record.findings.reserve(placed);

    // Every occurrence, in text order, with its place.
    LineCounter lines(text);
    for (std::size_t o = 0; o < entry_of.size(); ++o) {
      const scan::HtmlReference& occurrence = result.readout.references[o];
      if (entry_of[o] == kNoEntry) continue;
      const std::string_view reference = occurrence.Text(text);
      const bool image = scan::IsImageKind(occurrence.kind);
      const std::optional<std::size_t> at = entry_of[o];
      lines.MoveTo(occurrence.begin);
      Place(record, image ? *images[*at] : *links[*at], reference,
            occurrence.kind, lines);
      if (occurrence.kind == scan::HtmlReferenceKind::kImage) {
        CheckImageTag(record, *state.known, *images[*at], result.images, *at,
                      text, occurrence, reference, lines);
      }
    }

    // The weight, as the estimate measures it.
    std::vector<std::optional<std::int64_t>>& image_bytes =
        state.known->image_bytes;
    image_bytes.clear();
    for (const EntryInfo* info : images) {
      image_bytes.push_back(info->image_bytes >= 0
                                ? std::optional(info->image_bytes)
                                : std::nullopt);
    }
    const scan::InfoSizes sizes = scan::MeasurePage(
        static_cast<std::int64_t>(text.size()), result.links, result.images, fs,
        [&](const std::string& sheet) { return SheetParts(sheet, fs); },
        /*keep_parts=*/false, image_bytes);
    record.weight.document_bytes = sizes.document_size;
    record.weight.images_count = sizes.images_count;
    record.weight.images_bytes = sizes.images_total_size;
    record.weight.linked_bytes = sizes.linked_size;
    record.weight.transfer_time =
        scan::TransferTime(sizes.TotalSize(), kWeightRate);
    // Held until the anchor pass: at their own size.
    record.fragments.shrink_to_fit();
    record.fragment_texts.shrink_to_fit();
    // What the page's own references gave is in its findings now: a page
    // of many keeps none of it while they are grouped.
    if (state.known->document_links.size() > kKeptEntries) {
      Release(state.known->document_links);
    }
    if (state.known->document_images.size() > kKeptEntries) {
      Release(state.known->document_images);
    }
    if (entry_of.capacity() > kKeptEntries) Release(entry_of);
    if (image_bytes.capacity() > kKeptEntries) Release(image_bytes);
    Known& known = *state.known;
    if (known.image_token.attributes.capacity() > kKeptEntries ||
        known.image_tag.others.capacity() > kKeptEntries) {
      Release(known.image_token.attributes);
      Release(known.image_tag.others);
    }
    // The lists keep their room for the next page, unless a big one made it.
    if (result.links.ListCount() > static_cast<int>(kKeptEntries) ||
        result.images.ListCount() > static_cast<int>(kKeptEntries) ||
        result.readout.references.capacity() > 4 * kKeptEntries) {
      result = scan::ScanResult();
    }
    editor1.SetText(std::string());  // before the big-document lock ends
  }

 public:
  std::unique_ptr<FolderState> StartFolder(std::size_t folder,
                                           platform::FileSystem& fs) {
    const SiteFolder& at = tree_.folders[folder];
    auto state = std::make_unique<FolderState>();
    {
      std::lock_guard<std::mutex> lock(workers_mutex_);
      std::unique_ptr<Known>& known = workers_[&fs];
      if (known == nullptr) {
        known = std::make_unique<Known>(
            std::make_unique<scan::ReferenceResolver>(fs, &sorted_listings_));
      }
      state->known = known.get();
    }
    // What the references gave is the last folder's: it goes, while the
    // tables' memory stays.
    state->known->links.Clear();
    state->known->images.Clear();
    state->check = std::make_unique<scan::PresenceCheck>(
        at.path, &at.documents, at.path, fs, *state->known->resolver);
    state->check->SetSiteRoot(root_.ends_with('/') ? root_ : root_ + "/");
    state->check->SetSiteAddresses(rules_.site_addresses());
    // Only a folder of several documents has references to share; one
    // big page keeps nothing twice.
    state->shared = at.documents.size() > 1;
    if (state->shared) state->check->RememberVerdicts();
    // Without linked folders a path finds on the disk what its text says.
    if (!tree_.linked_folders) state->check->TrustPathsAsWritten();
    state->parent = parents_[folder];
    if (state->parent != kNoParent) {
      state->check->ShareClimbs(climb_verdicts_[0], climb_verdicts_[1],
                                state->parent);
    }
    return state;
  }

 private:
  // The system's words for why the document at `path` cannot be read,
  // as a reference to it says them.
  std::string WhyUnreadable(const std::string& path) const {
    const SiteBounds::Location where = lengths_.bounds().Locate(path);
    int error = where.where == SiteBounds::Where::kUnresolved
                    ? where.error
                    : platform::OpenError(path);
    // It opens now, but was not read whole a moment ago.
    if (error == 0) return "the document cannot be read";
    if (error == EINVAL) return "it is not a regular file";
    return platform::ErrorWords(error);
  }

  // The target number of the normalized `path` (TargetTable::Intern), kept
  // beside a walked file so that its many references take no lock.
  std::uint32_t Intern(const std::string& path, bool& is_new) {
    const std::optional<WalkedFiles::Slots> slots =
        lengths_.walked().Find(path);
    if (slots) {
      const std::uint32_t known = slots->target.load(std::memory_order_relaxed);
      if (known != WalkedFiles::kNoTarget) {
        is_new = false;
        return known;
      }
    }
    const std::uint32_t id = targets_.Intern(path, is_new);
    if (slots) slots->target.store(id, std::memory_order_relaxed);
    return id;
  }

  // The room of a climbing table of links (or `images`): the names of the
  // site (its pictures) that such references find, and a quarter more and
  // some for those they miss. A reference beyond it is found by each
  // folder again.
  static std::size_t ClimbRoom(const SiteTree& tree, bool images) {
    std::size_t names = 0;
    for (const SiteFolder& folder : tree.folders) {
      names += images ? folder.pictures.size() : folder.listing.size();
    }
    return names + names / 4 + 1024;
  }

  // Numbers the parents of the folders whose climbing references their
  // siblings may share: each folder below the site folder, when no folder
  // was reached through a symbolic link (a linked folder's ".." leads to
  // its target's parent).
  void NumberParents() {
    parents_.assign(tree_.folders.size(), kNoParent);
    if (tree_.linked_folders) return;
    const std::string top = root_.ends_with('/') ? root_ : root_ + "/";
    scan::TextIndex<std::uint32_t> numbers;
    for (std::size_t i = 0; i < tree_.folders.size(); ++i) {
      const std::string_view path = tree_.folders[i].path;
      if (path.size() <= top.size() || !path.starts_with(top) ||
          !path.ends_with('/')) {
        continue;
      }
      const std::string_view up =
          path.substr(0, path.rfind('/', path.size() - 2) + 1);
      std::ptrdiff_t at = numbers.Find(up);
      if (at < 0) {
        at = static_cast<std::ptrdiff_t>(
            numbers.Add(up, static_cast<std::uint32_t>(numbers.size())));
      }
      parents_[i] = numbers.At(static_cast<std::size_t>(at));
    }
  }

  std::string Subject(const std::string& normalized) const {
    return SubjectOf(root_, normalized);
  }

  // True for the site folder's own path (without its final "/").
  bool IsRoot(std::string_view normalized) const {
    return IsSiteFolder(root_, normalized);
  }

  // What each entry of `list` gives, in the list's order: for a climbing
  // reference, that of every folder of `parent` (unless kNoParent); else
  // the folder's (state.known) when `own_folder` (the document has no
  // base), else the document's own, held until the next Analyse of this
  // kind.
  // With `unjudged` (ScanParts::judge_links) the list's entries are judged
  // here, only those whose verdict is asked: the style sheets and scripts,
  // whose weight counts, and the references not analysed yet.
  std::vector<const EntryInfo*> Analyse(
      DocumentRecord& record, const SiteFolder& folder, scan::PictureList& list,
      platform::FileSystem& fs, FolderState& state, bool own_folder,
      std::uint32_t parent, bool images, bool unjudged = false) {
    Known& known = *state.known;
    // Gives entry `row` its verdict, once; `shared` as JudgeInto's.
    std::vector<std::uint8_t>& judged = known.judged;
    judged.assign(unjudged ? list.Entries().size() : 0, 0);
    auto judge = [&](std::size_t row, bool shared) {
      if (!unjudged || judged[row] != 0) return;
      judged[row] = 1;
      const int i = static_cast<int>(row);
      state.check->JudgeInto(list.List(i), /*is_link=*/true, known.verdict,
                             shared);
      list.SetStatus(i, known.verdict.status);
      list.SwapResolvedPath(i, known.verdict.resolved_path);
      list.SetNote(i, known.verdict.note);
    };
    scan::TextIndex<EntryInfo>& of_folder = images ? known.images : known.links;
    std::vector<EntryInfo>& of_document =
        images ? known.document_images : known.document_links;
    of_document.clear();
    // Every entry is the document's own: room for them at once.
    if (!own_folder) of_document.reserve(list.Entries().size());
    // Each entry's info by number: the folder's from 0, the climbing ones
    // from kClimb on, the document's from kOwn on; pointers are taken once
    // every info is in place.
    constexpr std::size_t kClimb = std::size_t{1} << 30;
    constexpr std::size_t kOwn = std::size_t{1} << 31;
    std::vector<std::size_t>& numbers = known.numbers;
    numbers.clear();
    std::vector<const EntryInfo*>& climbs = known.climbs;
    climbs.clear();
    ClimbLookahead ahead(list, parent, climb_infos_[images ? 1 : 0],
                         parent != kNoParent);
    for (std::size_t row = 0; row < list.Entries().size(); ++row) {
      const scan::PictureList::Entry& entry = list.Entries()[row];
      if (entry.kind == scan::HtmlReferenceKind::kStylesheet ||
          entry.kind == scan::HtmlReferenceKind::kScript) {
        judge(row, /*shared=*/true);
      }
      if (parent != kNoParent) {
        bool with_anchor = false;
        if (const EntryInfo* info = ClimbInfo(
                entry, ahead.KeyOf(row), folder, fs, known, parent, images,
                with_anchor, [&] { judge(row, /*shared=*/false); })) {
          if (with_anchor) {
            EntryInfo& mine = of_document.emplace_back(*info);
            mine.between_workers = false;
            mine.fragment_target = info->target;
            numbers.push_back(kOwn + of_document.size() - 1);
          } else {
            climbs.push_back(info);
            numbers.push_back(kClimb + climbs.size() - 1);
          }
          continue;
        }
      }
      const bool shared =
          own_folder &&
          entry.text.size() <= scan::PresenceCheck::kLongestRemembered;
      if (shared) {
        if (const std::ptrdiff_t at = of_folder.Find(entry.text); at >= 0) {
          numbers.push_back(static_cast<std::size_t>(at));
          continue;
        }
      }
      judge(row, /*shared=*/true);
      const scan::ReferenceKind kind = scan::ClassifyReference(entry.text);
      if (rules_.ExcludedReference(entry.text)) {
        // Checked by nobody: no finding, no target.
        of_document.emplace_back();
        numbers.push_back(kOwn + of_document.size() - 1);
        continue;
      }
      if (kind == scan::ReferenceKind::kSameDocument) {
        EntryInfo& mine = of_document.emplace_back();
        if (!images &&
            !scan::FragmentNeedsNoAnchor(scan::ReferenceFragment(entry.text))) {
          mine.fragment_target = record.self;
        }
        numbers.push_back(kOwn + of_document.size() - 1);
        continue;
      }
      EntryInfo info =
          AnalyseEntry(entry, kind, folder, fs, known.normalized, images);
      if (shared) {
        if (images) MeasureShared(entry, fs, info);
        numbers.push_back(of_folder.Add(entry.text, std::move(info)));
      } else {
        of_document.push_back(std::move(info));
        numbers.push_back(kOwn + of_document.size() - 1);
      }
    }
    // A path the kernel takes no longer is not held beyond its entry.
    if (known.normalized.capacity() >= PATH_MAX) Release(known.normalized);
    std::vector<const EntryInfo*> infos;
    infos.reserve(numbers.size());
    for (std::size_t number : numbers) {
      const EntryInfo& info = number >= kOwn     ? of_document[number - kOwn]
                              : number >= kClimb ? *climbs[number - kClimb]
                                                 : of_folder.At(number);
      Count(record, info);
      infos.push_back(&info);
    }
    return infos;
  }

  // What the climbing reference `entry` (scan::ClimbingRest) gives, as every
  // folder of `parent` shares it; nullptr when it is not to be shared: the
  // reference is excluded, or works only here (its advice holds its own
  // fragment), or the table is full. What follows its path (a fragment, a
  // query) changes only whether the document it finds must hold an anchor:
  // `with_anchor` tells the caller to give the entry a copy of its own that
  // names that document as its fragment's target. `judge()` gives `entry`
  // its verdict, asked before it is analysed.
  // `key` is the entry's (ClimbLookahead).
  template <typename Judge>
  const EntryInfo* ClimbInfo(const scan::PictureList::Entry& entry,
                             const ClimbKey& key, const SiteFolder& folder,
                             platform::FileSystem& fs, Known& known,
                             std::uint32_t parent, bool images,
                             bool& with_anchor, Judge&& judge) {
    if (key.rest.data() == nullptr || rules_.ExcludedReference(entry.text)) {
      return nullptr;
    }
    const std::optional<std::string_view> rest = key.rest;
    ClimbInfos& of_parent = climb_infos_[images ? 1 : 0];
    const EntryInfo* info = of_parent.Find(parent, *rest, key.hash);
    if (info == nullptr) {
      if (of_parent.Full()) return nullptr;
      judge();
      const std::string_view path =
          std::string_view(entry.text).substr(0, 3 + rest->size());
      EntryInfo made = AnalyseEntry(entry, path, scan::ReferenceKind::kFile,
                                    folder, fs, known.normalized, images);
      made.between_workers = true;
      if (images) MeasureShared(entry, fs, made);
      info = of_parent.Add(parent, *rest, std::move(made));
      if (info == nullptr) return nullptr;
    }
    if (entry.text.size() == 3 + rest->size()) return info;
    for (const auto& finding : info->findings) {
      if (finding.first == FindingKind::kWorksOnlyHere) return nullptr;
    }
    with_anchor =
        !images && info->links_document &&
        !scan::FragmentNeedsNoAnchor(scan::ReferenceFragment(entry.text));
    return info;
  }

  // Gives `info`, an image's that pages share, the bytes the weight counts
  // for it: every page that shares it resolves it to the same file.
  static void MeasureShared(const scan::PictureList::Entry& entry,
                            platform::FileSystem& fs, EntryInfo& info) {
    if (entry.resolved_path.empty()) return;
    info.image_bytes = scan::CountedBytes(fs.FileLength(entry.resolved_path));
  }

  // The targets `info` adds to the record.
  void Count(DocumentRecord& record, const EntryInfo& info) const {
    if (info.target) {
      if (keep_all_targets_) record.all_targets.push_back(*info.target);
      if ((info.found || info.unreadable || info.empty) &&
          *info.target != record.self) {
        record.found_targets.push_back(*info.target);
      }
    }
  }

  // Outside the site, and where the system cannot tell where a path leads,
  // nothing is opened or measured: true when `entry` gets that one finding
  // (in `info`), which is all there is to say of it. Kept out of line: the
  // common reference passes through it.
  [[gnu::noinline]] bool OutsideOrUnresolved(
      const scan::PictureList::Entry& entry, const std::string& normalized,
      EntryInfo& info) {
    const SiteBounds::Location where =
        lengths_.bounds().Locate(entry.resolved_path);
    const bool textually_inside =
        std::string_view(normalized).starts_with(root_) || IsRoot(normalized);
    if (where.where == SiteBounds::Where::kOutside || !textually_inside) {
      info.findings.push_back(
          {FindingKind::kLeavesSite,
           textually_inside
               ? "a symbolic link on its way leads outside the site "
                 "folder, to " +
                     where.target
               : std::string(kOutsideAdvice)});
      return true;
    }
    int error = where.error;
    if (where.where == SiteBounds::Where::kInside &&
        entry.status != scan::LinkStatus::Found &&
        entry.note != scan::StatusNote::kFolderWithoutIndexPage) {
      error = lengths_.ResolveError(entry.resolved_path);
    }
    if (error == 0) return false;
    info.findings.push_back(
        {FindingKind::kUnreadable, platform::ErrorWords(error)});
    // Linked all the same: what cannot be read is said once, not also as
    // an orphan.
    bool is_new = false;
    info.target = Intern(normalized, is_new);
    info.unreadable = true;
    return true;
  }

  // What `entry` gives; nothing of it depends on which of the folder's
  // documents holds it.
  EntryInfo AnalyseEntry(const scan::PictureList::Entry& entry,
                         scan::ReferenceKind kind, const SiteFolder& folder,
                         platform::FileSystem& fs, std::string& normalized,
                         bool images) {
    return AnalyseEntry(entry, entry.text, kind, folder, fs, normalized,
                        images);
  }
  // The same for `entry` written as `text` (its own, or its path alone).
  EntryInfo AnalyseEntry(const scan::PictureList::Entry& entry,
                         std::string_view text, scan::ReferenceKind kind,
                         const SiteFolder& folder, platform::FileSystem& fs,
                         std::string& normalized, bool images) {
    EntryInfo info;
    // A reference below a site address has its local verdict and path.
    const bool site_address =
        kind == scan::ReferenceKind::kRemote && !entry.resolved_path.empty();
    if (kind == scan::ReferenceKind::kRemote && !site_address) {
      info.subject = platform::TrimAsciiSpace(text);
      info.findings.push_back({FindingKind::kRemoteNotChecked, {}});
      return info;
    }
    NormalizePathInto(entry.resolved_path, normalized);
    info.subject = Subject(normalized);
    if (OutsideOrUnresolved(entry, normalized, info)) return info;
    if (!keep_all_targets_ && entry.status != scan::LinkStatus::Found &&
        entry.note != scan::StatusNote::kFolderWithoutIndexPage &&
        fs.FileLength(entry.resolved_path) != std::uint64_t{0}) {
      // A missing file, in a check that keeps nothing for later: no target,
      // as nothing asks of it again, so a site's many cost no entry each.
      info.local = true;
      info.findings.push_back({FindingKind::kMissingFile, "no such file"});
      return info;
    }
    bool is_new = false;
    info.target = Intern(normalized, is_new);
    if (is_new) {
      std::optional<std::uint64_t> length = fs.FileLength(normalized);
      targets_.With(*info.target, [&](TargetTable::Target& t) {
        t.length = length;
        return 0;
      });
    }
    if (entry.status == scan::LinkStatus::Found) {
      info.found = true;
      if (site_address) {
        SiteAddressSpelling(entry, info);
      } else {
        FoundLocal(entry, text, folder, fs, images, info);
      }
      info.links_document =
          !images &&
          rules_.selection().IsDocument(
              std::string_view(normalized).substr(normalized.rfind('/') + 1));
      if (info.links_document &&
          !scan::FragmentNeedsNoAnchor(scan::ReferenceFragment(text))) {
        info.fragment_target = info.target;
      }
    } else if (entry.note == scan::StatusNote::kFolderWithoutIndexPage) {
      info.findings.push_back(
          {FindingKind::kFolderWithoutIndex, "the folder holds no index page"});
    } else if (fs.FileLength(entry.resolved_path) == std::uint64_t{0}) {
      info.empty = true;
      info.findings.push_back({FindingKind::kEmptyTarget, "the file is empty"});
    } else {
      info.findings.push_back({FindingKind::kMissingFile, "no such file"});
    }
    return info;
  }

  // The findings of a Found reference written as a local path: an empty
  // file, a spelling that works only here.
  void FoundLocal(const scan::PictureList::Entry& entry, std::string_view text,
                  const SiteFolder& folder, platform::FileSystem& fs,
                  bool images, EntryInfo& info) {
    const std::optional<std::string_view> plain = PlainPath(text);
    // A bare name the file list shows is Found without a disk query, so
    // an empty one is told here; every other Found file holds a byte.
    if (!images && IsBareName(text, plain) &&
        fs.FileLength(entry.resolved_path) == std::uint64_t{0}) {
      info.findings.push_back({FindingKind::kEmptyTarget, "the file is empty"});
    }
    if (auto spelling = FindPortableSpelling(
            text, plain, folder.path, entry.resolved_path,
            entry.note == scan::StatusNote::kFolderIndexPage)) {
      info.findings.push_back(
          {FindingKind::kWorksOnlyHere, "write it as " + spelling->spelling});
    }
  }

  // A Found reference below a site address works only here when the rest
  // of the address reaches its file only by ignoring letter case: it is
  // to be written as the site address and the spelling on disk.
  void SiteAddressSpelling(const scan::PictureList::Entry& entry,
                           EntryInfo& info) {
    const std::optional<scan::SiteAddressMatch> match = scan::MatchSiteAddress(
        platform::TrimAsciiSpace(entry.text), rules_.site_addresses());
    if (!match) return;
    const scan::SiteAddress& address = rules_.site_addresses()[match->address];
    const std::string& rest = match->rest;
    if (auto spelling = FindPortableSpelling(
            rest, PlainPath(rest), address.folder, entry.resolved_path,
            entry.note == scan::StatusNote::kFolderIndexPage)) {
      std::string url = address.url;
      if (!url.ends_with('/')) url += '/';
      const std::string fragment = scan::ReferenceFragment(entry.text);
      info.findings.push_back({FindingKind::kWorksOnlyHere,
                               "write it as " + url + spelling->spelling +
                                   (fragment.empty() ? "" : "#" + fragment)});
    }
  }

  void Place(DocumentRecord& record, const EntryInfo& info,
             std::string_view reference, scan::HtmlReferenceKind use,
             const LineCounter& lines) {
    for (const auto& [kind, advice] : info.findings) {
      record.findings.Append({kind, info.subject, advice, lines.line(),
                              lines.column(), reference, use});
    }
    if (info.fragment_target) {
      record.fragments.push_back(
          {*info.fragment_target, lines.line(), lines.column(),
           static_cast<std::uint32_t>(record.fragment_texts.size()),
           static_cast<std::uint32_t>(reference.size()), use});
      record.fragment_texts += reference;
    }
  }

  void CheckImageTag(DocumentRecord& record, Known& known,
                     const EntryInfo& info, const scan::PictureList& images,
                     std::size_t index, std::string_view text,
                     const scan::HtmlReference& occurrence,
                     std::string_view reference, const LineCounter& lines) {
    const ImageAttributes attributes = ReadImageAttributes(
        text, occurrence, known.image_token, known.image_tag);
    const std::string_view subject = info.target || info.local
                                         ? std::string_view(info.subject)
                                         : platform::TrimAsciiSpace(reference);
    auto add = [&](FindingKind kind, std::string advice) {
      record.findings.push_back({kind, std::string(subject), std::move(advice),
                                 lines.line(), lines.column(),
                                 std::string(reference),
                                 scan::HtmlReferenceKind::kImage});
    };
    if (!attributes.alt) add(FindingKind::kImageWithoutAlt, "add an ALT text");
    const bool height = attributes.height && !attributes.height->empty() &&
                        *attributes.height != "?";
    const bool width = attributes.width && !attributes.width->empty() &&
                       *attributes.width != "?";
    if (!height || !width) {
      add(FindingKind::kImageWithoutSize, "add HEIGHT and WIDTH");
      return;
    }
    if (!info.found || !info.target || !AllDigits(*attributes.height) ||
        !AllDigits(*attributes.width)) {
      return;
    }
    // Asked of the target table once per worker and reference text; for
    // one the workers share, once per worker and picture while the
    // worker's few kept answers hold it.
    const std::string& path =
        images.EntryAt(static_cast<int>(index)).resolved_path;
    const std::optional<platform::PictureSize>* answer = nullptr;
    if (info.between_workers) {
      Known::Picture& kept =
          known.pictures[*info.target % known.pictures.size()];
      if (kept.target != *info.target) {
        kept.size = PictureOf(*info.target, path);
        kept.target = *info.target;
      }
      answer = &kept.size;
    } else {
      if (!info.picture) info.picture = PictureOf(*info.target, path);
      answer = &*info.picture;
    }
    const std::optional<platform::PictureSize>& size = *answer;
    if (!size) return;
    if (std::to_string(size->height) != *attributes.height ||
        std::to_string(size->width) != *attributes.width) {
      add(FindingKind::kImageSizeDiffers,
          "the picture is HEIGHT=" + std::to_string(size->height) +
              " WIDTH=" + std::to_string(size->width));
    }
  }

  // What a style sheet imports and names, read once for every page that
  // links it.
  std::vector<scan::WeightPart> SheetParts(const std::string& path,
                                           platform::FileSystem& fs) {
    {
      std::lock_guard<std::mutex> lock(sheets_mutex_);
      if (auto known = sheets_.find(path); known != sheets_.end()) {
        return known->second;
      }
    }
    std::vector<scan::WeightPart> parts = scan::StyleSheetParts(
        path, fs, root_.ends_with('/') ? root_ : root_ + "/");
    std::lock_guard<std::mutex> lock(sheets_mutex_);
    return sheets_.try_emplace(path, std::move(parts)).first->second;
  }

  std::optional<platform::PictureSize> PictureOf(std::uint32_t id,
                                                 const std::string& path) {
    // Read once, also when the picture cannot be read.
    using Known = std::optional<std::optional<platform::PictureSize>>;
    Known known = targets_.With(id, [](TargetTable::Target& t) {
      return t.picture_read ? Known(std::in_place, t.picture) : Known();
    });
    if (known) return *known;
    const std::optional<platform::FileStamp> stamp =
        lengths_.base().Stamp(path);
    std::optional<platform::PictureSize> size = pictures_.SizeOf(path);
    targets_.With(id, [&](TargetTable::Target& t) {
      t.picture_read = true;
      t.picture_stamp = stamp;
      t.picture = size;
      return 0;
    });
    return size;
  }

  const std::string& root_;
  const SiteTree& tree_;
  TargetTable& targets_;
  SharedQueries& lengths_;
  platform::PictureSizes& pictures_;
  const CheckRules& rules_;
  const bool keep_all_targets_;
  // By their parent folders' numbers (parents_), links first.
  std::array<scan::PresenceCheck::ClimbVerdicts, 2> climb_verdicts_;
  std::array<ClimbInfos, 2> climb_infos_;
  // Each folder's parent number, or kNoParent.
  std::vector<std::uint32_t> parents_;
  scan::SortedListings sorted_listings_;
  std::mutex workers_mutex_;
  // By the file system of each worker.
  std::unordered_map<const platform::FileSystem*, std::unique_ptr<Known>>
      workers_;
  std::mutex big_document_;
  std::mutex sheets_mutex_;
  std::unordered_map<std::string, std::vector<scan::WeightPart>> sheets_;
};

DocumentScanner::DocumentScanner(const std::string& root, const SiteTree& tree,
                                 TargetTable& targets, SharedQueries& lengths,
                                 platform::PictureSizes& pictures,
                                 const CheckRules& rules, bool keep_all_targets)
    : impl_(std::make_unique<Impl>(root, tree, targets, lengths, pictures,
                                   rules, keep_all_targets)) {}

DocumentScanner::~DocumentScanner() = default;

std::unique_ptr<DocumentScanner::FolderState> DocumentScanner::StartFolder(
    std::size_t folder, platform::FileSystem& fs) {
  return impl_->StartFolder(folder, fs);
}

void DocumentScanner::Scan(DocumentRecord& record, scan::TextBuffer& editor1,
                           platform::FileSystem& fs, FolderState& state) {
  impl_->Scan(record, editor1, fs, state);
}

}  // namespace skeinly::site
