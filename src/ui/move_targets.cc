/*
 * Works out where a rename or move leads and which site it belongs to. It is all path text, except
 * that the search for a site's configuration goes through the file system. The functions that can
 * refuse return an empty path and put a sentence for the user in `why`, which they leave untouched
 * on success.
 */
#include "ui/move_targets.h"

#include <optional>

#include "scan/path_rules.h"
#include "site/site_config.h"

namespace skeinly::ui {
namespace {

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// The folder itself does not count as below itself.
bool Below(const std::string& path, const std::string& folder) {
  const std::string prefix = scan::DocumentFolder(folder);
  return path.size() > prefix.size() && path.starts_with(prefix);
}

}  // namespace

std::string SiteFolderForMove(const std::string& item,
                              const std::vector<std::string>& candidates,
                              platform::FileSystem& fs) {
  // A configuration found from the item's parent folder outranks every candidate.
  if (const std::optional<std::string> config =
          site::FindSiteConfig(ParentOf(item), fs)) {
    return scan::DocumentFolder(ParentOf(*config));
  }
  // The first match wins, not the deepest: "/srv" listed before "/srv/www" is chosen for
  // "/srv/www/a.html".
  for (const std::string& candidate : candidates) {
    const std::string folder = scan::NormalizePath(candidate);
    if (!candidate.empty() && folder != "/" && Below(item, folder)) {
      return scan::DocumentFolder(folder);
    }
  }
  return scan::DocumentFolder(ParentOf(item));
}

std::string RenameTarget(const std::string& item, const std::string& name,
                         std::string& why) {
  if (name.empty() || name == "." || name == "..") {
    why = "Type the new name.";
  } else if (name.find('/') != std::string::npos) {
    why =
        "A name holds no \"/\": use Move to\u2026 to move it to another "
        "folder.";
  } else if (name == item.substr(item.rfind('/') + 1)) {
    // The comparison is exact, so changing only the case of a letter counts as a new name.
    why = "That is its name already.";
  } else {
    return scan::DocumentPath(ParentOf(item), name);
  }
  return {};
}

std::string MoveTarget(const std::string& site, const std::string& typed,
                       std::string& why) {
  if (typed.empty()) {
    why = "Type where it goes.";
    return {};
  }
  const std::string path =
      typed.starts_with('/') ? typed : scan::DocumentFolder(site) + typed;
  // With site "/s/", typing "a/../b/" gives "/s/b" and then "/s/b/", as the final slash is put
  // back after normalizing.
  return scan::NormalizePath(path) + (typed.ends_with('/') ? "/" : "");
}

// An item outside the site keeps its absolute path, which MoveTarget reads as absolute again.
std::string PathInSite(const std::string& site, const std::string& item) {
  const std::string prefix = scan::DocumentFolder(site);
  return item.starts_with(prefix) ? item.substr(prefix.size()) : item;
}

}  // namespace skeinly::ui
