#ifndef SKEINLY_SITE_CHECK_RULES_H_
#define SKEINLY_SITE_CHECK_RULES_H_

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "scan/site_address.h"
#include "site/site_check.h"
#include "site/site_walk.h"

namespace skeinly::site {

// What a check's options decide of each file and reference, made once per
// check. Safe to use from several threads at once.
class CheckRules {
 public:
  // `root`: the checked folder, absolute and normalized, ending in "/".
  // A regular expression of `options.exclude_urls` that does not compile
  // leaves nothing out (the configuration's reader refuses it first).
  CheckRules(const SiteCheckOptions& options, const std::string& root);

  const SiteSelection& selection() const { return selection_; }
  const std::vector<scan::SiteAddress>& site_addresses() const {
    return site_addresses_;
  }
  // True when the reference, as the document writes it, is not checked.
  bool ExcludedReference(std::string_view reference) const;
  // True for the document at `relative` (to the checked folder), which is
  // never an orphan.
  bool IsEntryPage(std::string_view relative) const;

 private:
  SiteSelection selection_;
  std::vector<std::regex> exclude_urls_;
  std::vector<scan::SiteAddress> site_addresses_;
  std::vector<std::string> entry_pages_;
  std::string prefix_;  // the checked folder relative to the config folder
};

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_CHECK_RULES_H_
