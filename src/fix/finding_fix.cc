/*
 * Turns findings of a site check into planned text edits and writes no file itself. The planning
 * functions at the end choose which findings and places go in, feed them one at a time to a
 * Planner and take the plan from its Finish. For each place the Planner opens the document, finds
 * the reference again, and lets the method for the finding's kind give either edits or a reason
 * for refusing. Edits gather in the cached Document, with offsets into the text as first read, so
 * they can be applied together at the end. Finish then scans each edited text again and withdraws
 * a document's fixes if its number of references changed.
 */
#include "fix/finding_fix.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <utility>

#include "fix/reference_writer.h"
#include "platform/ascii.h"
#include "platform/remote_check.h"
#include "scan/anchor_finder.h"
#include "scan/attribute_capture.h"
#include "scan/char_refs.h"
#include "scan/html_references.h"
#include "scan/path_rules.h"
#include "scan/reference_resolver.h"
#include "site/site_walk.h"

namespace skeinly::fix {

namespace {

using scan::NormalizePath;
using site::FindingKind;

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the name. A path
// that ends in "/" has an empty name.
std::string_view NameOf(std::string_view path) {
  return path.substr(path.rfind('/') + 1);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The 1-based line and column (UTF-8 sequences counting one) of each of
// `offsets`, in increasing order, as the site check counts them.
std::vector<std::pair<std::uint32_t, std::uint32_t>> LinesAndColumns(
    std::string_view text, const std::vector<std::uint32_t>& offsets) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  out.reserve(offsets.size());
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::size_t at = 0;
  for (const std::uint32_t offset : offsets) {
    for (; at < offset && at < text.size(); ++at) {
      if (text[at] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so a two-byte
        // letter moves the column on by one.
        ++column;
      }
    }
    out.emplace_back(line, column);
  }
  return out;
}

// A document of the site as the fixes read it, with the edits planned in
// it so far.
struct Document {
  // The full path, which is also the document's key in the planner's map.
  std::string path;
  std::optional<std::string> text;  // nullopt: it cannot be read
  bool html = true;
  scan::HtmlReadout readout;
  // Runs parallel to readout.references: entry i is the line and column where reference i begins.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
  // Where its relative references start; nullopt with `no_base_reason`
  // when its base element leads off the site's files.
  std::optional<std::string> base;
  std::string no_base_reason;
  // Kept in the order the fixes were accepted until Finish sorts them. Their offsets refer to
  // `text`, which must therefore stay unchanged while fixes are planned.
  std::vector<ReferenceEdit> edits;
};

// One fix's new text, or why there is none.
struct Outcome {
  // A reason means refusal and the edits are then ignored. With neither a reason nor edits, the
  // text needs no change, and Fix supplies the wording for that.
  std::vector<ReferenceEdit> edits;
  std::string writes;
  std::string reason;
};

Outcome Refused(std::string reason) { return {{}, {}, std::move(reason)}; }

// The edit of [begin, begin + old_text.size()) to `new_text`, narrowed to
// the bytes that differ, so fixes of one reference's path and of its
// fragment stay apart.
ReferenceEdit NarrowEdit(std::uint32_t begin, std::string_view old_text,
                         std::string_view new_text) {
  // Changing "Page.html#Top" to "page.html#Top" keeps 12 bytes at the end and edits only "P". A
  // fix of the fragment to "#top" touches only byte 10, so both can be planned in one run.
  std::size_t head = 0;
  while (head < old_text.size() && head < new_text.size() &&
         old_text[head] == new_text[head]) {
    ++head;
  }
  // The tail stops short of what the head already took, or repeated letters would be counted
  // twice. From "aa" to "aaa" the head takes 2 and the tail 0, leaving an insertion of "a" at the
  // end.
  std::size_t tail = 0;
  while (tail < old_text.size() - head && tail < new_text.size() - head &&
         old_text[old_text.size() - 1 - tail] ==
             new_text[new_text.size() - 1 - tail]) {
    ++tail;
  }
  return {static_cast<std::uint32_t>(begin + head),
          static_cast<std::uint32_t>(begin + old_text.size() - tail),
          std::string(old_text.substr(head, old_text.size() - head - tail)),
          std::string(new_text.substr(head, new_text.size() - head - tail))};
}

// The ranges are half open, so edits of [3, 5) and [5, 7) only touch and are both allowed. The
// second test is needed for two insertions at one offset, whose empty ranges the first test would
// let pass.
bool Overlap(const ReferenceEdit& a, const ReferenceEdit& b) {
  // Two edits from one offset overlap too: their order would be a guess.
  return (a.begin < b.end && b.begin < a.end) || a.begin == b.begin;
}

// Builds one plan: Fix may be called for as many places as wanted, then Finish once, as it moves
// the plan and the edits out. Documents and the list of the site's files are read when first
// needed and kept, so later fixes work from the same text as earlier ones.
class Planner {
 public:
  Planner(const site::SiteReport& report, FixSources& sources)
      : site_(report.site_folder),
        sources_(sources),
        resolver_(sources.fs),
        addresses_(sources.site_addresses) {
    plan_.site_folder = site_;
    // Changes the planner's own copy of the addresses, not the caller's. The folders get the form
    // ending in "/" that document folders have, since both serve as the start of a reference.
    for (scan::SiteAddress& address : addresses_) {
      address.folder = BaseFolderOf(NormalizePath(address.folder));
    }
  }

