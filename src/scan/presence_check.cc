/*
 * Judges references one by one, giving each a status, the path looked at and a note. JudgeEntries
 * walks a list and JudgeInto sends each text to LinkInto or ImageInto, which settle the remote,
 * same-document and remote-base cases. The rest goes through LocalOnceInto, which looks for a
 * remembered answer, to LocalInto, which tries the file list, the path as written and then the
 * resolver. JudgeResolved turns the resolver's last result into a verdict. Site root, site
 * addresses and base are state these steps read, so they are set before judging.
 */
#include "scan/presence_check.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

PresenceCheck::PresenceCheck(std::string_view folder_path,
                             const std::vector<std::string>& file_entries,
                             std::string_view document_path,
                             platform::FileSystem& fs)
    : fs_(fs),
      own_resolver_(std::make_unique<ReferenceResolver>(fs)),
      resolver_(*own_resolver_),
      own_folder_(DocumentFolder(folder_path)),
      folder_(own_folder_),
      document_path_(document_path) {
  ListFileEntries(file_entries);
}

PresenceCheck::PresenceCheck(std::string_view folder_path,
                             const std::vector<std::string>& file_entries,
                             std::string_view document_path,
                             platform::FileSystem& fs,
                             ReferenceResolver& resolver)
    : PresenceCheck(folder_path, &file_entries, document_path, fs, resolver) {
  // Lists the names at once, so `file_entries` is not needed after construction.
  MakeFileList();
}

// Keeps only the pointer: the vector must live until MakeFileList has read it, which happens at
// the first link that is a bare name. A null pointer means an empty file list.
PresenceCheck::PresenceCheck(std::string_view folder_path,
                             const std::vector<std::string>* file_entries,
                             std::string_view document_path,
                             platform::FileSystem& fs,
                             ReferenceResolver& resolver)
    : fs_(fs),
      resolver_(resolver),
      own_folder_(DocumentFolder(folder_path)),
      folder_(own_folder_),
      unlisted_(file_entries),
      document_path_(document_path) {}

void PresenceCheck::MakeFileList() {
  if (unlisted_ == nullptr) return;
  ListFileEntries(*unlisted_);
  unlisted_ = nullptr;
}

void PresenceCheck::ListFileEntries(
    const std::vector<std::string>& file_entries) {
  file_list_.reserve(file_entries.size());
  for (const std::string& name : file_entries) {
    file_list_.try_emplace(platform::FoldedName(name), name);
  }
  // Each name under itself too, so that a name the list holds exactly wins
  // over another-case one (a Linux folder can hold Page.htm and page.htm).
  for (const std::string& name : file_entries) {
    // For Page.htm and page.htm the first loop stores page.htm -> Page.htm, and this line then
    // replaces that value with page.htm.
    file_list_.insert_or_assign(name, name);
    longest_listed_ = std::max(longest_listed_, name.size());
  }
}

namespace {

// `path` must not be a view of `out.resolved_path`, which is emptied before `path` is copied.
void Give(PresenceCheck::Verdict& out, LinkStatus status, std::string_view path,
          StatusNote note = StatusNote::kNone) {
  out.status = status;
  ClearWithRoom(out.resolved_path, path.size());
  out.resolved_path.append(path);
  out.note = note;
}

// `out`'s path made `folder` followed by `tail`.
void JoinInto(PresenceCheck::Verdict& out, std::string_view folder,
              std::string_view tail) {
  ClearWithRoom(out.resolved_path, folder.size() + tail.size());
  out.resolved_path.append(folder).append(tail);
}

}  // namespace

PresenceCheck::Verdict PresenceCheck::Link(std::string_view reference) {
  Verdict verdict;
  LinkInto(reference, verdict);
  return verdict;
}

PresenceCheck::Verdict PresenceCheck::Image(std::string_view reference) {
  Verdict verdict;
  ImageInto(reference, verdict);
  return verdict;
}

void PresenceCheck::LinkInto(std::string_view reference, Verdict& out) {
  switch (ClassifyReference(reference)) {
    case ReferenceKind::kRemote:
      // AtSiteAddress writes `out` only when it returns true; otherwise the reference really is
      // remote and gets its verdict here.
      if (!AtSiteAddress(reference, /*is_link=*/true, out)) {
        Give(out, LinkStatus::NoURL, {});
      }
      return;
    case ReferenceKind::kSameDocument:
      Give(out, LinkStatus::Found, document_path_);
      return;
    case ReferenceKind::kFile:
      break;
  }
  if (platform::TrimAsciiSpace(reference).empty()) {
    Give(out, LinkStatus::Found, document_path_, StatusNote::kEmptyReference);
    return;
  }
  // A file URL is absolute, so a remote base does not change what it names.
  if (remote_base_ && !FileUrlPath(reference)) {
    Give(out, LinkStatus::NoURL, {}, StatusNote::kRemoteBase);
    return;
  }
  LocalOnceInto(reference, /*is_link=*/true, out);
}

