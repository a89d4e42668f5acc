#ifndef SKEINLY_UI_SITE_PROGRESS_VIEW_H_
#define SKEINLY_UI_SITE_PROGRESS_VIEW_H_

#include <QString>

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

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_SITE_PROGRESS_VIEW_H_
