#include "app/user_manual.h"

#include <algorithm>

namespace skeinly::app {
namespace {

constexpr std::string_view kManual = "/doc/skeinly/manual.html";

// `path` without its last name; empty when there is no folder above it.
std::string_view Parent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return {};
  return path.substr(0, slash);
}

}  // namespace

std::vector<std::string> ManualCandidates(
    std::string_view executable, const std::vector<std::string>& data_dirs) {
  std::vector<std::string> candidates;
  // /usr/bin/skeinly: /usr, whose share/ holds the data installed with it.
  if (const std::string_view prefix = Parent(Parent(executable));
      !prefix.empty()) {
    candidates.push_back(std::string(prefix) + "/share" + std::string(kManual));
  }
  for (const std::string& folder : data_dirs) {
    const std::string path =
        (folder == "/" ? std::string() : folder) + std::string(kManual);
    if (std::find(candidates.begin(), candidates.end(), path) ==
        candidates.end()) {
      candidates.push_back(path);
    }
  }
  return candidates;
}

std::string FindManual(const std::vector<std::string>& candidates,
                       platform::FileSystem& fs) {
  for (const std::string& path : candidates) {
    if (fs.FileLength(path).has_value()) return path;
  }
  return {};
}

}  // namespace skeinly::app
