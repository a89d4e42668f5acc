/*
 * Carries a site check's remote references to a remote checker and its answers back into the
 * report. RemoteAddresses gathers the distinct addresses to ask; once they have verdicts,
 * ApplyRemoteVerdicts rewrites, drops or keeps each unchecked finding. AnyRemoteBroken is
 * meaningful only after that second step, which is what creates the broken kind.
 */
#include "site/site_remote.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/remote_check.h"

namespace skeinly::site {

std::vector<std::string> RemoteAddresses(const SiteReport& report) {
  std::vector<std::string> addresses;
  std::unordered_set<std::string> seen;
  for (const Finding& finding : report.findings) {
    if (finding.kind != FindingKind::kRemoteNotChecked) continue;
    std::optional<std::string> address = scan::RemoteAddressOf(finding.subject);
    // The set only filters repeats; the vector keeps the order of first appearance. A subject that
    // yields no address is passed over.
    if (address && seen.insert(*address).second) {
      addresses.push_back(std::move(*address));
    }
  }
  return addresses;
}

void ApplyRemoteVerdicts(SiteReport& report,
                         const scan::RemoteVerdicts& verdicts) {
  std::vector<Finding> findings;
  findings.reserve(report.findings.size());
  for (Finding& finding : report.findings) {
    const platform::RemoteResult* result =
        finding.kind == FindingKind::kRemoteNotChecked
            ? verdicts.Find(finding.subject)
            : nullptr;
    if (result != nullptr) {
      // Skipping the push below is what removes a reachable link from the report.
      if (result->verdict == platform::RemoteVerdict::Reachable) continue;
      if (result->verdict == platform::RemoteVerdict::Broken) {
        finding.kind = FindingKind::kRemoteBroken;
        finding.advice = result->words;
      } else if (result->verdict == platform::RemoteVerdict::MovedPermanently) {
        finding.kind = FindingKind::kRemoteMoved;
        finding.advice = "link to " + result->final_url + " instead";
      }
    }
    // Findings of other kinds, and remote ones without a verdict, pass through unchanged.
    findings.push_back(std::move(finding));
  }
  // The new kinds break the report's order, so it is sorted again by kind, then by subject in byte
  // order.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.kind != b.kind) return a.kind < b.kind;
                     return a.subject < b.subject;
                   });
  report.findings = std::move(findings);
}

bool AnyRemoteBroken(const SiteReport& report) {
  return report.Count(FindingKind::kRemoteBroken) > 0;
}

}  // namespace skeinly::site
