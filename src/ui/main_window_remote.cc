// Remote links checked on request: the link list's menu starts a check of
// the shown document's http and https references; the verdicts are kept for
// the session and shown by both lists.
#include <QAction>
#include <QMenu>
#include <QProgressDialog>

#include "settings/app_settings_remote.h"
#include "ui/main_window.h"
#include "ui/picture_list_model.h"
#include "ui/remote_check_runner.h"
#include "ui/site_check_window.h"

namespace skeinly::ui {

// The list models hold a pointer to `verdicts`, so this object has to stay where it is while they
// use it. `runner` and `progress` stay null when the program passes no remote service, and a null
// `runner` is how the other methods here tell. Members are destroyed in reverse order, so the
// runner goes before the verdicts its callbacks write to.
struct VovAdiz::RemoteState {
  scan::RemoteVerdicts verdicts;
  std::unique_ptr<RemoteCheckRunner> runner;
  QProgressDialog* progress = nullptr;
};

// Has to run before any other remote method, because those use `remote_` without a null check. The
// models get their verdicts even without a remote service; only the dialog and the runner are left
// out then.
void VovAdiz::SetUpRemote() {
  remote_ = std::make_shared<RemoteState>();
  links_model_->SetRemoteVerdicts(&remote_->verdicts);
  images_model_->SetRemoteVerdicts(&remote_->verdicts);
  if (services_.remote == nullptr) return;

  auto* progress = new QProgressDialog(this);
  progress->setObjectName(QStringLiteral("RemoteCheckProgress"));
  progress->setWindowTitle(QStringLiteral("Checking remote links"));
  progress->setAccessibleName(QStringLiteral("Checking remote links"));
  progress->setWindowModality(Qt::NonModal);
  // With both off, reaching the maximum neither hides nor resets the dialog; the runner's finished
  // callback does that.
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->setMinimumDuration(300);
  progress->setCancelButtonText(QStringLiteral("Cancel"));
  // Without this the dialog's own timer would show it once the minimum duration had passed, though
  // no check runs.
  progress->cancel();  // hidden until a check starts
  connect(progress, &QProgressDialog::canceled, this,
          &VovAdiz::CancelRemoteCheck);
  remote_->progress = progress;

  RemoteCheckRunner::Callbacks callbacks;
  // The verdict is stored before the models are told, so what they then read through their pointer
  // is already the new one.
  callbacks.checked = [this](const std::string& url,
                             const platform::RemoteResult& result,
                             const platform::RemoteProgress& done) {
    remote_->verdicts.Store(url, result);
    links_model_->RemoteVerdictsChanged();
    images_model_->RemoteVerdictsChanged();
    QString label = QStringLiteral("Checking remote links: %1 of %2")
                        .arg(done.done)
                        .arg(done.total);
    // Hosts that are done drop out of the label. At 12 of 20 with one host at 5 of 5 and another
    // at 7 of 15, only the second gets a line.
    for (const platform::RemoteHostProgress& host : done.hosts) {
      if (host.done == host.total) continue;
      label += QStringLiteral("\n%1: %2 of %3")
                   .arg(QString::fromStdString(host.host))
                   .arg(host.done)
                   .arg(host.total);
    }
    remote_->progress->setMaximum(done.total);
    remote_->progress->setValue(done.done);
    remote_->progress->setLabelText(label);
  };
  callbacks.finished = [this](bool) {
    // As auto close is off, reset() alone would leave the dialog on screen; hide() takes it away.
    remote_->progress->reset();
    remote_->progress->hide();
  };
  remote_->runner = std::make_unique<RemoteCheckRunner>(*services_.remote,
                                                        std::move(callbacks));
}

// Asks only references that have no verdict yet, unless `again` first drops those of this
// document. With 10 references of which 7 have verdicts, a plain check asks 3 and a repeated one
// asks 10. Does nothing without a runner, during a running check or when nothing is left to ask.
void VovAdiz::CheckRemoteLinks(bool again) {
  if (remote_->runner == nullptr || remote_->runner->Running()) return;
  const std::vector<const scan::PictureList*> lists = {&scan_.links,
                                                       &scan_.images};
  if (again) {
    // Forget this document's verdicts only: the rest of the session's stay.
    remote_->verdicts.Forget(scan::RemoteReferenceKeys(lists));
    // The models are told at once, so the lists stop showing the dropped verdicts before the new
    // ones arrive.
    links_model_->RemoteVerdictsChanged();
    images_model_->RemoteVerdictsChanged();
  }
  std::vector<std::string> urls = remote_->verdicts.Unchecked(lists);
  if (urls.empty()) return;
  const platform::RemoteLimits limits = app::LoadRemoteLimits(services_.store);
  QProgressDialog* progress = remote_->progress;
  // Clears the cancelled state and the count left from before; a dialog still marked as cancelled
  // would not show itself again.
  progress->reset();
  // Not zero, since an empty list returned above; a maximum of zero would turn the bar into a busy
  // indicator.
  progress->setMaximum(static_cast<int>(urls.size()));
  progress->setValue(0);
  progress->setLabelText(
      QStringLiteral("Checking remote links: 0 of %1").arg(urls.size()));
  remote_->runner->Start(std::move(urls), limits);
}

// Verdicts stored before the cancel are kept, so a later plain check asks only the rest.
void VovAdiz::CancelRemoteCheck() {
  if (remote_->runner != nullptr) remote_->runner->Cancel();
}

bool VovAdiz::RemoteCheckRunning() const {
  return remote_->runner != nullptr && remote_->runner->Running();
}

const scan::RemoteVerdicts& VovAdiz::RemoteVerdicts() const {
  return remote_->verdicts;
}

// The limits are passed as a function, not a value, so they can be read afresh whenever it is
// called. It holds a pointer to the store, which therefore has to outlive the window given here.
void VovAdiz::OfferRemoteChecks(SiteCheckWindow& window) {
  if (services_.remote == nullptr) return;
  platform::ProfileStore* store = &services_.store;
  window.SetRemoteChecker(services_.remote,
                          [store] { return app::LoadRemoteLimits(*store); });
}

// Both actions are added in every case and disabled when they cannot run, with the reason as tool
// tip. If all of 4 remote references have verdicts, the first action is off and says so, while the
// second stays enabled.
void VovAdiz::AddRemoteActions(QMenu& menu) {
  const std::vector<const scan::PictureList*> lists = {&scan_.links,
                                                       &scan_.images};
  const bool any_remote = !scan::RemoteReferenceKeys(lists).empty();
  const bool unchecked = !remote_->verdicts.Unchecked(lists).empty();
  const bool can_run = remote_->runner != nullptr && !RemoteCheckRunning();
  // The first reason that holds wins. It stays empty when a check could run and there is something
  // remote, including when everything already has a verdict.
  QString why;
  if (remote_->runner == nullptr) {
    why = QStringLiteral("Remote checks are not available");
  } else if (RemoteCheckRunning()) {
    why = QStringLiteral("A check of remote links is running");
  } else if (!any_remote) {
    why = QStringLiteral("The document has no http or https reference");
  }
  menu.addSeparator();
  QAction* check = menu.addAction(QStringLiteral("Check remote links"));
  check->setObjectName(QStringLiteral("CheckRemoteLinks"));
  check->setEnabled(can_run && unchecked);
  check->setToolTip(
      !why.isEmpty()
          ? why
          : (unchecked ? QStringLiteral("Asks each http and https reference "
                                        "of this document over the network")
                       : QStringLiteral("Every remote reference is checked")));
  connect(check, &QAction::triggered, this, [this] { CheckRemoteLinks(); });
  QAction* again = menu.addAction(QStringLiteral("Check remote links again"));
  again->setObjectName(QStringLiteral("CheckRemoteLinksAgain"));
  again->setEnabled(can_run && any_remote);
  if (!why.isEmpty()) again->setToolTip(why);
  connect(again, &QAction::triggered, this,
          [this] { CheckRemoteLinks(/*again=*/true); });
}

}  // namespace skeinly::ui
