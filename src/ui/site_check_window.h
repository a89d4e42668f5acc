#ifndef SKEINLY_UI_SITE_CHECK_WINDOW_H_
#define SKEINLY_UI_SITE_CHECK_WINDOW_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QWidget>

#include "fix/move_plan.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/picture_size.h"
#include "platform/remote_check.h"
#include "scan/remote_verdicts.h"
#include "site/site_check.h"
#include "site/site_config.h"
#include "site/site_findings.h"
#include "ui/site_progress_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace skeinly::ui {

// The "Site check" window: checks a folder and its subfolders off the
// user-interface thread, in parallel, with progress and Cancel, and lists
// the findings in a table (kind, reference, document, line) that sorts and
// filters by kind and by text. A double-click or Return on a finding asks
// the main window to show it and opens the HTML editor at its line where the
// editor takes one on its command line; Edit HTML opens it there too, else
// its document as the editor's Open dialog does; Export writes the HTML,
// JSON or CSV report; Check again reads only what changed; Fix and Fix all
// like this write a finding's one-step fix (at its place, or at every
// finding of its kind) once its preview is agreed to; Ctrl+Z undoes the
// last move or fix.
class SiteCheckWindow : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    // Show `document` (absolute path) in the main window with `reference`
    // selected in its list.
    std::function<void(const std::string& document,
                       const std::string& reference)>
        show;
    // Open `document` (absolute path) in the HTML editor.
    std::function<void(const std::string& document)> edit;
    // Open `document` in the HTML editor at `line` and `column` (from 1);
    // false when the editor takes no place on its command line and nothing
    // was started.
    std::function<bool(const std::string& document, std::uint32_t line,
                       std::uint32_t column)>
        edit_at;
    // Undo the last move or fix (Ctrl+Z).
    std::function<void()> undo;
    // Write `changes` (the fixes the preview agreed to) all or nothing,
    // undone by `undo`; false when nothing was written.
    std::function<bool(const std::vector<fix::FileChange>& changes)> apply;
  };

  // `fs` and `reader` must be safe from several threads and outlive the
  // window.
  SiteCheckWindow(platform::FileSystem& fs, platform::FolderReader& reader,
                  platform::PictureSizes& pictures, Callbacks callbacks,
                  QWidget* parent = nullptr);
  ~SiteCheckWindow() override;

  // Offers the "Remote links" check box (unticked; without a checker it is
  // disabled): while it is ticked, each check then also asks every distinct
  // http and https reference of the site through `checker`, with the limits
  // `limits` gives at the start of each check, and reports broken ones and
  // permanent redirects. `checker` must outlive the window.
  //
  // With `shared`, a check (not Check again, which asks anew) uses the
  // verdicts the rest of the program already has instead of asking again,
  // and the ones any check learns are stored there, `shared_changed` then
  // told. `shared` must outlive the window.
  void SetRemoteChecker(platform::RemoteChecker* checker,
                        std::function<platform::RemoteLimits()> limits,
                        scan::RemoteVerdicts* shared = nullptr,
                        std::function<void()> shared_changed = {});

  // Starts checking `folder` (a check running meanwhile is stopped first)
  // with the site's configuration, the skeinly.toml of the folder or the
  // nearest one above it; one that cannot be used is said in the status
  // line, and nothing is checked.
  void Check(const std::string& folder);
  // Checks the same folder again, reading only what changed; the whole
  // site again when its configuration changed since.
  void CheckAgain();
  // Stops the running check; the findings read so far are shown.
  void Cancel();
  bool Running() const { return running_; }

  // The last report (empty before the first check ends).
  const site::SiteReport& Report() const { return report_; }
  // Writes the last report to `path` as HTML, JSON or CSV (by the name's
  // extension, HTML otherwise); false when it could not be written. While a
  // filter hides rows of the table, the HTML report holds only the rows
  // shown and says so; JSON and CSV are the whole check's data.
  bool Export(const std::string& path);

  // The finding and place the table row `row` (in the table's present order)
  // shows; false when there is none.
  bool PlaceAt(int row, std::string& document, std::string& reference) const;

 signals:
  // A check ended (also after Cancel).
  void Finished();

 private:
  void BuildControls();
  void Start(bool again);
  // Shows `value` of `maximum` (0: busy, without a count) in `format` (empty:
  // the format shown) and says it in the bar's description.
  void SetProgress(const QString& format, int maximum, int value);
  void Progressed(int generation, const site::SiteProgress& progress);
  void RemoteProgressed(int generation, int done, int total);
  // On the worker thread: asks the remote references of `report` and turns
  // its not-checked findings into their verdicts.
  // What the remote phase did, and the verdicts it learned.
  struct RemoteOutcome {
    RemoteTally tally;
    std::vector<std::pair<std::string, platform::RemoteResult>> learned;
  };
  RemoteOutcome CheckRemote(site::SiteReport& report,
                            const platform::RemoteLimits& limits,
                            scan::RemoteVerdicts known, int generation);
  void Ended(int generation, site::SiteReport report, RemoteOutcome remote);
  void ShowReport();
  void ApplyFilter();
  // The place table row `row` shows; nullptr when there is none. With
  // `place`, its finding's index and the place's among the finding's.
  const site::Place* PlaceOfRow(int row, std::size_t* finding = nullptr,
                                std::size_t* place = nullptr) const;
  // Fix and Fix all like this follow the current finding's kind.
  void ShowFixes();
  // Plans the current finding's fix (`all`: of every finding of its kind),
  // previews it and has it written once agreed to.
  void FixCurrent(bool all);
  void RowActivated(int row);
  void EditCurrent();
  void ExportWithDialog();
  // The table's filters in words ("kind Orphan and text \"news/\""); empty
  // when neither narrows it.
  std::string FilterWords() const;
  void Join();

  platform::FileSystem& fs_;
  platform::FolderReader& reader_;
  platform::PictureSizes& pictures_;
  Callbacks callbacks_;
  std::string folder_;
  std::unique_ptr<site::SiteCheck> check_;
  // The configuration of the folder checked, and the file's path and text
  // it was read from.
  site::SiteConfig config_;
  std::string config_source_;
  site::SiteReport report_;
  std::int64_t checked_at_ = 0;  // when report_ came, in seconds since 1970
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  int generation_ = 0;  // of the running check: late news of others is dropped
  std::thread worker_;
  platform::RemoteChecker* remote_checker_ = nullptr;
  std::function<platform::RemoteLimits()> remote_limits_;
  scan::RemoteVerdicts* shared_verdicts_ = nullptr;
  std::function<void()> shared_changed_;
  // Where the last report of this run went: the next one is proposed there.
  std::string last_export_folder_;

  QLabel* folder_label_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QCheckBox* remote_box_ = nullptr;
  QComboBox* kind_filter_ = nullptr;
  QLineEdit* text_filter_ = nullptr;
  QTableView* table_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  QLabel* counts_ = nullptr;
  QPushButton* edit_button_ = nullptr;
  QPushButton* export_button_ = nullptr;
  QPushButton* fix_button_ = nullptr;
  QPushButton* fix_all_button_ = nullptr;
  QPushButton* again_button_ = nullptr;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_SITE_CHECK_WINDOW_H_