// Unlike a link, a remote image is NotFound, since images are expected on the site. An empty image
// reference has no answer of its own here and goes on as a path.
void PresenceCheck::ImageInto(std::string_view reference, Verdict& out) {
  switch (ClassifyReference(reference)) {
    case ReferenceKind::kRemote:
      if (!AtSiteAddress(reference, /*is_link=*/false, out)) {
        Give(out, LinkStatus::NotFound, {}, StatusNote::kImageNotLocal);
      }
      return;
    case ReferenceKind::kSameDocument:
      Give(out, LinkStatus::Found, document_path_);
      return;
    case ReferenceKind::kFile:
      break;
  }
  if (remote_base_ && !FileUrlPath(reference)) {
    Give(out, LinkStatus::NotFound, {}, StatusNote::kRemoteBase);
    return;
  }
  LocalOnceInto(reference, /*is_link=*/false, out);
}

// SetBase and AsWritten append to the root directly, so it must end in "/". Verdicts already
// remembered are not dropped, so set it before judging.
void PresenceCheck::SetSiteRoot(std::string root) {
  site_root_ = std::move(root);
}

void PresenceCheck::SetSiteAddresses(std::vector<SiteAddress> addresses) {
  site_addresses_ = std::move(addresses);
}

namespace {

// Gives the room of a scratch text back on leaving, when it grew past what
// a path can need.
class LetGoOfLongText {
 public:
  explicit LetGoOfLongText(std::string& text) : text_(text) {}
  ~LetGoOfLongText() {
    // clear() would keep the capacity; swapping with a new string releases it.
    if (text_.capacity() > PresenceCheck::kLongestRemembered) {
      std::string().swap(text_);
    }
  }
  LetGoOfLongText(const LetGoOfLongText&) = delete;
  LetGoOfLongText& operator=(const LetGoOfLongText&) = delete;

 private:
  std::string& text_;
};

}  // namespace

bool PresenceCheck::AtSiteAddress(std::string_view reference, bool is_link,
                                  Verdict& out) {
  // Declared before `clean`, so it is destroyed after that view, which may lie in `presence_`.
  const LetGoOfLongText let_go(presence_);
  std::optional<SiteAddressMatch> match =
      MatchSiteAddress(reference, site_addresses_);
  if (!match) return false;
  const std::string_view clean = PresencePathIn(match->rest, presence_);
  resolver_.ResolvePathInto(site_addresses_[match->address].folder, clean,
                            out.resolved_path);
  // An empty rest is the folder of the address itself, so a link to it may still be answered by an
  // index page.
  JudgeResolved(is_link, /*names_something=*/true, out);
  return true;
}

// The folder and the remembered verdicts stay, so the new document must lie in the same folder.
// The old base is dropped: call SetBase after this, not before.
void PresenceCheck::SetDocument(std::string_view document_path) {
  document_path_.assign(document_path);
  SetBase(std::nullopt);
}

// Starts from the document's own folder each time, so nullopt undoes an earlier base. Site
// addresses and site root are read here and must already be set.
void PresenceCheck::SetBase(std::optional<std::string_view> base_href) {
  folder_ = own_folder_;
  has_base_ = false;
  remote_base_ = false;
  if (!base_href) return;
  has_base_ = true;
  std::optional<SiteAddressMatch> at_site;
  if (ClassifyReference(*base_href) == ReferenceKind::kRemote) {
    // A base at one of the site's addresses is that folder of the site.
    at_site = MatchSiteAddress(*base_href, site_addresses_);
    if (!at_site) {
      remote_base_ = true;
      return;
    }
  }
  // The folder of the base: a base names a folder with its final "/", a
  // file without.
  std::string path;
  if (at_site) {
    path =
        site_addresses_[at_site->address].folder + PresencePath(at_site->rest);
  } else if (std::optional<std::string> file_path = FileUrlPath(*base_href)) {
    path = *file_path;
  } else {
    path = PresencePath(*base_href);
    path =
        path.starts_with('/')
            ? (site_root_.empty() ? own_folder_ : site_root_) + path.substr(1)
            : own_folder_ + path;
  }
  // With own folder "/srv/site/", base "docs/page.htm" gives "/srv/site/docs/". Without any "/",
  // npos + 1 is 0 and the empty result falls back to the own folder.
  folder_ = path.substr(0, path.rfind('/') + 1);
  if (folder_.empty()) folder_ = own_folder_;
}