  // Each call records its place once, either as a fix or as not fixed with a reason. A fix of
  // several edits is taken whole or not at all: all its edits are compared with the planned ones
  // before the first is stored.
  void Fix(const site::Finding& finding, const site::Place& place) {
    // Decided before the document is opened, so a kind without a fix costs no reading.
    const FixMode mode = FixModeOf(finding.kind);
    if (mode == FixMode::kNone || mode == FixMode::kByHand) {
      NotFix(finding, place,
             mode == FixMode::kByHand
                 ? "only the author can write an ALT text: edit each image "
                   "in turn"
                 : "no fix is known for this kind of finding");
      return;
    }
    Document& document = Open(place.document);
    if (!document.text) {
      NotFix(finding, place, "the document cannot be read");
      return;
    }
    const scan::HtmlReference* reference = Locate(document, place);
    if (reference == nullptr) {
      NotFix(finding, place,
             "the document changed since the check: check the site again");
      return;
    }
    Outcome outcome = Plan(finding, document, *reference);
    // PictureSize drops the edits that change nothing, so it can come back with no edits and no
    // reason when both values are right already.
    if (outcome.reason.empty() && outcome.edits.empty()) {
      outcome.reason = "it is written so already";
    }
    if (!outcome.reason.empty()) {
      NotFix(finding, place, std::move(outcome.reason));
      return;
    }
    for (const ReferenceEdit& edit : outcome.edits) {
      // The fix planned first keeps the text and the later one is refused, so the order in which
      // findings are fed in decides between them. Only edits of the same document are compared, as
      // offsets mean nothing across documents.
      for (const ReferenceEdit& planned : document.edits) {
        if (Overlap(edit, planned)) {
          NotFix(finding, place,
                 "another fix changes the same text: fix it again after "
                 "this one is written");
          return;
        }
      }
    }
    for (ReferenceEdit& edit : outcome.edits) {
      document.edits.push_back(std::move(edit));
    }
    plan_.fixes.push_back({finding.kind, place, std::move(outcome.writes),
                           mode == FixMode::kSuggestion});
  }

  FixPlan Finish() {
    // The map is ordered by path, so the changes come out sorted by path, whatever order the
    // findings had.
    for (auto& [path, document] : documents_) {
      if (document->edits.empty()) continue;
      std::vector<ReferenceEdit>& edits = document->edits;
      // Fixes arrive in the order of the findings, not of the text, while the edits are to be
      // applied from front to back.
      std::sort(edits.begin(), edits.end(),
                [](const ReferenceEdit& a, const ReferenceEdit& b) {
                  return a.begin < b.begin;
                });
      FileChange change{path, path, *document->text, "", std::move(edits)};
      change.after = EditedText(change.before, change.edits);
      // The last check on the edits as a whole: each may be fine alone, but what counts is how a
      // scanner reads the finished text.
      if (ReadsAlike(*document, change.after)) {
        plan_.changes.push_back(std::move(change));
      } else {
        // Cutting the site folder off undoes the joining in Open and gives the name that the
        // places carry.
        Withdraw(path.substr(site_.size()));
      }
    }
    return std::move(plan_);
  }

