#ifndef SKEINLY_UI_SITE_PROGRESS_VIEW_H_
#define SKEINLY_UI_SITE_PROGRESS_VIEW_H_

#include <string>
#include <vector>

#include <QString>

#include "platform/remote_check.h"
#include "site/site_check.h"

namespace skeinly::ui {

// What the Site check window shows for one point of a check: the bar's
// text, range and value, and the status line.
struct SiteProgressView {
  QString format;   // the bar's text ("%v of %m documents")
  int maximum = 0;  // 0: the bar shows it is busy (the total is not known)
  int value = 0;
  QString status;
};

SiteProgressView ViewOfSiteProgress(const site::SiteProgress& progress);

// What the remote phase of a check did: `total` distinct addresses, `done`
// of them decided. `offline` when no address could even be looked up or
// connected to: the findings then say nothing about the links.
struct RemoteTally {
  bool asked = false;  // the check had a remote phase
  int done = 0;
  int total = 0;
  bool offline = false;
};

// True when the addresses asked name more than one host and every one
// failed before any server answered, because no name resolved and no
// connection could be made: the machine is offline, and the verdicts say
// nothing about the links. One host that is not found is that host's fault.
// `results` holds one result per element of `addresses`.
bool LooksOffline(const std::vector<std::string>& addresses,
                  const std::vector<platform::RemoteResult>& results);

// What the window shows once a check has ended: the bar says the last phase
// that ran (documents, or remote links when they were asked) and the status
// line says how it ended ("36 documents in 4 folders; 49 remote links
// asked; 3 broken.", "Cancelled after 7 of 49 remote links: ...").
SiteProgressView ViewOfSiteEnd(const site::SiteReport& report,
                               const RemoteTally& remote);

// The counts line under the findings table: each kind with what its number
// counts ("Missing file: 10 targets, 11 places"), then, while a filter
// hides rows, "showing 2 of 45 places".
QString FindingCountsText(const site::SiteReport& report, int shown, int total);

// "1 document", "2 documents".
QString Counted(std::size_t count, const char* one, const char* many);

// A bar's text counting up to `maximum` things: "%v of %m documents", or
// "%v of %m document" when there is one.
QString OfFormat(int maximum, const char* one, const char* many);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_SITE_PROGRESS_VIEW_H_
