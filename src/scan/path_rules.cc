#include "scan/path_rules.h"

namespace skeinly::scan {

std::string DocumentFolder(std::string_view folder_path) {
  std::string folder(folder_path);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string DocumentPath(std::string_view folder_path,
                         std::string_view file_name) {
  std::string path = DocumentFolder(folder_path);
  path += file_name;
  return path;
}

std::string BackslashesToSlashes(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool MatchesFileList(std::string_view, const std::vector<std::string>&) {
  return false;
}
std::optional<std::string> FileUrlPath(std::string_view) { return {}; }
ReferenceKind ClassifyReference(std::string_view) {
  return ReferenceKind::kFile;
}
bool IsLocalReference(std::string_view) { return true; }
std::string PresencePath(std::string_view reference) {
  return std::string(reference);
}
std::optional<std::string> ResolveReference(std::string_view folder_path,
                                            std::string_view reference,
                                            platform::FileSystem&) {
  return DocumentPath(folder_path, reference);
}
bool FileIsPresent(const std::string& path, platform::FileSystem& fs) {
  auto length = fs.FileLength(path);
  return length && *length > 0;
}

}  // namespace skeinly::scan
