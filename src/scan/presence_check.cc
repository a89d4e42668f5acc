/*
 * Judges references by kind first and by disk second. Link and Image settle remote and
 * same-document references themselves and send the rest to Local. There a link may be answered
 * from the file list; otherwise the resolver finds the on-disk spelling, the file's length is
 * checked, and a link may still be answered by a folder's index page. The resolver keeps its
 * listings between calls, so later references can reuse them.
 */
#include "scan/presence_check.h"

#include "platform/ascii.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

// resolver_ is bound to the object own_resolver_ holds, which works because own_resolver_ is
// declared, and so initialized, before it.
PresenceCheck::PresenceCheck(std::string_view folder_path,
                             const std::vector<std::string>& file_entries,
                             std::string_view document_path,
                             platform::FileSystem& fs)
    : fs_(fs),
      own_resolver_(std::make_unique<ReferenceResolver>(fs)),
      resolver_(*own_resolver_),
      folder_(DocumentFolder(folder_path)),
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
      folder_(DocumentFolder(folder_path)),
      document_path_(document_path) {
  ListFileEntries(file_entries);
}

void PresenceCheck::ListFileEntries(
    const std::vector<std::string>& file_entries) {
  file_list_.reserve(file_entries.size());
  for (const std::string& name : file_entries) {
    // try_emplace keeps the earlier name when two fold alike, while the assignment in the loop
    // below overwrites.
    file_list_.try_emplace(platform::FoldedName(name), name);
  }
  // Each name under itself too, so that a name the list holds exactly wins
  // over another-case one (a Linux folder can hold Page.htm and page.htm).
  for (const std::string& name : file_entries) file_list_[name] = name;
}

PresenceCheck::Verdict PresenceCheck::Link(std::string_view reference) {
  switch (ClassifyReference(reference)) {
    case ReferenceKind::kRemote:
      // The default Verdict is NoURL with no path and no note.
      return {};
    case ReferenceKind::kSameDocument:
      return {LinkStatus::Found, document_path_};
    case ReferenceKind::kFile:
      break;
  }
  return Local(reference, /*is_link=*/true);
}

PresenceCheck::Verdict PresenceCheck::Image(std::string_view reference) {
  switch (ClassifyReference(reference)) {
    case ReferenceKind::kRemote:
      return {LinkStatus::NotFound, {}, StatusNote::kImageNotLocal};
    case ReferenceKind::kSameDocument:
      return {LinkStatus::Found, document_path_};
    case ReferenceKind::kFile:
      break;
  }
  return Local(reference, /*is_link=*/false);
}

void PresenceCheck::SetDocument(std::string_view document_path) {
  document_path_.assign(document_path);
}

// A local reference that names a file (not only a fragment or a query).
PresenceCheck::Verdict PresenceCheck::Local(std::string_view reference,
                                            bool is_link) {
  std::string path;
  bool names_something = true;
  // A file URL carries an absolute path, so it is resolved from "/" and not from the document's
  // folder.
  if (std::optional<std::string> file_path = FileUrlPath(reference)) {
    path = resolver_.ResolvePath("/", *file_path);
  } else {
    std::string clean = PresencePath(reference);
    // An empty path resolves to the folder itself and counts as matched, so without this flag an
    // empty link would be answered by the folder's index page.
    names_something = !clean.empty();
    if (is_link && !clean.empty() && clean.find('/') == std::string::npos) {
      auto listed = file_list_.find(clean);
      if (listed == file_list_.end())
        listed = file_list_.find(platform::FoldedName(clean));
      if (listed != file_list_.end()) {
        // The path takes the list's spelling, not the reference's, as file names on Linux are
        // case-sensitive.
        return {LinkStatus::Found, folder_ + listed->second};
      }
    }
    path = resolver_.ResolvePath(folder_, clean);
  }
  if (FileIsPresent(path, fs_)) return {LinkStatus::Found, std::move(path)};
  // Only a name that matched an entry can be a folder, so a missing file
  // costs no further query.
  if (is_link && names_something && resolver_.LastPathMatched()) {
    // Three outcomes: nullopt when the folder cannot be listed, which ends as a plain NotFound; an
    // empty string when it has no index page; otherwise the page's path.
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

}  // namespace skeinly::scan
