#include "scan/presence_check.h"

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
    : fs_(fs),
      resolver_(resolver),
      own_folder_(DocumentFolder(folder_path)),
      folder_(own_folder_),
      document_path_(document_path) {
  ListFileEntries(file_entries);
}

void PresenceCheck::ListFileEntries(
    const std::vector<std::string>& file_entries) {
  file_list_.reserve(file_entries.size());
  for (const std::string& name : file_entries) {
    file_list_.try_emplace(platform::FoldedName(name), name);
  }
  // Each name under itself too, so that a name the list holds exactly wins
  // over another-case one (a Linux folder can hold Page.htm and page.htm).
  for (const std::string& name : file_entries) file_list_[name] = name;
}

PresenceCheck::Verdict PresenceCheck::Link(std::string_view reference) {
  switch (ClassifyReference(reference)) {
    case ReferenceKind::kRemote:
      return AtSiteAddress(reference, /*is_link=*/true).value_or(Verdict{});
    case ReferenceKind::kSameDocument:
      return {LinkStatus::Found, document_path_};
    case ReferenceKind::kFile:
      break;
  }
  if (platform::TrimAsciiSpace(reference).empty()) {
    return {LinkStatus::Found, document_path_, StatusNote::kEmptyReference};
  }
  if (remote_base_ && !FileUrlPath(reference)) {
    return {LinkStatus::NoURL, {}, StatusNote::kRemoteBase};
  }
  return LocalOnce(reference, /*is_link=*/true);
}

PresenceCheck::Verdict PresenceCheck::Image(std::string_view reference) {
  switch (ClassifyReference(reference)) {
    case ReferenceKind::kRemote:
      return AtSiteAddress(reference, /*is_link=*/false)
          .value_or(
              Verdict{LinkStatus::NotFound, {}, StatusNote::kImageNotLocal});
    case ReferenceKind::kSameDocument:
      return {LinkStatus::Found, document_path_};
    case ReferenceKind::kFile:
      break;
  }
  if (remote_base_ && !FileUrlPath(reference)) {
    return {LinkStatus::NotFound, {}, StatusNote::kRemoteBase};
  }
  return LocalOnce(reference, /*is_link=*/false);
}

void PresenceCheck::SetSiteRoot(std::string root) {
  site_root_ = std::move(root);
}

void PresenceCheck::SetSiteAddresses(std::vector<SiteAddress> addresses) {
  site_addresses_ = std::move(addresses);
}

std::optional<PresenceCheck::Verdict> PresenceCheck::AtSiteAddress(
    std::string_view reference, bool is_link) {
  std::optional<SiteAddressMatch> match =
      MatchSiteAddress(reference, site_addresses_);
  if (!match) return std::nullopt;
  const std::string clean = PresencePath(match->rest);
  return Judge(
      resolver_.ResolvePath(site_addresses_[match->address].folder, clean),
      is_link, /*names_something=*/true);
}

void PresenceCheck::SetDocument(std::string_view document_path) {
  document_path_.assign(document_path);
  SetBase(std::nullopt);
}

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
  folder_ = path.substr(0, path.rfind('/') + 1);
  if (folder_.empty()) folder_ = own_folder_;
}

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
        if (path_end == reference.size()) path_end = i;
        break;
      default:
        break;
    }
  }
  return reference.substr(3, path_end - 3);
}

const PresenceCheck::ClimbVerdict* PresenceCheck::SharedClimb(
    std::string_view reference, bool is_link,
    std::optional<std::string_view>& rest) const {
  rest.reset();
  if (climb_links_ == nullptr || has_base_ || climbs_off_) return nullptr;
  rest = ClimbingRest(reference);
  if (!rest) return nullptr;
  return (is_link ? climb_links_ : climb_images_)->Find(parent_, *rest);
}

void PresenceCheck::JudgeInto(std::string_view reference, bool is_link,
                              Verdict& out, bool shared) {
  if (!shared) {
    climbs_off_ = true;
    out = is_link ? Link(reference) : Image(reference);
    climbs_off_ = false;
    return;
  }
  std::optional<std::string_view> rest;
  if (const ClimbVerdict* known = SharedClimb(reference, is_link, rest)) {
    out.status = known->status;
    out.note = known->note;
    out.resolved_path.assign(own_folder_).append(known->tail);
    return;
  }
  out = is_link ? Link(reference) : Image(reference);
}