 private:
  void NotFix(const site::Finding& finding, const site::Place& place,
              std::string reason) {
    plan_.not_fixed.push_back({finding.kind, place, std::move(reason)});
  }

  // True when `after` holds as many references as the document: no fix
  // ended an attribute or parted a candidate list it was written into.
  static bool ReadsAlike(const Document& document, std::string_view after) {
    // Scans the new text the way Open scanned the old one and compares only the number of
    // references. A document with 3 references that reads as 4 after the edits is caught; the
    // references' texts are not compared.
    scan::HtmlReadout readout;
    if (document.html) {
      scan::ReadHtml(after, readout);
    } else {
      scan::ReadStyleSheet(after, readout);
    }
    return readout.references.size() == document.readout.references.size();
  }

  // Takes back every fix planned in the document `relative`.
  void Withdraw(const std::string& relative) {
    // Every fix of the document goes, not just one, because the check looked at all its edits
    // together and cannot tell which of them did the harm.
    std::vector<PlannedFix> kept;
    for (PlannedFix& fix : plan_.fixes) {
      if (fix.place.document == relative) {
        plan_.not_fixed.push_back(
            {fix.kind, fix.place,
             "the fixes would change how the document reads: fix it by "
             "hand"});
      } else {
        kept.push_back(std::move(fix));
      }
    }
    plan_.fixes = std::move(kept);
  }

  // The document `relative` to the site folder, read and scanned once.
  Document& Open(const std::string& relative) {
    // Joined as it stands, with no "/" put in between, so the report's folder and document names
    // must fit together already.
    const std::string path = site_ + relative;
    // The slot is filled even when reading fails, so an unreadable document is tried once and each
    // of its places is refused from the cached result.
    std::unique_ptr<Document>& slot = documents_[path];
    if (slot) return *slot;
    slot = std::make_unique<Document>();
    Document& document = *slot;
    document.path = path;
    document.text = sources_.fs.ReadFile(path);
    // A document above the scanner's limit is treated like one that cannot be read: its text is
    // dropped and Fix refuses each place in it.
    if (!document.text || document.text->size() > scan::kLargestHtmlDocument) {
      document.text.reset();
      return document;
    }
    document.html = !scan::IsStyleSheetName(NameOf(path));
    const std::string_view text = *document.text;
    if (document.html) {
      scan::ReadHtml(text, document.readout);
    } else {
      scan::ReadStyleSheet(text, document.readout);
    }
    // LinesAndColumns needs these in increasing order, so this relies on the scanner listing
    // references as they come in the text.
    std::vector<std::uint32_t> offsets;
    for (const scan::HtmlReference& r : document.readout.references) {
      offsets.push_back(r.begin);
    }
    document.places = LinesAndColumns(text, offsets);
    // Keeps the final slash: "/srv/site/a/b.html" gives "/srv/site/a/". This is the starting
    // folder unless a base element below says otherwise.
    const std::string folder(path.substr(0, path.rfind('/') + 1));
    document.base = folder;
    if (const auto href = document.readout.base_href) {
      // Without a base folder, relative references in this document are refused with the reason
      // stored here. Those that start with "/" or lie below a site address do not depend on it and
      // can still be fixed.
      if (scan::ClassifyReference(*href) == scan::ReferenceKind::kRemote) {
        document.base.reset();
        document.no_base_reason =
            "the document's base element makes it a remote reference";
      } else if (scan::FileUrlPath(*href)) {
        document.base.reset();
        document.no_base_reason =
            "the document's base element is a file address, never rewritten";
      } else {
        document.base = ReadBaseAddress(*href, folder, site_).folder;
      }
    }
    return document;
  }

