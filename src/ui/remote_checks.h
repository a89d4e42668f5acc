#ifndef SKEINLY_UI_REMOTE_CHECKS_H_
#define SKEINLY_UI_REMOTE_CHECKS_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "scan/picture_list.h"
#include "scan/remote_verdicts.h"

class QMenu;
class QProgressDialog;
class QWidget;

namespace skeinly::platform {
class ProfileStore;
class RemoteChecker;
}  // namespace skeinly::platform

namespace skeinly::ui {

class RemoteCheckRunner;
class SiteCheckWindow;

// The state of the link menu's "Check remote links" and "... again".
struct RemoteActionsState {
  bool check_enabled = false;
  QString check_tip;
  bool again_enabled = false;
  QString again_tip;  // empty: no tip
};
// `available`: a checker is there; `running`: a check runs; `any_remote`:
// the document has an http or https reference; `unchecked`: one of them has
// no verdict yet.
RemoteActionsState RemoteActions(bool available, bool running, bool any_remote,
                                 bool unchecked);

// Remote links checked on request for the main window: the verdicts learned
// in this session, one check at a time off the user-interface thread with a
// progress window and Cancel, the link menu's two actions, and the site
// check's remote checker. Without a checker nothing is ever asked and the
// actions say why.
//
// With a cache file (platform::RemoteCache), a check first takes the
// verdicts earlier runs of either program kept there within kCacheAge, and
// asks only the rest; every definite verdict a check of the link menu gets
// is kept there for the next run.
class RemoteChecks : public QObject {
 public:
  // How old a kept verdict may be to be taken, as skeinly-scan's default.
  static constexpr std::chrono::seconds kCacheAge{24 * 60 * 60};

  // `changed` comes whenever verdicts were learned or forgotten; the limits
  // are read from `store` ([RemoteChecks]) at each check. `cache_path`:
  // the cache file; empty, no verdict is kept between runs.
  RemoteChecks(platform::RemoteChecker* checker, platform::ProfileStore& store,
               std::function<void()> changed, QWidget* window,
               std::string cache_path = {});
  ~RemoteChecks() override;

  // Asks every remote reference of `lists` that has no verdict yet, the
  // cache's verdicts taken first; with `again`, their verdicts are
  // forgotten first and all of them asked anew, the cache not read. Nothing
  // while a check runs.
  void Check(const std::vector<const scan::PictureList*>& lists, bool again);
  // Stops the running check; its unchecked entries stay as they were.
  void Cancel();
  bool Running() const;
  const scan::RemoteVerdicts& Verdicts() const { return verdicts_; }

  // Adds the two actions to `menu`; they Check `lists`, which must outlive
  // the menu.
  void AddActions(QMenu& menu,
                  const std::vector<const scan::PictureList*>& lists);
  // Gives the site-check window the checker and the settings' limits.
  void Offer(SiteCheckWindow& window);

 private:
  // Takes the cache's verdicts on `urls` into the session's; returns the
  // addresses it has none on.
  std::vector<std::string> TakeCached(std::vector<std::string> urls);
  // Keeps the verdicts the last check decided in the cache.
  void KeepDecided();

  platform::RemoteChecker* checker_;
  platform::ProfileStore& store_;
  std::function<void()> changed_;
  std::string cache_path_;
  scan::RemoteVerdicts verdicts_;
  // The addresses the running check decided, with their verdicts.
  std::vector<std::string> run_urls_;
  std::vector<platform::RemoteResult> run_results_;
  QProgressDialog* progress_ = nullptr;
  std::unique_ptr<RemoteCheckRunner> runner_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_REMOTE_CHECKS_H_
