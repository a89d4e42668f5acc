#ifndef SKEINLY_SITE_EXIT_POLICY_H_
#define SKEINLY_SITE_EXIT_POLICY_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/document_scan.h"
#include "scan/remote_verdicts.h"
#include "site/site_findings.h"

namespace skeinly::site {

// Which finding kinds make a check fail: the command's exit status 1 when a
// finding of one of them is reported. The default fails on what breaks for
// a visitor (missing files and anchors, folders without an index page,
// empty targets, broken remote links, references that work only on this
// disk) and on documents or folders that could not be read, since the check
// cannot vouch for them; the warnings (leaves the site, images without ALT
// or size, orphans, remote links moved or not checked) fail only when named.
class FailOn {
 public:
  // Fails on nothing.
  FailOn() = default;

  static FailOn Default();
  static FailOn All();

  bool Fails(FindingKind kind) const {
    return kinds_[static_cast<std::size_t>(kind)];
  }
  void Add(FindingKind kind) { kinds_[static_cast<std::size_t>(kind)] = true; }
  void Add(const FailOn& other);

  friend bool operator==(const FailOn&, const FailOn&) = default;

 private:
  std::array<bool, kFindingKindCount> kinds_{};
};

// A --fail-on value read: the kinds, or the reason it cannot be read.
struct FailOnParse {
  std::optional<FailOn> fail_on;
  std::string error;  // one line, empty when fail_on is set
};

// Reads KINDS: comma-separated FindingKindName names (blanks around each
// ignored), where `default` stands for FailOn::Default(), `all` for every
// kind, and `none`, alone, for no kind. An empty item, an unknown name or
// `none` beside another item is an error naming it.
FailOnParse ParseFailOn(std::string_view text);

// The kind FindingKindName gives `name`, or nullopt.
std::optional<FindingKind> FindingKindFromName(std::string_view name);

// True when `report` holds a finding of a kind `fail_on` fails on.
bool Fails(const SiteReport& report, const FailOn& fail_on);

// The kinds the check of one document can tell, each present once, in
// kAllFindingKinds order: a local reference not found is a missing file (a
// folder without an index page when it names one); a remote reference is
// broken or moved permanently by its verdict in `remote`, and not checked
// when it has none (or `remote` is null).
std::vector<FindingKind> DocumentFindingKinds(
    const scan::ScanResult& result, const scan::RemoteVerdicts* remote);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_EXIT_POLICY_H_