  // The reference the site check placed at `place`, as the document reads
  // now; null when the document no longer holds it there.
  static const scan::HtmlReference* Locate(const Document& document,
                                           const site::Place& place) {
    const std::vector<scan::HtmlReference>& references =
        document.readout.references;
    // Line, column and text must all agree. Text that moved, or another reference now standing in
    // the same place, gives null, so a fix is not written over something the check did not see.
    for (std::size_t i = 0; i < references.size(); ++i) {
      if (document.places[i].first == place.line &&
          document.places[i].second == place.column &&
          references[i].Text(*document.text) == place.reference) {
        return &references[i];
      }
    }
    return nullptr;
  }

  Outcome Plan(const site::Finding& finding, Document& document,
               const scan::HtmlReference& reference) {
    // Has to keep step with FixModeOf: a kind called automatic or a suggestion there needs a case
    // here, or its places are refused by the default.
    switch (finding.kind) {
      case FindingKind::kWorksOnlyHere:
        return WorksEverywhere(document, reference);
      case FindingKind::kMissingFile:
        return SoleFileOfItsName(document, reference);
      case FindingKind::kMissingAnchor:
        return AnchorLetterCaseAside(document, reference);
      case FindingKind::kRemoteMoved:
        return FinalAddress(finding, document, reference);
      case FindingKind::kImageWithoutSize:
      case FindingKind::kImageSizeDiffers:
        return PictureSize(document, reference);
      default:
        return Refused("no fix is known for this kind of finding");
    }
  }

  // A local reference of `document` as the fixes take it apart; one below
  // a site address starts from the address's folder.
  struct Local {
    // The reference exactly as the document spells it, character references included. It is what
    // new text is compared with when the edit is narrowed.
    std::string raw;
    std::string clean;  // PresencePath (of the rest below the address)
    bool root = false;
    std::string from;  // the folder it starts from
    bool quoted = false;
    std::optional<WrittenSiteAddress> address;  // its text views `raw`
  };

  std::optional<Local> ReadLocal(const Document& document,
                                 const scan::HtmlReference& reference,
                                 std::string& reason) const {
    Local local;
    local.raw = std::string(reference.Text(*document.text));
    // The kind is told from the decoded text, as a colon written "&#58;" still makes an address in
    // HTML. Style sheets have no character references, so their text is taken as it is.
    const std::string decoded =
        document.html ? scan::DecodeCharacterReferences(local.raw) : local.raw;
    // A reference at offset 0 has no byte before it and counts as unquoted. The writers are told
    // about the quotes along with the new target.
    const char before =
        reference.begin > 0 ? (*document.text)[reference.begin - 1] : '\0';
    local.quoted = before == '"' || before == '\'';
    // An absolute address is local only if it lies below one of the site's own addresses; all
    // others are refused as another site's.
    if (scan::ClassifyReference(decoded) == scan::ReferenceKind::kRemote) {
      const std::optional<scan::SiteAddressMatch> match =
          scan::MatchSiteAddress(local.raw, addresses_);
      if (!match) {
        reason = "it is on another site";
        return std::nullopt;
      }
      // Given the document's text and not local.raw, so that views into it stay valid when `local`
      // is moved to the caller. The Document keeps that text for as long as the planner lives.
      local.address = SplitSiteAddress(reference.Text(*document.text),
                                       document.html, addresses_);
      if (!local.address) {
        reason = "the site address cannot be taken apart as written";
        return std::nullopt;
      }
      // `root` stays false on this path, even if the rest starts with "/", since the folder of the
      // matched address is the start and not the site folder.
      local.clean = scan::PresencePath(match->rest);
      local.from = addresses_[match->address].folder;
      return local;
    }
    if (scan::FileUrlPath(decoded)) {
      reason = "a file address is never rewritten";
      return std::nullopt;
    }
    local.clean = scan::PresencePath(local.raw);
    local.root = local.clean.starts_with('/');
    // Only a relative reference needs the base. One that starts with "/" begins at the site
    // folder, even in a document whose base leads elsewhere.
    if (!local.root && !document.base) {
      reason = document.no_base_reason;
      return std::nullopt;
    }
    local.from = local.root ? site_ : *document.base;
    return local;
  }

