#ifndef SKEINLY_SITE_SITE_REMOTE_H_
#define SKEINLY_SITE_SITE_REMOTE_H_

#include <string>
#include <vector>

#include "scan/remote_verdicts.h"
#include "site/site_findings.h"

namespace skeinly::site {

// The addresses the http and https references `report` lists as not
// checked ask (scan::RemoteAddressOf), each once, in report order: what a
// remote check of the site asks. Two spellings of one address ("&amp;" and
// "&") stay two findings, each under its own text, and share one address.
std::vector<std::string> RemoteAddresses(const SiteReport& report);

// Gives each not-checked remote finding whose address has a verdict in
// `verdicts` the kind its verdict says, with every place kept: Broken becomes
// "broken remote link" with the status or error in words as advice;
// MovedPermanently becomes "moved permanently" with the address to link to
// instead; a Reachable one is no longer listed. Findings stay by kind, then
// by subject.
void ApplyRemoteVerdicts(SiteReport& report,
                         const scan::RemoteVerdicts& verdicts);

// The findings that make a run that asked for remote checks end with
// status 1: broken remote links.
bool AnyRemoteBroken(const SiteReport& report);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_REMOTE_H_
