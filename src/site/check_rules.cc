/*
 * Turns a check's options into the tests applied to its documents and references. The constructor
 * does the costly work: it resolves the configuration's folder, derives the prefix that glob
 * patterns with a slash are matched against, and compiles the URL expressions. The const queries
 * then read those members without changing them.
 */
#include "site/check_rules.h"

#include "platform/folder_reader.h"
#include "scan/file_pattern.h"
#include "scan/path_rules.h"

namespace skeinly::site {

namespace {

// The folder the configuration speaks of, absolute and normalized, ending
// in "/"; the checked folder when none is named.
std::string ConfigFolder(const SiteCheckOptions& options,
                         const std::string& root) {
  if (options.config_folder.empty()) return root;
  std::string folder = options.config_folder;
  if (!folder.starts_with('/'))
    folder = platform::CurrentFolder() + "/" + folder;
  folder = scan::NormalizePath(folder);
  return folder == "/" ? folder : folder + "/";
}

}  // namespace

CheckRules::CheckRules(const SiteCheckOptions& options,
                       const std::string& root) {
  const std::string config = ConfigFolder(options, root);
  // Config "/w/" and root "/w/docs/" give "docs/"; equal folders, or a root outside the config
  // folder, leave it empty. Set before selection_, which is built from it.
  if (root.starts_with(config)) prefix_ = root.substr(config.size());
  selection_ = SiteSelection(options.documents, options.exclude, prefix_);
  for (const std::string& pattern : options.exclude_urls) {
    try {
      exclude_urls_.emplace_back(pattern,
                                 std::regex::ECMAScript | std::regex::optimize);
    } catch (const std::regex_error&) {
    }
  }
  for (const std::string& url : options.site_urls) {
    site_addresses_.push_back({url, config});
  }
  entry_pages_ = options.entry_pages;
}

bool CheckRules::ExcludedReference(std::string_view reference) const {
  // Searched, not matched whole: an expression without anchors hits anywhere in the reference.
  for (const std::regex& pattern : exclude_urls_) {
    if (std::regex_search(reference.begin(), reference.end(), pattern)) {
      return true;
    }
  }
  return false;
}

bool CheckRules::IsEntryPage(std::string_view relative) const {
  const bool top = relative.find('/') == std::string_view::npos;
  std::string path;
  for (const std::string& pattern : entry_pages_) {
    if (pattern.find('/') == std::string::npos) {
      if (top && scan::MatchesFilePattern(relative, pattern)) return true;
      continue;
    }
    // Built at the first pattern with a slash and reused after that.
    if (path.empty()) path = prefix_ + std::string(relative);
    if (MatchesSiteGlob(path, /*folder=*/false, pattern)) return true;
  }
  return false;
}

}  // namespace skeinly::site