  // Where `local` leads on disk, names matched as the check matches them.
  std::string Target(const Local& local) {
    // For a root reference the first "/" is cut, so "/img/a.png" is looked up as "img/a.png" from
    // the site folder and not from the root of the disk. The call also sets what
    // resolver_.LastPathMatched() answers.
    return NormalizePath(resolver_.ResolvePath(
        local.from, local.root ? local.clean.substr(1) : local.clean));
  }

  Outcome Rewrite(const Document& document,
                  const scan::HtmlReference& reference, const Local& local,
                  const std::string& target, bool folder_slash) {
    // Keeps the style of the original: a reference written as a full site address stays one, and a
    // root or relative one is handed on as such through `root`.
    const std::optional<std::string> text =
        local.address
            ? WriteSiteAddress(*local.address, document.html, local.quoted,
                               addresses_[local.address->address], target,
                               folder_slash)
            : WriteReference(local.raw, document.html, local.quoted, site_,
                             local.from, target, local.root, folder_slash);
    if (!text) return Refused("the file's place cannot be written here");
    const std::string& written = *text;
    // The trimmed text is only for showing in the plan; the edit is made from the untrimmed one,
    // so blanks around the reference are not lost.
    return {{NarrowEdit(reference.begin, local.raw, written)},
            std::string(platform::TrimAsciiSpace(written)),
            {}};
  }

  // Works only here: each name as the disk spells it, "/" between them.
  Outcome WorksEverywhere(const Document& document,
                          const scan::HtmlReference& reference) {
    std::string reason;
    const std::optional<Local> local = ReadLocal(document, reference, reason);
    if (!local) return Refused(reason);
    // LastPathMatched speaks of the latest path resolved, so its test must follow this call with
    // no other lookup between them.
    std::string target = Target(*local);
    if (!resolver_.LastPathMatched()) {
      return Refused("the file is no longer found");
    }
    bool folder_slash = local->clean.ends_with('/');
    if (const std::optional<std::string> index =
            resolver_.FolderIndex(target)) {
      // A folder: its own name, or its index page where a server would not
      // answer the folder with it.
      const std::string_view page = NameOf(*index);
      // The page's name must equal one of the usual index names exactly. A folder whose index page
      // is spelled otherwise is linked by that page, and a folder with no index page keeps its own
      // name.
      const bool served =
          index->empty() || std::find(std::begin(scan::kIndexPageNames),
                                      std::end(scan::kIndexPageNames),
                                      page) != std::end(scan::kIndexPageNames);
      // A folder linked by its own name gets a final "/" even if the author left it out. When the
      // link goes to the page instead, a slash would be wrong after a file name.
      folder_slash = served;
      if (!served) target = NormalizePath(*index);
    }
    return Rewrite(document, reference, *local, target, folder_slash);
  }

  // A missing file: the one file of its name elsewhere in the site.
  Outcome SoleFileOfItsName(const Document& document,
                            const scan::HtmlReference& reference) {
    std::string reason;
    const std::optional<Local> local = ReadLocal(document, reference, reason);
    if (!local) return Refused(reason);
    // Only the last name counts: "old/pics/logo.png" looks for "logo.png" anywhere in the site. A
    // reference that ends in "/" leaves an empty name and is refused.
    const std::string_view name = NameOf(local->clean);
    if (name.empty()) return Refused("the reference names no file");
    const std::vector<std::string>& found = FilesNamed(name);
    if (found.empty()) return Refused("no file of that name is in the site");
    // With several candidates nothing is picked. Even a single match is only a suggestion, since
    // an equal name does not prove it is the file that was meant.
    if (found.size() > 1) {
      return Refused(std::to_string(found.size()) +
                     " files of that name are in the site: say which one");
    }
    return Rewrite(document, reference, *local, found.front(), false);
  }

