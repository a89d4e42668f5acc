#include "ui/site_progress_view.h"

#include <algorithm>

#include "ui/text_from_bytes.h"

namespace skeinly::ui {

SiteProgressView ViewOfSiteProgress(const site::SiteProgress& progress) {
  SiteProgressView view;
  const int total = static_cast<int>(progress.documents_total);
  const int done = static_cast<int>(progress.documents_done);
  switch (progress.step) {
    case site::SiteStep::kFolders:
      view.status = QStringLiteral("Reading ") + TextFromBytes(progress.folder);
      return view;
    case site::SiteStep::kDocuments:
      if (total == 0) {
        // A site without documents: nothing to count, and nothing busy.
        view.format = QStringLiteral("No documents");
        view.maximum = 1;
        view.value = 1;
        view.status = QStringLiteral("No documents to check");
        return view;
      }
      view.format = QStringLiteral("%v of %m documents");
      view.maximum = total;
      view.value = std::min(done, total);
      view.status =
          QStringLiteral("%1 of %2 documents checked").arg(done).arg(total);
      return view;
    case site::SiteStep::kAnchors:
    case site::SiteStep::kOrphans:
      // Every document is read; the bar stays full while the findings that
      // need all of them are made.
      view.format = QStringLiteral("%v of %m documents");
      view.maximum = std::max(1, total);
      view.value = view.maximum;
      view.status =
          progress.step == site::SiteStep::kAnchors
              ? QStringLiteral("Checking the anchors links lead to")
              : QStringLiteral("Looking for files no document links to");
      return view;
  }
  return view;
}

}  // namespace skeinly::ui
