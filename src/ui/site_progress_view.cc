/*
 * Turns the figures of a site check into the texts and bar settings that show it, one view while
 * the check runs and another once it has ended. Each function works from its arguments alone and
 * keeps nothing between calls. The offline test pairs addresses with their results and gives a yes
 * or no of the kind the ending view reads from its tally. Shared helpers choose singular or plural
 * wording for the bar and the status line.
 */
#include "ui/site_progress_view.h"

#include <algorithm>
#include <set>

#include <QStringList>

#include "platform/ascii.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

SiteProgressView ViewOfSiteProgress(const site::SiteProgress& progress) {
  SiteProgressView view;
  const int total = static_cast<int>(progress.documents_total);
  const int done = static_cast<int>(progress.documents_done);
  switch (progress.step) {
    // The maximum stays 0 here, which keeps the bar busy while folders are still being read.
    case site::SiteStep::kFolders:
      view.status = QStringLiteral("Reading ") + TextFromBytes(progress.folder);
      return view;
    case site::SiteStep::kDocuments:
      if (total == 0) {
        // A site without documents: nothing to count, and nothing busy.
        view.format = QStringLiteral("No documents");
        // A maximum of 0 would make the bar look busy, so 1 of 1 draws it full instead.
        view.maximum = 1;
        view.value = 1;
        view.status = QStringLiteral("No documents to check");
        return view;
      }
      view.format = OfFormat(total, "document", "documents");
      view.maximum = total;
      // Keeps the value inside the bar's range should the count of finished documents pass the
      // total.
      view.value = std::min(done, total);
      view.status =
          QStringLiteral("%1 of %2 documents checked").arg(done).arg(total);
      return view;
    case site::SiteStep::kAnchors:
    case site::SiteStep::kOrphans:
      // Every document is read; the bar stays full while the findings that
      // need all of them are made.
      view.maximum = std::max(1, total);
      view.format = OfFormat(view.maximum, "document", "documents");
      view.value = view.maximum;
      view.status =
          progress.step == site::SiteStep::kAnchors
              ? QStringLiteral("Checking the anchors links lead to")
              : QStringLiteral("Looking for files no document links to");
      return view;
  }
  // Reached only when the step is none of the cases above; the view then has empty texts and a
  // busy bar.
  return view;
}

QString Counted(std::size_t count, const char* one, const char* many) {
  // Zero takes the plural: "0 documents".
  return QStringLiteral("%1 %2").arg(count).arg(
      QString::fromLatin1(count == 1 ? one : many));
}

bool LooksOffline(const std::vector<std::string>& addresses,
                  const std::vector<platform::RemoteResult>& results) {
  std::set<std::string> hosts;
  // Stops at the shorter list, so both indexes stay valid if the lengths differ.
  for (std::size_t i = 0; i < results.size() && i < addresses.size(); ++i) {
    const platform::RemoteResult& result = results[i];
    // An address that was not checked neither proves nor disproves a connection, and its host is
    // not counted.
    if (result.verdict == platform::RemoteVerdict::NotChecked) continue;
    // One result of another sort settles the answer as false. The words are compared exactly, so
    // rewording these messages where results are made would stop offline from being recognised.
    if (result.verdict != platform::RemoteVerdict::Broken ||
        result.http_status != 0 ||
        (result.words != "host not found" &&
         result.words != "could not connect")) {
      return false;
    }
    const std::string key = platform::RemoteKey(addresses[i]);
    const std::size_t start = key.find("://");
    // With "://" at 4 the host starts at 7; a slash at 11 then gives a length of 4. With no slash
    // or question mark the length runs past the end, and substr stops there.
    const std::size_t from = start == std::string::npos ? 0 : start + 3;
    hosts.insert(platform::FoldedName(
        key.substr(from, key.find_first_of("/?", from) - from)));
  }
  // The set folds repeats: two failures on one host count once and give false, while failures on
  // two hosts give true.
  return hosts.size() > 1;
}

QString OfFormat(int maximum, const char* one, const char* many) {
  // The bar itself replaces %v and %m with its value and maximum, so they must stay unfilled here.
  return QStringLiteral("%v of %m ") +
         QString::fromLatin1(maximum == 1 ? one : many);
}

SiteProgressView ViewOfSiteEnd(const site::SiteReport& report,
                               const RemoteTally& remote) {
  SiteProgressView view;
  const int documents = static_cast<int>(report.documents);
  view.maximum = std::max(1, documents);
  view.format = OfFormat(view.maximum, "document", "documents");
  // After a cancelled check the bar stops at the documents actually read.
  view.value = static_cast<int>(report.complete ? report.documents
                                                : report.documents_read);
  if (!report.readable) {
    view.status = QStringLiteral("The folder cannot be read.");
    return view;
  }
  // Cancelling counts as remote only if addresses were left undecided; otherwise the general
  // message is used.
  const bool remote_cancelled =
      remote.asked && !report.complete && remote.done < remote.total;
  // From here the remote figures replace the document figures in the bar.
  if (remote.asked) {
    view.maximum = std::max(1, remote.total);
    view.format = OfFormat(view.maximum, "remote link", "remote links");
    view.value = remote.total == 0 ? 1 : remote.done;
  }
  if (!report.complete) {
    view.status = remote_cancelled
                      ? QStringLiteral(
                            "Cancelled after %1 of %2: the findings are "
                            "partial.")
                            .arg(remote.done)
                            .arg(Counted(static_cast<std::size_t>(remote.total),
                                         "remote link", "remote links"))
                      : QStringLiteral("Cancelled: the findings are partial.");
    return view;
  }
  view.status = QStringLiteral("%1 in %2; read %3.")
                    .arg(Counted(report.documents, "document", "documents"))
                    .arg(Counted(report.folders, "folder", "folders"))
                    .arg(report.documents_read);
  if (remote.asked) {
    // Takes off the full stop so that more clauses can follow; both branches below end with a new
    // one. Example: "read 36." becomes "read 36; 49 remote links asked; 3 broken."
    view.status.chop(1);
    if (remote.offline) {
      view.status += QStringLiteral("; offline: no remote link was checked.");
    } else {
      view.status += QStringLiteral("; %1 asked; %2 broken")
                         .arg(Counted(static_cast<std::size_t>(remote.total),
                                      "remote link", "remote links"))
                         .arg(report.Count(site::FindingKind::kRemoteBroken));
      const std::size_t moved = report.Count(site::FindingKind::kRemoteMoved);
      if (moved > 0) {
        view.status += QStringLiteral(", %1 moved permanently").arg(moved);
      }
      view.status += QLatin1Char('.');
    }
  }
  return view;
}

QString FindingCountsText(const site::SiteReport& report, int shown,
                          int total) {
  QStringList counts;
  for (site::FindingKind kind : site::kAllFindingKinds) {
    const site::KindCount count = site::CountOf(report, kind);
    if (count.targets == 0) continue;
    // Passing both strings in one call fills them in a single pass, so a percent sign in the title
    // is not taken for a placeholder.
    counts << QStringLiteral("%1: %2").arg(
        QString::fromLatin1(site::FindingKindTitle(kind)),
        QString::fromStdString(site::KindCountWords(count)));
  }
  QString text = counts.isEmpty() ? QStringLiteral("Nothing to report.")
                                  : counts.join(QStringLiteral("; "));
  if (shown < total) {
    text += QStringLiteral(" (showing %1 of %2)")
                .arg(shown)
                .arg(Counted(static_cast<std::size_t>(total), "row", "rows"));
  }
  return text;
}

}  // namespace skeinly::ui