  // Every regular file of the site named `name` (hidden ones aside); the
  // site is walked once.
  const std::vector<std::string>& FilesNamed(std::string_view name) {
    // Built at the first missing file, so plans without that kind do not walk the site. The names
    // are stored as the disk spells them and looked up with letter case counting.
    if (!files_) {
      files_.emplace();
      const std::atomic<bool> cancel{false};
      site::WalkOptions options;
      options.stamps = true;
      const site::SiteTree tree =
          site::WalkSite(site_, sources_.reader, cancel, {}, options);
      for (const site::SiteFolder& folder : tree.folders) {
        for (std::size_t i = 0; i < folder.listing.size(); ++i) {
          const std::string& entry = folder.listing[i];
          // An entry counts as a file when it has a stamp. Where the folder's stamps do not reach
          // that far, the entry is tried as a folder instead, and whatever cannot be read as one
          // is taken for a file.
          const bool file =
              i < folder.stamps.size()
                  ? folder.stamps[i].has_value()
                  : !sources_.reader.ReadFolder(folder.path + entry);
          if (file && !entry.starts_with('.')) {
            (*files_)[entry].push_back(folder.path + entry);
          }
        }
      }
    }
    // Static, because the function returns a reference and an empty result must outlive the call.
    // A found list lives in files_, which is not changed after the walk.
    static const std::vector<std::string> kNone;
    auto it = files_->find(std::string(name));
    return it == files_->end() ? kNone : it->second;
  }

  // A missing anchor: the one anchor of the target that equals it letter
  // case aside.
  Outcome AnchorLetterCaseAside(const Document& document,
                                const scan::HtmlReference& reference) {
    const std::string_view raw = reference.Text(*document.text);
    const std::string part = scan::ReferenceFragment(raw);
    std::vector<std::string> anchors;
    const std::string decoded =
        document.html ? scan::DecodeCharacterReferences(raw) : std::string(raw);
    if (scan::ClassifyReference(decoded) ==
        scan::ReferenceKind::kSameDocument) {
      // A bare "#part" points into the document itself, so its anchors come from the text already
      // held, and no base or target is needed.
      anchors = scan::FindAnchors(*document.text);
    } else {
      std::string reason;
      const std::optional<Local> local = ReadLocal(document, reference, reason);
      if (!local) return Refused(reason);
      std::string target = Target(*local);
      if (const std::optional<std::string> index =
              resolver_.FolderIndex(target)) {
        // A link to a folder shows the folder's index page, so the anchors are looked for there.
        target = *index;
      }
      // Read directly and not through Open, as only the anchors are wanted, not the references and
      // their places.
      const std::optional<std::string> text = sources_.fs.ReadFile(target);
      if (!text) return Refused("the linked document cannot be read");
      anchors = scan::FindAnchors(*text);
    }
    std::vector<std::string> alike;
    for (const std::string& anchor : anchors) {
      // For "#top", a lone anchor "Top" is the answer. If the target has both "Top" and "TOP", the
      // choice would be a guess, and the fix is refused below.
      if (platform::FoldedName(anchor) == platform::FoldedName(part)) {
        alike.push_back(anchor);
      }
    }
    if (alike.empty()) {
      return Refused("no anchor of the linked document is named so");
    }
    if (alike.size() > 1) {
      return Refused("several anchors differ from it in letter case only");
    }
    const std::optional<std::string> text =
        WriteFragment(raw, document.html, alike.front());
    if (!text) return Refused("the anchor cannot be written here");
    return {{NarrowEdit(reference.begin, raw, *text)}, "#" + alike.front(), {}};
  }

