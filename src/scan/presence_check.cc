#include "scan/presence_check.h"

#include "scan/ascii.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

PresenceCheck::PresenceCheck(std::string_view folder_path,
                             const std::vector<std::string>& file_entries,
                             std::string_view document_path,
                             platform::FileSystem& fs)
    : fs_(fs),
      resolver_(fs),
      folder_(DocumentFolder(folder_path)),
      document_path_(document_path) {
  file_list_.reserve(file_entries.size());
  for (const std::string& name : file_entries) {
    file_list_.try_emplace(FoldedName(name), name);
  }
  // Each name under itself too, so that a name the list holds exactly wins
  // over another-case one (a Linux folder can hold Page.htm and page.htm).
  for (const std::string& name : file_entries) file_list_[name] = name;
}

PresenceCheck::Verdict PresenceCheck::Link(std::string_view reference) {
  if (ClassifyReference(reference) == ReferenceKind::kRemote) return {};
  return Local(reference, /*use_file_list=*/true);
}

PresenceCheck::Verdict PresenceCheck::Image(std::string_view reference) {
  if (ClassifyReference(reference) == ReferenceKind::kRemote) {
    return {LinkStatus::NotFound, {}};
  }
  return Local(reference, /*use_file_list=*/false);
}

PresenceCheck::Verdict PresenceCheck::Local(std::string_view reference,
                                            bool use_file_list) {
  if (ClassifyReference(reference) == ReferenceKind::kSameDocument) {
    return {LinkStatus::Found, document_path_};
  }
  std::string path;
  if (std::optional<std::string> file_path = FileUrlPath(reference)) {
    path = resolver_.ResolvePath("/", *file_path);
  } else {
    std::string clean = PresencePath(reference);
    if (use_file_list && !clean.empty() &&
        clean.find('/') == std::string::npos) {
      auto listed = file_list_.find(clean);
      if (listed == file_list_.end())
        listed = file_list_.find(FoldedName(clean));
      if (listed != file_list_.end()) {
        return {LinkStatus::Found, folder_ + listed->second};
      }
    }
    path = resolver_.ResolvePath(folder_, clean);
  }
  LinkStatus status =
      FileIsPresent(path, fs_) ? LinkStatus::Found : LinkStatus::NotFound;
  return {status, std::move(path)};
}

}  // namespace skeinly::scan
