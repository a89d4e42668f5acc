/*
 * Checks a document's http and https references over the network and shows the progress in a
 * dialog. Check collects the references without a verdict, answers what it can from the cache file
 * and gives the rest to the runner, whose callbacks store each verdict and finally write the
 * cache. The verdicts outlast a run, while run_urls_ and run_results_ describe the latest run
 * alone. After verdicts are added or dropped here, changed_ is called so that its owner can react.
 */
#include "ui/remote_checks.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>

#include "platform/qt/qt_owned_dialog.h"
#include "platform/remote_cache.h"
#include "settings/app_settings_remote.h"
#include "ui/remote_check_runner.h"
#include "ui/site_check_window.h"
#include "ui/site_progress_view.h"

namespace skeinly::ui {

// Decides which of the two menu actions can run and what their tips say. The first reason that
// applies wins, so an unavailable checker hides the other two. With a checker, no run going and
// all remote references checked, the first action is disabled and says so, while the repeat is
// enabled with an empty tip.
RemoteActionsState RemoteActions(bool available, bool running, bool any_remote,
                                 bool unchecked) {
  QString why;
  if (!available) {
    why = QStringLiteral("Remote checks are not available");
  } else if (running) {
    why = QStringLiteral("A check of remote links is running");
  } else if (!any_remote) {
    why = QStringLiteral("The document has no http or https reference");
  }
  const bool can_run = available && !running;
  RemoteActionsState state;
  state.check_enabled = can_run && unchecked;
  state.check_tip =
      !why.isEmpty()
          ? why
          : (unchecked ? QStringLiteral("Asks each http and https reference "
                                        "of this document over the network")
                       : QStringLiteral("Every remote reference is checked"));
  state.again_enabled = can_run && any_remote;
  state.again_tip = why;
  return state;
}

RemoteChecks::RemoteChecks(platform::RemoteChecker* checker,
                           platform::ProfileStore& store,
                           std::function<void()> changed, QWidget* window,
                           std::string cache_path)
    : checker_(checker),
      store_(store),
      changed_(std::move(changed)),
      cache_path_(std::move(cache_path)) {
  // Without a checker runner_ stays null, which the other methods test before they use it.
  if (checker_ == nullptr) return;
  progress_ = new QProgressDialog(window);
  progress_->setObjectName(QStringLiteral("RemoteCheckProgress"));
  progress_->setWindowTitle(QStringLiteral("Checking remote links"));
  progress_->setAccessibleName(QStringLiteral("Checking remote links"));
  progress_->setWindowModality(Qt::NonModal);
  // With these on, the dialog would reset and close itself on reaching its maximum, ahead of the
  // finished callback, which does that work.
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setMinimumDuration(300);
  progress_->setCancelButtonText(QStringLiteral("Cancel"));
  if (auto* bar = progress_->findChild<QProgressBar*>()) {
    bar->setAccessibleName(QStringLiteral("Remote links checked"));
  }
  // Wide enough for the window manager to show the whole title.
  progress_->setMinimumWidth(platform::TitleRoom(*progress_));
  progress_->cancel();  // hidden until a check starts
  connect(progress_, &QProgressDialog::canceled, this, &RemoteChecks::Cancel);

  RemoteCheckRunner::Callbacks callbacks;
  // Both callbacks run on the thread that owns the runner, so they can touch widgets and members
  // without a lock.
  callbacks.checked = [this](const std::string& url,
                             const platform::RemoteResult& result,
                             const platform::RemoteProgress& done) {
    verdicts_.Store(url, result);
    // The two lists grow together, because KeepDecided pairs them by index.
    run_urls_.push_back(url);
    run_results_.push_back(result);
    changed_();
    QString label = QStringLiteral("Checking remote links: %1 of %2")
                        .arg(done.done)
                        .arg(done.total);
    for (const platform::RemoteHostProgress& host : done.hosts) {
      // Hosts that are done are left out, so the label lists only those still waiting for answers.
      if (host.done == host.total) continue;
      label += QStringLiteral("\n%1: %2 of %3")
                   .arg(QString::fromStdString(host.host))
                   .arg(host.done)
                   .arg(host.total);
    }
    progress_->setMaximum(done.total);
    progress_->setValue(done.done);
    progress_->setLabelText(label);
  };
  callbacks.finished = [this](bool cancelled) {
    // With auto-close off, reset alone leaves the dialog open, so it is hidden as well.
    progress_->reset();
    progress_->hide();
    // Also after a cancel: what was decided stands. Offline, nothing
    // definite was learned and nothing is kept.
    KeepDecided();
    if (cancelled || !LooksOffline(run_urls_, run_results_)) return;
    // Offline, every host would read "host not found": the links stay as
    // they were, and the window says why once.
    verdicts_.Forget(run_urls_);
    changed_();
    progress_->setLabelText(
        QStringLiteral("Offline: no remote link was checked."));
    progress_->setCancelButtonText(QStringLiteral("Close"));
    progress_->show();
  };
  runner_ =
      std::make_unique<RemoteCheckRunner>(*checker_, std::move(callbacks));
}

RemoteChecks::~RemoteChecks() = default;

// Starts a run over the references without a verdict, or over all remote ones when `again` is set.
// A call during a run does nothing.
void RemoteChecks::Check(const std::vector<const scan::PictureList*>& lists,
                         bool again) {
  if (runner_ == nullptr || runner_->Running()) return;
  if (again) {
    // Forget this document's verdicts only: the rest of the session's stay.
    verdicts_.Forget(scan::RemoteReferenceKeys(lists));
    changed_();
  }
  // Must come after the Forget above, so that a repeat finds the forgotten references unchecked.
  std::vector<std::string> urls = verdicts_.Unchecked(lists);
  // A repeat passes over the cache, or the verdicts just forgotten could come straight back from
  // the file.
  if (!again) urls = TakeCached(std::move(urls));
  if (urls.empty()) return;
  run_urls_.clear();
  run_results_.clear();
  progress_->reset();
  // An offline end renames this button to "Close", so each run sets it back.
  progress_->setCancelButtonText(QStringLiteral("Cancel"));
  progress_->setMaximum(static_cast<int>(urls.size()));
  progress_->setValue(0);
  progress_->setLabelText(
      QStringLiteral("Checking remote links: 0 of %1").arg(urls.size()));
  // The limits are loaded at each start, so a changed setting applies from the next run. The list
  // is moved away here, so its size has to be read before.
  runner_->Start(std::move(urls), skeinly::settings::LoadRemoteLimits(store_));
}

// Stores the verdicts the cache file holds and returns the other references in their order. If 7
// of 10 are kept, 3 come back, and the progress dialog then counts to 3.
std::vector<std::string> RemoteChecks::TakeCached(
    std::vector<std::string> urls) {
  if (cache_path_.empty() || urls.empty()) return urls;
  platform::RemoteCache cache(cache_path_, kCacheAge,
                              std::chrono::system_clock::now());
  cache.Load();
  std::vector<std::string> unknown;
  bool taken = false;
  for (std::string& url : urls) {
    // The key must be made as in KeepDecided, or kept results would not be found again.
    if (const platform::RemoteResult* kept =
            cache.Find(platform::RemoteKey(url))) {
      verdicts_.Store(url, *kept);
      taken = true;
    } else {
      unknown.push_back(std::move(url));
    }
  }
  // Called once after the loop, not for each reference taken.
  if (taken) changed_();
  return unknown;
}

void RemoteChecks::KeepDecided() {
  // With no cache path, or a run that brought no verdict, the file is left alone.
  if (cache_path_.empty() || run_urls_.empty()) return;
  platform::RemoteCache cache(cache_path_, kCacheAge,
                              std::chrono::system_clock::now());
  for (std::size_t i = 0; i < run_urls_.size(); ++i) {
    cache.Put(platform::RemoteKey(run_urls_[i]), run_results_[i]);
  }
  // A cache that cannot be written costs the next run its questions only.
  (void)cache.Save();
}

// Only asks for the stop; the dialog is closed and the results are kept when the finished callback
// follows.
void RemoteChecks::Cancel() {
  if (runner_ != nullptr) runner_->Cancel();
}

bool RemoteChecks::Running() const {
  return runner_ != nullptr && runner_->Running();
}

void RemoteChecks::AddActions(
    QMenu& menu, const std::vector<const scan::PictureList*>& lists) {
  const RemoteActionsState state = RemoteActions(
      runner_ != nullptr, Running(), !scan::RemoteReferenceKeys(lists).empty(),
      !verdicts_.Unchecked(lists).empty());
  menu.addSeparator();
  QAction* first = menu.addAction(QStringLiteral("Check remote links"));
  first->setObjectName(QStringLiteral("CheckRemoteLinks"));
  first->setEnabled(state.check_enabled);
  first->setToolTip(state.check_tip);
  // The lambda copies the vector but not the lists it points to, so these must still exist when
  // the action is triggered.
  connect(first, &QAction::triggered, this,
          [this, lists] { Check(lists, false); });
  QAction* again = menu.addAction(QStringLiteral("Check remote links again"));
  again->setObjectName(QStringLiteral("CheckRemoteLinksAgain"));
  again->setEnabled(state.again_enabled);
  if (!state.again_tip.isEmpty()) again->setToolTip(state.again_tip);
  connect(again, &QAction::triggered, this,
          [this, lists] { Check(lists, true); });
}

// Lets the site check window work on the same verdicts as the document's own checks. It receives
// pointers to the verdicts and the store, so both must outlive its use of them.
void RemoteChecks::Offer(SiteCheckWindow& window) {
  if (checker_ == nullptr) return;
  platform::ProfileStore* store = &store_;
  window.SetRemoteChecker(
      checker_, [store] { return skeinly::settings::LoadRemoteLimits(*store); },
      &verdicts_, changed_);
}

}  // namespace skeinly::ui