  // Moved permanently: the address the redirects end at.
  Outcome FinalAddress(const site::Finding& finding, const Document& document,
                       const scan::HtmlReference& reference) {
    // The verdicts may be absent altogether, when the caller made no remote check. That ends in
    // the same refusal as an address nobody has asked about.
    const platform::RemoteResult* result =
        sources_.verdicts == nullptr ? nullptr
                                     : sources_.verdicts->Find(finding.subject);
    // Only a permanent move counts: with a temporary one, the address in the document is still the
    // one to use.
    if (result == nullptr ||
        result->verdict != platform::RemoteVerdict::MovedPermanently ||
        result->final_url.empty()) {
      return Refused("no remote check has said where it moved");
    }
    const std::string_view raw = reference.Text(*document.text);
    const std::string text =
        WriteAddress(raw, document.html, result->final_url);
    const std::string decoded =
        document.html ? scan::DecodeCharacterReferences(text) : text;
    // Reads the new text back as a browser would and compares it with the wanted address. If
    // something in the reference cannot carry the address unharmed, the keys differ and nothing is
    // written.
    if (platform::RemoteKey(decoded) !=
        platform::RemoteKey(result->final_url)) {
      return Refused("the new address cannot be written here");
    }
    return {{NarrowEdit(reference.begin, raw, text)}, result->final_url, {}};
  }

  // An image's HEIGHT and WIDTH: the picture's size, each value written in
  // its place, a missing one added after the tag's last attribute as the
  // tag writes its own.
  Outcome PictureSize(const Document& document,
                      const scan::HtmlReference& reference) {
    const std::string_view text = *document.text;
    const std::optional<scan::ImageTag> tag =
        scan::ReadImageTag(text, reference);
    if (!tag) return Refused("no image tag holds the reference");
    std::string reason;
    const std::optional<Local> local = ReadLocal(document, reference, reason);
    if (!local) return Refused(reason);
    // The size comes from the picture as it is on disk now, not from the finding, so a picture
    // replaced since the check still gets its right values.
    const std::optional<platform::PictureSize> size =
        sources_.pictures.SizeOf(Target(*local));
    if (!size) return Refused("the picture cannot be measured");
    // How this tag writes its attributes, in letter case and quotes, so that added ones look like
    // their neighbours.
    const scan::AttributeStyle style = scan::TagAttributeStyle(text, *tag);
    Outcome outcome;
    // Collects all missing attributes, so they go in as one insertion with HEIGHT before WIDTH. In
    // a tag written in capitals with double quotes, a picture 40 high and 60 wide adds '
    // HEIGHT="40" WIDTH="60"'.
    std::string added;
    const struct {
      std::string_view name;
      std::string_view capitals;
      int value;
    } attributes[] = {{"height", "HEIGHT", size->height},
                      {"width", "WIDTH", size->width}};
    // Both attributes are handled whichever kind the finding is, so a fix for a missing width also
    // corrects a wrong height. Each is either missing, written with a value, or written as a bare
    // name.
    for (const auto& attribute : attributes) {
      // Named, not a structured binding: the lambda below captures it.
      const std::string_view name = attribute.name;
      const std::string_view capitals = attribute.capitals;
      const std::string number = std::to_string(attribute.value);
      auto written = std::find_if(tag->others.begin(), tag->others.end(),
                                  [&](const scan::HtmlAttribute& a) {
                                    return scan::NameIs(a.name, name);
                                  });
      if (written == tag->others.end()) {
        added += ' ';
        added += style.small_letters ? name : capitals;
        added += '=' + Quoted(number, style.quote);
      } else if (written->has_value) {
        // Replaces the value alone, leaving name and quotes as they are. From "48" to "40" the
        // edit shrinks to "8" becoming "0".
        outcome.edits.push_back(
            NarrowEdit(static_cast<std::uint32_t>(written->value_begin),
                       text.substr(written->value_begin,
                                   written->value_end - written->value_begin),
                       number));
      } else {
        // A bare name keeps its spelling and gets "=" and the number right behind it, so "height"
        // becomes 'height="40"'.
        const auto at =
            static_cast<std::uint32_t>(written->begin + written->name.size());
        outcome.edits.push_back(
            {at, at, "", "=" + Quoted(number, style.quote)});
      }
    }
    if (!added.empty()) {
      // Steps back over blanks so the new text follows the last attribute directly and a blank
      // before ">" stays where it was. It stops at the tag's name, so a tag without attributes is
      // not cut into.
      std::size_t at = tag->attributes_end;
      while (at > tag->name_end && IsBlank(text[at - 1])) --at;
      outcome.edits.push_back({static_cast<std::uint32_t>(at),
                               static_cast<std::uint32_t>(at), "", added});
    }
    // A value that is right already leaves an edit with both texts empty. Dropping these lets Fix
    // see when there is nothing to write.
    outcome.edits.erase(
        std::remove_if(
            outcome.edits.begin(), outcome.edits.end(),
            [](const ReferenceEdit& e) { return e.old_text == e.new_text; }),
        outcome.edits.end());
    // Names both numbers even if only one was changed, so the plan shows the full size.
    outcome.writes = "HEIGHT=" + std::to_string(size->height) +
                     " WIDTH=" + std::to_string(size->width);
    return outcome;
  }