// The path after a leading "../", for use as a key: "../img/a.gif#x" gives "img/a.gif". Texts that
// need decoding or trimming are refused, since their raw form is not the path they name.
std::optional<std::string_view> ClimbingRest(std::string_view reference) {
  if (!reference.starts_with("../") ||
      reference.size() > PresenceCheck::kLongestRemembered ||
      platform::IsAsciiSpace(reference.back())) {
    return std::nullopt;
  }
  // One pass: the references of a site are short and nearly all plain.
  std::size_t path_end = reference.size();
  for (std::size_t i = 3; i < reference.size(); ++i) {
    switch (reference[i]) {
      case '%':
      case '&':
      case '\\':
        return std::nullopt;
      case '#':
      case '?':
        // Only the first "#" or "?" ends the path; the loop still runs on, as a later "%", "&" or
        // "\" refuses the text.
        if (path_end == reference.size()) path_end = i;
        break;
      default:
        break;
    }
  }
  return reference.substr(3, path_end - 3);
}

// On false, a set `rest` means the shared store was asked and had no answer, which tells
// LocalOnceInto to add one.
bool PresenceCheck::SharedClimb(std::string_view reference, bool is_link,
                                std::optional<std::string_view>& rest,
                                Verdict& out) const {
  rest.reset();
  // Only `climb_links_` is tested for null, so both stores must be set together.
  if (climb_links_ == nullptr || has_base_ || climbs_off_) return false;
  rest = ClimbingRest(reference);
  if (!rest) return false;
  const ClimbVerdict* known =
      (is_link ? climb_links_ : climb_images_)->Find(parent_, *rest);
  if (known == nullptr) return false;
  out.status = known->status;
  out.note = known->note;
  // The store holds just the part after the folder, so documents in different folders can share a
  // verdict, each with its own folder in front.
  JoinInto(out, own_folder_, known->tail);
  return true;
}

void PresenceCheck::JudgeInto(std::string_view reference, bool is_link,
                              Verdict& out, bool shared) {
  // The room of a path no file can have is not kept for the next one.
  if (out.resolved_path.capacity() > kLongestRemembered) {
    std::string().swap(out.resolved_path);
  }
  if (!shared) {
    // Keeps LocalOnceInto from reading or filling the shared stores during this one call.
    climbs_off_ = true;
    is_link ? LinkInto(reference, out) : ImageInto(reference, out);
    climbs_off_ = false;
    return;
  }
  std::optional<std::string_view> rest;
  // Can come before classification: a text starting "../" is never remote, empty or same-document,
  // and SharedClimb declines under a base.
  if (SharedClimb(reference, is_link, rest, out)) return;
  is_link ? LinkInto(reference, out) : ImageInto(reference, out);
}

void PresenceCheck::LocalOnceInto(std::string_view reference, bool is_link,
                                  Verdict& out) {
  std::optional<std::string_view> rest;
  if (SharedClimb(reference, is_link, rest, out)) return;
  if (rest) {
    LocalInto(reference, is_link, out);
    const std::string_view path = out.resolved_path;
    // A path outside the own folder, such as one with another spelling of it, has no tail to
    // store, so it is judged again next time.
    if (path.starts_with(own_folder_)) {
      (is_link ? climb_links_ : climb_images_)
          ->Add(parent_, *rest,
                ClimbVerdict{out.status, out.note,
                             std::string(path.substr(own_folder_.size()))});
    }
    return;
  }
  // Under a base the folder is the document's own choice: judged each time.
  if (!remember_ || has_base_ || reference.size() > kLongestRemembered) {
    LocalInto(reference, is_link, out);
    return;
  }
  // Links and images are kept apart because the same text can get different verdicts: a folder
  // with an index page is Found as a link but NotFound as an image.
  TextIndex<Verdict>& known = is_link ? link_verdicts_ : image_verdicts_;
  const std::ptrdiff_t at = known.Find(reference);
  if (at >= 0) {
    const Verdict& verdict = known.At(static_cast<std::size_t>(at));
    Give(out, verdict.status, verdict.resolved_path, verdict.note);
    return;
  }
  LocalInto(reference, is_link, out);
  known.Add(reference, out);
}