PresenceCheck::Verdict PresenceCheck::LocalOnce(std::string_view reference,
                                                bool is_link) {
  std::optional<std::string_view> rest;
  if (const ClimbVerdict* known = SharedClimb(reference, is_link, rest)) {
    Verdict verdict{known->status, {}, known->note};
    verdict.resolved_path.reserve(own_folder_.size() + known->tail.size());
    verdict.resolved_path.append(own_folder_).append(known->tail);
    return verdict;
  }
  if (rest) {
    Verdict verdict = Local(reference, is_link);
    if (verdict.resolved_path.starts_with(own_folder_)) {
      (is_link ? climb_links_ : climb_images_)
          ->Add(parent_, *rest,
                ClimbVerdict{verdict.status, verdict.note,
                             verdict.resolved_path.substr(own_folder_.size())});
    }
    return verdict;
  }
  // Under a base the folder is the document's own choice: judged each time.
  if (!remember_ || has_base_ || reference.size() > kLongestRemembered) {
    return Local(reference, is_link);
  }
  TextIndex<Verdict>& known = is_link ? link_verdicts_ : image_verdicts_;
  const std::ptrdiff_t at = known.Find(reference);
  if (at >= 0) return known.At(static_cast<std::size_t>(at));
  return known.At(known.Add(reference, Local(reference, is_link)));
}

// A local reference that names a file (not only a fragment or a query).
PresenceCheck::Verdict PresenceCheck::Local(std::string_view reference,
                                            bool is_link) {
  std::string path;
  bool names_something = true;
  if (std::optional<std::string> file_path = FileUrlPath(reference)) {
    path = resolver_.ResolvePath("/", *file_path);
  } else {
    std::string clean = PresencePath(reference);
    names_something = !clean.empty();
    if (is_link && !has_base_ && !clean.empty() &&
        clean.find('/') == std::string::npos) {
      auto listed = file_list_.find(clean);
      if (listed == file_list_.end())
        listed = file_list_.find(platform::FoldedName(clean));
      if (listed != file_list_.end()) {
        return {LinkStatus::Found, folder_ + listed->second};
      }
    }
    const bool from_root = clean.starts_with('/') && !site_root_.empty();
    const std::string_view base = from_root ? site_root_ : folder_;
    const std::string_view relative =
        from_root ? std::string_view(clean).substr(1) : std::string_view(clean);
    if (std::optional<std::string> found = AsWritten(base, relative)) {
      return {LinkStatus::Found, std::move(*found)};
    }
    path = resolver_.ResolvePath(base, relative);
  }
  return Judge(std::move(path), is_link, names_something);
}

std::optional<std::string> PresenceCheck::AsWritten(std::string_view base,
                                                    std::string_view relative) {
  if (!as_written_ || has_base_ || relative.empty() || base.empty()) {
    return std::nullopt;
  }
  // Every name written out: the resolver's result is then `base` and the
  // text, and matching the names exactly is its first choice.
  std::size_t pos = 0;
  while (pos <= relative.size()) {
    std::size_t slash = relative.find('/', pos);
    if (slash == std::string_view::npos) slash = relative.size();
    const std::string_view name = relative.substr(pos, slash - pos);
    if (name.empty() || name == ".") return std::nullopt;
    pos = slash + 1;
  }
  std::string path;
  path.reserve(base.size() + relative.size());
  path.append(base);
  path.append(relative);
  if (!FileIsPresent(path, fs_)) return std::nullopt;
  return path;
}

PresenceCheck::Verdict PresenceCheck::Judge(std::string path, bool is_link,
                                            bool names_something) {
  // A name its folder's listing lacks needs no length query.
  if (!resolver_.LastPathMissing() && FileIsPresent(path, fs_)) {
    return {LinkStatus::Found, std::move(path)};
  }
  // Only a name that matched an entry can be a folder, so a missing file
  // costs no further query.
  if (is_link && names_something && resolver_.LastPathMatched()) {
    if (std::optional<std::string> index = resolver_.FolderIndex(path)) {
      if (index->empty()) {
        return {LinkStatus::NotFound, std::move(path),
                StatusNote::kFolderWithoutIndexPage};
      }
      return {LinkStatus::Found, std::move(*index),
              StatusNote::kFolderIndexPage};
    }
  }
  return {LinkStatus::NotFound, std::move(path)};
}

void JudgeEntries(PresenceCheck& check, PictureList& list, bool images) {
  // Each entry's path takes the room of the one before: a list whose
  // entries kept their room (PictureList::Clear) allocates none.
  PresenceCheck::Verdict verdict;
  for (int row = 0; row < list.ListCount(); ++row) {
    check.JudgeInto(list.List(row), !images, verdict);
    list.SetStatus(row, verdict.status);
    list.SwapResolvedPath(row, verdict.resolved_path);
    list.SetNote(row, verdict.note);
  }
}

}  // namespace skeinly::scan