  // A quote of '\0' stands for a tag that writes values bare, which HTML allows for the plain
  // digits given here.
  static std::string Quoted(const std::string& value, char quote) {
    if (quote == '\0') return value;
    return quote + value + quote;
  }

  const std::string site_;
  // Held by reference, so the caller's sources must outlive the planner.
  FixSources& sources_;
  scan::ReferenceResolver resolver_;
  std::vector<scan::SiteAddress> addresses_;  // folders ending in "/"
  FixPlan plan_;
  std::map<std::string, std::unique_ptr<Document>> documents_;
  // Unset until FilesNamed first runs. An empty map then means the walk found no files, and the
  // site is not walked again.
  std::optional<std::map<std::string, std::vector<std::string>>> files_;
};

}  // namespace

// The one place that says how each kind is treated; the planner, AutomaticFixKinds and the command
// line all ask it. A kind not listed here falls to kNone and is refused.
FixMode FixModeOf(site::FindingKind kind) {
  switch (kind) {
    case FindingKind::kWorksOnlyHere:
    case FindingKind::kMissingAnchor:
    case FindingKind::kRemoteMoved:
    case FindingKind::kImageWithoutSize:
    case FindingKind::kImageSizeDiffers:
      return FixMode::kAutomatic;
    case FindingKind::kMissingFile:
      return FixMode::kSuggestion;
    case FindingKind::kImageWithoutAlt:
      return FixMode::kByHand;
    default:
      return FixMode::kNone;
  }
}

// Follows the order of kAllFindingKinds. Suggestions are left out, because this list stands for
// what may be fixed without asking.
std::vector<site::FindingKind> AutomaticFixKinds() {
  std::vector<site::FindingKind> kinds;
  for (const FindingKind kind : site::kAllFindingKinds) {
    if (FixModeOf(kind) == FixMode::kAutomatic) kinds.push_back(kind);
  }
  return kinds;
}

// `place` is an index into the finding's places, and without it all of them are fixed. An index
// past the end matches none and gives an empty plan.
FixPlan PlanFix(const site::SiteReport& report, const site::Finding& finding,
                FixSources& sources, std::optional<std::size_t> place) {
  Planner planner(report, sources);
  for (std::size_t i = 0; i < finding.places.size(); ++i) {
    if (!place || *place == i) planner.Fix(finding, finding.places[i]);
  }
  return planner.Finish();
}

// Takes only the kind from `finding` and plans for every finding of that kind in the report, not
// for this one alone.
FixPlan PlanFixesLike(const site::SiteReport& report,
                      const site::Finding& finding, FixSources& sources) {
  return PlanFixes(report, {finding.kind}, sources);
}

FixPlan PlanFixes(const site::SiteReport& report,
                  const std::vector<site::FindingKind>& kinds,
                  FixSources& sources) {
  // One planner serves all kinds, so a document with several findings is read once and overlaps
  // between fixes of different kinds are noticed.
  Planner planner(report, sources);
  // Goes through the report's findings and not through `kinds`, so the report's order decides
  // which of two overlapping fixes wins, and a kind listed twice does no harm.
  for (const site::Finding& finding : report.findings) {
    if (std::find(kinds.begin(), kinds.end(), finding.kind) == kinds.end()) {
      continue;
    }
    for (const site::Place& place : finding.places) {
      planner.Fix(finding, place);
    }
  }
  return planner.Finish();
}

}  // namespace skeinly::fix