void PresenceCheck::LocalInto(std::string_view reference, bool is_link,
                              Verdict& out) {
  const LetGoOfLongText let_go(presence_);
  std::string& path = out.resolved_path;
  bool names_something = true;
  if (std::optional<std::string> file_path = FileUrlPath(reference)) {
    // Resolved from "/", so neither the document's folder nor the site root plays a part.
    resolver_.ResolvePathInto("/", *file_path, path);
  } else {
    // A view of the reference itself unless it needs decoding.
    const std::string_view clean = PresencePathIn(reference, presence_);
    names_something = !clean.empty();
    const bool bare_name = is_link && !has_base_ && !clean.empty() &&
                           clean.find('/') == std::string_view::npos;
    if (bare_name) MakeFileList();
    // A name longer than every listed one cannot match, which spares the lookups.
    if (bare_name && clean.size() <= longest_listed_) {
      auto listed = file_list_.find(clean);
      if (listed == file_list_.end()) {
        folded_.assign(clean);
        for (char& c : folded_) c = platform::FoldAscii(c);
        listed = file_list_.find(folded_);
      }
      if (listed != file_list_.end()) {
        // Found on the list's word, without a disk query. The path takes the listed spelling: a
        // link INDEX.HTM with index.htm listed ends in index.htm.
        out.status = LinkStatus::Found;
        JoinInto(out, folder_, listed->second);
        out.note = StatusNote::kNone;
        return;
      }
    }
    // With site root "/srv/www/", "/img/a.gif" becomes base "/srv/www/" and relative "img/a.gif".
    const bool from_root = clean.starts_with('/') && !site_root_.empty();
    const std::string_view base = from_root ? site_root_ : folder_;
    const std::string_view relative = from_root ? clean.substr(1) : clean;
    if (AsWritten(base, relative, path)) {
      out.status = LinkStatus::Found;
      out.note = StatusNote::kNone;
      return;
    }
    resolver_.ResolvePathInto(base, relative, path);
  }
  JudgeResolved(is_link, names_something, out);
}

bool PresenceCheck::AsWritten(std::string_view base, std::string_view relative,
                              std::string& path) {
  if (!as_written_ || has_base_ || relative.empty() || base.empty() ||
      base.size() + relative.size() > kLongestFilePath) {
    return false;
  }
  // Every name written out: the resolver's result is then `base` and the
  // text, and matching the names exactly is its first choice.
  std::size_t pos = 0;
  // `<=` lets a final "/" yield one last empty name, so "img/" is refused here and left to the
  // resolver. ".." passes as a name.
  while (pos <= relative.size()) {
    std::size_t slash = relative.find('/', pos);
    if (slash == std::string_view::npos) slash = relative.size();
    const std::string_view name = relative.substr(pos, slash - pos);
    if (name.empty() || name == ".") return false;
    pos = slash + 1;
  }
  // The room the resolver takes for the path when the file is not there.
  ClearWithRoom(path, base.size() + relative.size() + 2);
  path.append(base).append(relative);
  return FileIsPresent(path, fs_);
}

// Reads what the resolver noted about its last path, so it must directly follow the
// ResolvePathInto that filled `out.resolved_path`.
void PresenceCheck::JudgeResolved(bool is_link, bool names_something,
                                  Verdict& out) {
  std::string& path = out.resolved_path;
  out.note = StatusNote::kNone;
  // A name its folder's listing lacks needs no length query.
  if (!resolver_.LastPathMissing() && FileIsPresent(path, fs_)) {
    out.status = LinkStatus::Found;
    return;
  }
  out.status = LinkStatus::NotFound;
  // Only a name that matched an entry can be a folder, so a missing file
  // costs no further query.
  if (is_link && names_something && resolver_.LastPathMatched()) {
    // No value leaves a plain NotFound; an empty string means a folder without an index page,
    // whose own path is kept; any other value is the index page and replaces the path.
    if (std::optional<std::string> index = resolver_.FolderIndex(path)) {
      if (index->empty()) {
        out.note = StatusNote::kFolderWithoutIndexPage;
        return;
      }
      out.status = LinkStatus::Found;
      out.note = StatusNote::kFolderIndexPage;
      path = std::move(*index);
    }
  }
}

void JudgeEntries(PresenceCheck& check, PictureList& list, bool images) {
  // Each entry's path takes the room of the one before: a list whose
  // entries kept their room (PictureList::Clear) allocates none.
  PresenceCheck::Verdict verdict;
  for (int row = 0; row < list.ListCount(); ++row) {
    check.JudgeInto(list.List(row), !images, verdict);
    list.SetStatus(row, verdict.status);
    // After the swap `verdict` holds the row's old string, whose buffer serves the next row.
    list.SwapResolvedPath(row, verdict.resolved_path);
    list.SetNote(row, verdict.note);
  }
}

}  // namespace skeinly::scan
