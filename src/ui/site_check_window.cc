/*
 * Checks a whole site in the background and lets the user filter, open, fix and export what was
 * found. Check and CheckAgain lead to Start, whose worker thread runs the local check and then, if
 * asked, the remote links; it posts progress and the result to the window's thread, where Ended
 * stores the report and fills the table. Widgets, report_ and the shared verdicts are touched on
 * the window's thread only. Each run has a generation number, so messages from a replaced run are
 * dropped. Table rows carry indices into report_, which PlaceOfRow turns back into places.
 */
#include "ui/site_check_window.h"

#include <algorithm>
#include <set>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "fix/finding_fix.h"
#include "fix/unified_diff.h"
#include "scan/scan_report.h"
#include "site/site_remote.h"
#include "site/site_report.h"
#include "ui/frame_role.h"
#include "ui/move_preview_dialog.h"
#include "ui/report_export.h"
#include "ui/site_check_opener.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

namespace {

// Under these roles each row's first cell stores the index of its finding in report_.findings and
// of the place in that finding. They stay right when the table is sorted or filtered, but only
// until report_ is replaced.
constexpr int kFindingRole = Qt::UserRole + 1;
constexpr int kPlaceRole = Qt::UserRole + 2;

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression. The object name is for finding the widget in code; the accessible name is what a
// screen reader speaks.
template <typename Widget>
Widget* Named(Widget* widget, const char* object_name,
              const QString& accessible_name) {
  widget->setObjectName(QString::fromLatin1(object_name));
  widget->setAccessibleName(accessible_name);
  return widget;
}

// A label that shows a value: a screen reader speaks its name, so the name
// stays its text and `description` says what the text is.
QLabel* ValueLabel(QWidget* parent, const char* object_name,
                   const QString& description) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(object_name));
  label->setAccessibleDescription(description);
  return label;
}

QString Text(std::string_view bytes) { return TextFromBytes(bytes); }

}  // namespace

SiteCheckWindow::SiteCheckWindow(platform::FileSystem& fs,
                                 platform::FolderReader& reader,
                                 platform::PictureSizes& pictures,
                                 Callbacks callbacks, QWidget* parent)
    : QWidget(parent, Qt::Window),
      fs_(fs),
      reader_(reader),
      pictures_(pictures),
      callbacks_(std::move(callbacks)) {
  ShowAsFrame(*this);
  setObjectName(QStringLiteral("SiteCheck"));
  setWindowTitle(QStringLiteral("Site check"));
  setAccessibleName(QStringLiteral("Site check"));
  BuildControls();
  resize(820, 520);
}

// The worker uses this window's members, so it has to end before they go. Messages it has queued
// for the window are discarded by Qt when the window is destroyed.
SiteCheckWindow::~SiteCheckWindow() {
  cancel_ = true;
  Join();
}

// Runs once, from the constructor. The widgets get this window as parent, which deletes them. The
// signals are connected last, when the widgets they touch exist.
void SiteCheckWindow::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  folder_label_ =
      ValueLabel(this, "SiteFolder", QStringLiteral("Folder checked"));
  layout->addWidget(folder_label_);

  auto* progress_row = new QHBoxLayout;
  progress_ = Named(new QProgressBar(this), "SiteCheckProgress",
                    QStringLiteral("Check progress"));
  SetProgress(OfFormat(1, "document", "documents"), 1, 0);
  cancel_button_ = Named(new QPushButton(QStringLiteral("Cancel"), this),
                         "CancelButton", QStringLiteral("Cancel"));
  cancel_button_->setEnabled(false);
  remote_box_ = Named(new QCheckBox(QStringLiteral("Remote links"), this),
                      "RemoteLinks", QStringLiteral("Remote links"));
  remote_box_->setAccessibleDescription(
      QStringLiteral("Also ask each http and https reference of the site"));
  remote_box_->setToolTip(QStringLiteral("Remote checks are not available"));
  // Stays disabled until SetRemoteChecker brings a checker; Start tests for the checker as well as
  // the tick.
  remote_box_->setEnabled(false);
  progress_row->addWidget(progress_, 1);
  progress_row->addWidget(remote_box_);
  progress_row->addWidget(cancel_button_);
  layout->addLayout(progress_row);
  status_ = ValueLabel(this, "SiteCheckStatus", QStringLiteral("Check status"));
  status_->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                   Qt::TextSelectableByMouse);
  layout->addWidget(status_);

  auto* filter_row = new QHBoxLayout;
  kind_filter_ = Named(new QComboBox(this), "KindFilter",
                       QStringLiteral("Show findings of kind"));
  text_filter_ = Named(new QLineEdit(this), "TextFilter",
                       QStringLiteral("Show findings containing"));
  text_filter_->setPlaceholderText(QStringLiteral("Filter"));
  text_filter_->setClearButtonEnabled(true);
  // The clear button is a tool button of its own: named, a screen reader
  // says what it does.
  for (QToolButton* clear : text_filter_->findChildren<QToolButton*>()) {
    clear->setAccessibleName(QStringLiteral("Clear the filter"));
    clear->setToolTip(QStringLiteral("Clear the filter"));
  }
  // Visible captions, tied to their fields: a screen reader names a combo
  // box by the label it is labelled by, not by its own name.
  auto* kind_caption = new QLabel(QStringLiteral("&Kind:"), this);
  kind_caption->setBuddy(kind_filter_);
  auto* text_caption = new QLabel(QStringLiteral("&Containing:"), this);
  text_caption->setBuddy(text_filter_);
  filter_row->addWidget(kind_caption);
  filter_row->addWidget(kind_filter_);
  filter_row->addWidget(text_caption);
  filter_row->addWidget(text_filter_, 1);
  layout->addLayout(filter_row);

  model_ = new QStandardItemModel(0, 5, this);
  model_->setHorizontalHeaderLabels(
      {QStringLiteral("Kind"), QStringLiteral("Reference"),
       QStringLiteral("Document"), QStringLiteral("Line"),
       QStringLiteral("What to do")});
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  // -1 matches the filter against all columns, so "12" finds a line number as well as a name.
  proxy_->setFilterKeyColumn(-1);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  table_ =
      Named(new QTableView(this), "FindingsTable", QStringLiteral("Findings"));
  table_->setModel(proxy_);
  // The report's own order (by kind, then subject) until a heading is
  // clicked.
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  // Tab goes on to the next control: the arrows move among the cells.
  table_->setTabKeyNavigation(false);
  // However small the window is made, five findings stay in sight.
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           5 * table_->verticalHeader()->defaultSectionSize() +
                           table_->horizontalScrollBar()->sizeHint().height() +
                           2 * table_->frameWidth());
  layout->addWidget(table_, 1);
  counts_ = ValueLabel(this, "FindingCounts",
                       QStringLiteral("Findings of each kind"));
  counts_->setWordWrap(true);
  layout->addWidget(counts_);

  auto* buttons = new QHBoxLayout;
  edit_button_ = Named(new QPushButton(QStringLiteral("&Edit HTML"), this),
                       "EditHtmlButton", QStringLiteral("Edit HTML"));
  export_button_ = Named(new QPushButton(QStringLiteral("E&xport\u2026"), this),
                         "ExportButton", QStringLiteral("Export"));
  again_button_ = Named(new QPushButton(QStringLiteral("Check &again"), this),
                        "CheckAgainButton", QStringLiteral("Check again"));
  fix_button_ = Named(new QPushButton(QStringLiteral("&Fix\u2026"), this),
                      "FixButton", QStringLiteral("Fix"));
  fix_all_button_ =
      Named(new QPushButton(QStringLiteral("Fix all &like this\u2026"), this),
            "FixAllButton", QStringLiteral("Fix all like this"));
  buttons->addWidget(edit_button_);
  buttons->addWidget(fix_button_);
  buttons->addWidget(fix_all_button_);
  buttons->addWidget(export_button_);
  buttons->addStretch(1);
  buttons->addWidget(again_button_);
  layout->addLayout(buttons);
  edit_button_->setEnabled(false);
  fix_button_->setEnabled(false);
  fix_all_button_->setEnabled(false);
  export_button_->setEnabled(false);
  again_button_->setEnabled(false);

  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  close->setObjectName(QStringLiteral("CloseSiteCheck"));
  connect(close, &QShortcut::activated, this, &QWidget::close);
  auto* undo = new QShortcut(QKeySequence::Undo, this);
  undo->setObjectName(QStringLiteral("UndoMoveShortcut"));
  connect(undo, &QShortcut::activated, this, [this] {
    if (callbacks_.undo) callbacks_.undo();
  });
  connect(cancel_button_, &QPushButton::clicked, this,
          &SiteCheckWindow::Cancel);
  connect(again_button_, &QPushButton::clicked, this,
          &SiteCheckWindow::CheckAgain);
  connect(edit_button_, &QPushButton::clicked, this,
          &SiteCheckWindow::EditCurrent);
  connect(export_button_, &QPushButton::clicked, this,
          &SiteCheckWindow::ExportWithDialog);
  connect(fix_button_, &QPushButton::clicked, this,
          [this] { FixCurrent(/*all=*/false); });
  connect(fix_all_button_, &QPushButton::clicked, this,
          [this] { FixCurrent(/*all=*/true); });
  // setModel gives the table a new selection model, so this connection must come after it.
  // ShowFixes then follows each change of the current row, whether the user or ApplyFilter makes
  // it.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowFixes(); });
  // activated is emitted for a choice by the user, not for setCurrentIndex, so Ended can refill
  // the box without the table being rebuilt on the way.
  connect(kind_filter_, &QComboBox::activated, this,
          [this](int) { ShowReport(); });
  connect(text_filter_, &QLineEdit::textChanged, this,
          &SiteCheckWindow::ApplyFilter);
  connect(table_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { RowActivated(index.row()); });
  connect(table_, &QTableView::activated, this,
          [this](const QModelIndex& index) { RowActivated(index.row()); });
}

// `checker` and `shared` are kept as plain pointers and must outlive their use here, the checker's
// on the worker thread. Call this while no check runs, since the worker reads remote_checker_
// without a lock. With a null `shared`, each remote check starts from no verdicts and what it
// learns goes into its own report only.
void SiteCheckWindow::SetRemoteChecker(
    platform::RemoteChecker* checker,
    std::function<platform::RemoteLimits()> limits,
    scan::RemoteVerdicts* shared, std::function<void()> shared_changed) {
  remote_checker_ = checker;
  remote_limits_ = std::move(limits);
  shared_verdicts_ = shared;
  shared_changed_ = std::move(shared_changed);
  remote_box_->setEnabled(checker != nullptr);
  remote_box_->setToolTip(
      checker != nullptr
          ? QStringLiteral("Each check also asks every distinct http and "
                           "https reference of the site once")
          : QStringLiteral("Remote checks are not available"));
}

void SiteCheckWindow::Check(const std::string& folder) {
  // The running check is ended first, and waited for: its worker holds a bare pointer to check_,
  // which is replaced below. The wait blocks the window's thread until the worker has seen cancel_
  // and returned.
  cancel_ = true;
  Join();
  folder_ = folder;
  folder_label_->setText(QStringLiteral("Checking ") + Text(folder) +
                         QStringLiteral(" and its subfolders"));
  site::SiteConfigRead config =
      site::LoadSiteConfig(folder, fs_, &config_source_);
  if (!config.config) {
    // Checked as the file says, or not at all: a check without it would
    // report what the author has left out.
    check_.reset();
    // This is how the user retries once the file is corrected: with no check_, CheckAgain comes
    // back to Check, which reads the configuration anew.
    again_button_->setEnabled(true);
    SetProgress(QString(), 1, 0);
    status_->setText(QStringLiteral("The site's configuration cannot be "
                                    "used: ") +
                     Text(config.error));
    return;
  }
  config_ = std::move(*config.config);
  site::SiteCheckOptions options;
  options.site_folder = folder;
  site::ApplyToCheck(config_, options);
  // The check is built from options the configuration has already been applied to, so a changed
  // configuration needs a new SiteCheck; CheckAgain sees to that.
  check_ = std::make_unique<site::SiteCheck>(options, fs_, reader_, pictures_);
  Start(/*again=*/false);
}

void SiteCheckWindow::CheckAgain() {
  if (running_ || folder_.empty()) return;
  // The configuration is read here only for its text. If that differs from what the last Check
  // read, or that Check left no check_, a full Check is made; otherwise check_ is kept and
  // rechecked.
  std::string source;
  site::LoadSiteConfig(folder_, fs_, &source);
  if (!check_ || source != config_source_) {
    Check(folder_);
    return;
  }
  Start(/*again=*/true);
}

// Only asks: the worker notices cancel_ in its own time and still delivers a report through Ended,
// which sets the buttons back.
void SiteCheckWindow::Cancel() { cancel_ = true; }

// Needs check_ set and worker_ not joinable: assigning to a std::thread that is still joinable
// ends the program. Check joins before it calls this, and after a finished run Ended has joined.
void SiteCheckWindow::Start(bool again) {
  cancel_ = false;
  running_ = true;
  // Called after running_ is set, so both Fix buttons go off for the length of the run.
  ShowFixes();
  cancel_button_->setEnabled(true);
  again_button_->setEnabled(false);
  SetProgress(QString(), 0, 0);
  status_->setText(QStringLiteral("Reading the folders\u2026"));
  site::SiteCheck* check = check_.get();
  // Copied into each message of this run. If run 4 replaces run 3 while messages of run 3 are
  // still queued, they arrive with 3, differ from generation_ and are ignored.
  const int generation = ++generation_;
  // Read once, on the window's thread, so a tick changed during the run counts for the next one.
  // The limits start from the callback's values, and the site's configuration is applied on top.
  const bool remote = remote_checker_ != nullptr && remote_box_->isChecked();
  platform::RemoteLimits limits;
  if (remote && remote_limits_) limits = remote_limits_();
  site::ApplyToRemote(config_.remote, limits);
  // A check uses the verdicts the program already has; Check again asks
  // anew. The worker reads its own copy: the shared verdicts belong to this
  // thread.
  scan::RemoteVerdicts known;
  if (remote && !again && shared_verdicts_ != nullptr) {
    known = *shared_verdicts_;
  }
  worker_ = std::thread([this, check, again, generation, remote, limits,
                         known = std::move(known)]() mutable {
    auto progress = [this, generation](const site::SiteProgress& p) {
      QMetaObject::invokeMethod(
          this, [this, generation, p] { Progressed(generation, p); },
          Qt::QueuedConnection);
    };
    site::SiteReport report = again ? check->Recheck(cancel_, progress)
                                    : check->Run(cancel_, progress);
    RemoteOutcome outcome;
    // The addresses come from the finished local report, so the remote links are checked second; a
    // cancelled or unreadable run goes straight to Ended.
    if (remote && report.readable && !cancel_) {
      outcome = CheckRemote(report, limits, std::move(known), generation);
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report),
         outcome = std::move(outcome)]() mutable {
          Ended(generation, std::move(report), std::move(outcome));
        },
        Qt::QueuedConnection);
  });
}

namespace {

// Hands the remote check's progress to the window's thread.
class RemoteProgressPoster : public platform::RemoteCheckObserver {
 public:
  // `post` is called on whichever thread the checker reports from, so it must not touch widgets;
  // the one from CheckRemote queues a message instead.
  explicit RemoteProgressPoster(std::function<void(int, int)> post)
      : post_(std::move(post)) {}
  void Checked(std::string_view, const platform::RemoteResult&,
               const platform::RemoteProgress& progress) override {
    post_(progress.done, progress.total);
  }

 private:
  std::function<void(int, int)> post_;
};

}  // namespace

// Runs on the worker thread. It changes the worker's report in place, works on its own copy of the
// verdicts, and returns what was learned for Ended to store on the window's thread.
SiteCheckWindow::RemoteOutcome SiteCheckWindow::CheckRemote(
    site::SiteReport& report, const platform::RemoteLimits& limits,
    scan::RemoteVerdicts known, int generation) {
  // Only the addresses without a verdict of this run are asked.
  std::vector<std::string> to_ask;
  std::set<std::string> asked;
  std::set<std::string> decided;
  for (const std::string& address : site::RemoteAddresses(report)) {
    const std::string key = platform::RemoteKey(address);
    asked.insert(key);
    if (known.FindAddress(address) != nullptr) {
      decided.insert(key);
    } else {
      to_ask.push_back(address);
    }
  }
  auto post = [this, generation](int done, int total) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, done, total] {
          RemoteProgressed(generation, done, total);
        },
        Qt::QueuedConnection);
  };
  const int already = static_cast<int>(decided.size());
  const int total = static_cast<int>(asked.size());
  post(already, total);
  // The checker counts only what it was asked. With 10 addresses of which 4 are known, its 3 done
  // are shown as 4 + 3 = 7 of 10.
  RemoteProgressPoster observer(
      [post, already, total](int done, int) { post(already + done, total); });
  // The loop below reads the results by the index of to_ask, so the checker must return one for
  // each address, in the same order, also when cancelled.
  const std::vector<platform::RemoteResult> results =
      to_ask.empty()
          ? std::vector<platform::RemoteResult>()
          : remote_checker_->Check(to_ask, limits, &observer, cancel_);
  RemoteOutcome outcome;
  RemoteTally& tally = outcome.tally;
  tally.asked = true;
  for (std::size_t i = 0; i < to_ask.size(); ++i) {
    // An address without an answer counts neither as done nor as learned, so a later check asks it
    // again.
    if (results[i].verdict == platform::RemoteVerdict::NotChecked) continue;
    decided.insert(platform::RemoteKey(to_ask[i]));
    outcome.learned.emplace_back(to_ask[i], results[i]);
  }
  tally.total = total;
  tally.done = static_cast<int>(decided.size());
  // A run that starts with known verdicts is never taken for offline, even if each new request
  // fails.
  tally.offline = already == 0 && LooksOffline(to_ask, results);
  // Offline, every host would read "host not found": the links stay "not
  // checked", the status says why once, and nothing is learned.
  if (tally.offline) {
    outcome.learned.clear();
  } else {
    for (const auto& [address, result] : outcome.learned) {
      known.Store(address, result);
    }
    // The site's accepted statuses count here, not in what is shared: the
    // rest of the program keeps what the servers said.
    for (const std::string& address : site::RemoteAddresses(report)) {
      if (const platform::RemoteResult* result = known.FindAddress(address)) {
        known.Store(address, platform::AcceptedResult(*result, limits.accept));
      }
    }
    site::ApplyRemoteVerdicts(report, known);
  }
  // Cancelled among the remote links: those not asked stay "not checked",
  // and the report says it is partial.
  if (cancel_) report.complete = false;
  return outcome;
}

void SiteCheckWindow::RemoteProgressed(int generation, int done, int total) {
  if (!running_ || generation != generation_) return;
  // A maximum of 0 would turn the bar into a busy indicator, so a site without remote links is
  // shown as one step.
  SetProgress(OfFormat(std::max(1, total), "remote link", "remote links"),
              std::max(1, total), done);
  status_->setText(
      QStringLiteral("%1 of %2 remote links checked").arg(done).arg(total));
}

// An empty format keeps the previous one, and a maximum of 0 makes QProgressBar a busy indicator.
// The range is set before the value, because QProgressBar ignores a value outside its range, and
// the text is read last, since it is built from both.
void SiteCheckWindow::SetProgress(const QString& format, int maximum,
                                  int value) {
  if (!format.isEmpty()) progress_->setFormat(format);
  progress_->setRange(0, maximum);
  progress_->setValue(value);
  // A screen reader gets the bar's value as a number only; the description
  // carries what the bar shows in words.
  progress_->setAccessibleDescription(
      maximum == 0 ? QStringLiteral("Reading the folders") : progress_->text());
}

void SiteCheckWindow::Progressed(int generation,
                                 const site::SiteProgress& progress) {
  if (!running_ || generation != generation_) return;
  const SiteProgressView view = ViewOfSiteProgress(progress);
  SetProgress(view.format, view.maximum, view.value);
  status_->setText(view.status);
}

// The last step of a run, on the window's thread. Order matters: running_ is cleared before the
// table is filled, because filling it makes a row current and ShowFixes then reads running_.
void SiteCheckWindow::Ended(int generation, site::SiteReport report,
                            RemoteOutcome remote) {
  // A replaced run is dropped whole, its learned verdicts too; Check has already joined its
  // worker.
  if (generation != generation_) return;
  checked_at_ = QDateTime::currentSecsSinceEpoch();
  if (shared_verdicts_ != nullptr && !remote.learned.empty()) {
    // Stored here because the shared verdicts belong to the window's thread. These are the
    // checker's own results, without this site's accepted statuses.
    for (const auto& [address, result] : remote.learned) {
      shared_verdicts_->Store(address, result);
    }
    if (shared_changed_) shared_changed_();
  }
  // The wait is short: posting this message is the last thing the worker does.
  Join();
  running_ = false;
  report_ = std::move(report);
  // Cancel is about to be disabled: the focus goes to the findings, not to
  // whatever control follows Cancel.
  const bool had_focus = cancel_button_->hasFocus();
  cancel_button_->setEnabled(false);
  again_button_->setEnabled(true);
  export_button_->setEnabled(true);
  const SiteProgressView view = ViewOfSiteEnd(report_, remote.tally);
  SetProgress(view.format, view.maximum, view.value);
  status_->setText(view.status);
  // The kinds with their counts.
  const int kind = kind_filter_->currentData().isValid()
                       ? kind_filter_->currentData().toInt()
                       : -1;
  // The chosen kind was read above because clear drops it. If that kind has no findings left,
  // findData gives -1 and the box falls back to index 0, all kinds.
  kind_filter_->clear();
  kind_filter_->addItem(
      QStringLiteral("All kinds (%1)").arg(report_.findings.size()), -1);
  for (site::FindingKind k : site::kAllFindingKinds) {
    const std::size_t count = report_.Count(k);
    if (count == 0) continue;
    const QString title = QString::fromLatin1(site::FindingKindTitle(k));
    kind_filter_->addItem(QStringLiteral("%1 (%2)").arg(title).arg(count),
                          static_cast<int>(k));
  }
  const int keep = kind_filter_->findData(kind);
  kind_filter_->setCurrentIndex(keep >= 0 ? keep : 0);
  ShowReport();
  if (had_focus) {
    if (proxy_->rowCount() > 0) {
      table_->setFocus(Qt::OtherFocusReason);
    } else {
      again_button_->setFocus(Qt::OtherFocusReason);
    }
  }
  emit Finished();
}

// Rebuilds the rows from report_, one for each place, so a finding with three places gives three
// rows. The kind filter works here, by leaving findings out, and the text filter later, in the
// proxy. A kind of -1, for all kinds or an empty box, lets each finding through.
void SiteCheckWindow::ShowReport() {
  const int kind = kind_filter_->currentData().isValid()
                       ? kind_filter_->currentData().toInt()
                       : -1;
  model_->removeRows(0, model_->rowCount());
  for (std::size_t f = 0; f < report_.findings.size(); ++f) {
    const site::Finding& finding = report_.findings[f];
    if (kind >= 0 && static_cast<int>(finding.kind) != kind) continue;
    for (std::size_t p = 0; p < finding.places.size(); ++p) {
      const site::Place& place = finding.places[p];
      auto* kind_item = new QStandardItem(
          QString::fromLatin1(site::FindingKindTitle(finding.kind)));
      kind_item->setData(static_cast<int>(f), kFindingRole);
      kind_item->setData(static_cast<int>(p), kPlaceRole);
      auto* line_item = new QStandardItem;
      if (place.line > 0) line_item->setData(place.line, Qt::DisplayRole);
      QString advice = Text(finding.advice);
      // The subject goes in front where the place writes its reference differently, for example
      // "../a.png" for the subject "img/a.png".
      if (finding.subject != place.reference) {
        advice = Text(finding.subject) + QStringLiteral(": ") + advice;
      }
      // A long text is cut at the column's edge: the tool tip shows it whole,
      // and wraps.
      auto* advice_item = new QStandardItem(advice);
      // The paragraph tags make Qt read the tool tip as rich text, so the advice is escaped: an
      // angle bracket in it would otherwise be taken for markup.
      advice_item->setToolTip(QStringLiteral("<p>") + advice.toHtmlEscaped() +
                              QStringLiteral("</p>"));
      model_->appendRow(
          {kind_item,
           new QStandardItem(
               Text(place.line > 0 ? place.reference : finding.subject)),
           new QStandardItem(Text(place.document)), line_item, advice_item});
    }
  }
  table_->resizeColumnsToContents();
  edit_button_->setEnabled(model_->rowCount() > 0);
  ApplyFilter();
}

void SiteCheckWindow::ApplyFilter() {
  proxy_->setFilterFixedString(text_filter_->text());
  // A row is always current while there are rows: the arrows, Return and
  // Edit HTML act on the one a screen reader names.
  if (!table_->currentIndex().isValid() && proxy_->rowCount() > 0) {
    table_->setCurrentIndex(proxy_->index(0, 0));
  }
  // The rows on show are set against the places of the whole report, not of the chosen kind.
  counts_->setText(FindingCountsText(report_, proxy_->rowCount(),
                                     static_cast<int>(report_.PlaceCount())));
}

// Takes a row of the proxy, as the user sees it. The pointer leads into report_ and holds until
// the next Ended, so copy what is needed after a callback. It is null for a row that does not
// exist or whose indices report_ lacks, and the two out-parameters are then left untouched.
const site::Place* SiteCheckWindow::PlaceOfRow(int row, std::size_t* finding_at,
                                               std::size_t* place_at) const {
  const QModelIndex index = proxy_->mapToSource(proxy_->index(row, 0));
  if (!index.isValid()) return nullptr;
  QStandardItem* item = model_->item(index.row(), 0);
  const int f = item->data(kFindingRole).toInt();
  const int p = item->data(kPlaceRole).toInt();
  // Ended replaces report_ before it rebuilds the rows, and removing the old rows can move the
  // current one and bring ShowFixes here with old indices.
  if (f < 0 || static_cast<std::size_t>(f) >= report_.findings.size()) {
    return nullptr;
  }
  const site::Finding& finding = report_.findings[static_cast<std::size_t>(f)];
  if (p < 0 || static_cast<std::size_t>(p) >= finding.places.size()) {
    return nullptr;
  }
  if (finding_at != nullptr) *finding_at = static_cast<std::size_t>(f);
  if (place_at != nullptr) *place_at = static_cast<std::size_t>(p);
  return &finding.places[static_cast<std::size_t>(p)];
}

void SiteCheckWindow::ShowFixes() {
  const QModelIndex current = table_->currentIndex();
  std::size_t f = 0;
  const bool found =
      current.isValid() && PlaceOfRow(current.row(), &f) != nullptr;
  const fix::FixMode mode =
      found ? fix::FixModeOf(report_.findings[f].kind) : fix::FixMode::kNone;
  // Writing a fix needs the apply callback. A finding fixed by hand only opens the editor, so Fix
  // is on for it even without that callback, while Fix all stays off.
  const bool fixable =
      !running_ && callbacks_.apply &&
      (mode == fix::FixMode::kAutomatic || mode == fix::FixMode::kSuggestion);
  fix_button_->setEnabled(fixable ||
                          (!running_ && mode == fix::FixMode::kByHand));
  fix_all_button_->setEnabled(fixable);
  QString tip;
  switch (mode) {
    case fix::FixMode::kAutomatic:
      tip = QStringLiteral("Writes the fix this finding has, after a preview");
      break;
    case fix::FixMode::kSuggestion:
      tip = QStringLiteral(
          "Proposes the one file of that name in the site: "
          "check the preview before Okay");
      break;
    case fix::FixMode::kByHand:
      tip = QStringLiteral(
          "Only you can write it: the editor opens at the "
          "place");
      break;
    case fix::FixMode::kNone:
      tip = QStringLiteral("No one-step fix is known for this finding");
      break;
  }
  fix_button_->setToolTip(tip);
  fix_button_->setAccessibleDescription(tip);
  fix_all_button_->setToolTip(mode == fix::FixMode::kByHand
                                  ? QStringLiteral("Each is written by hand: "
                                                   "use Fix on each in turn")
                                  : tip);
}

// Plans the fixes, shows them as a diff, and hands the changes to the apply callback only if the
// preview is accepted. A finding fixed by hand takes none of these steps and goes to the editor.
void SiteCheckWindow::FixCurrent(bool all) {
  const QModelIndex current = table_->currentIndex();
  std::size_t f = 0;
  std::size_t p = 0;
  if (running_ || !current.isValid() ||
      PlaceOfRow(current.row(), &f, &p) == nullptr) {
    return;
  }
  const site::Finding finding = report_.findings[f];
  if (fix::FixModeOf(finding.kind) == fix::FixMode::kByHand) {
    return EditCurrent();  // an ALT text: the author writes it, at its place
  }
  if (!callbacks_.apply) return;
  // A reference written as one of the site's addresses is fixed as one.
  fix::FixSources sources{
      fs_, reader_, pictures_, shared_verdicts_,
      fix::SiteRulesOf(config_, report_.site_folder).addresses};
  const fix::FixPlan plan = all ? fix::PlanFixesLike(report_, finding, sources)
                                : fix::PlanFix(report_, finding, sources, p);
  std::vector<std::string> not_fixed;
  for (const fix::NotFixed& left : plan.not_fixed) {
    not_fixed.push_back(left.place.document + " line " +
                        std::to_string(left.place.line) + ": " +
                        left.place.reference + " (" + left.reason + ")");
  }
  if (plan.changes.empty()) {
    status_->setText(QStringLiteral("Nothing to fix") +
                     (not_fixed.empty()
                          ? QStringLiteral(".")
                          : QStringLiteral(": ") + Text(not_fixed.front())));
    return;
  }
  bool suggestion = false;
  // One suggestion among the fixes is enough for the warning in the summary.
  for (const fix::PlannedFix& planned : plan.fixes) {
    suggestion = suggestion || planned.suggestion;
  }
  QString summary = QStringLiteral("%1 %2 in %3 %4 of the site %5")
                        .arg(plan.fixes.size())
                        .arg(plan.fixes.size() == 1 ? QStringLiteral("fix")
                                                    : QStringLiteral("fixes"))
                        .arg(plan.changes.size())
                        .arg(plan.changes.size() == 1 ? QStringLiteral("file")
                                                      : QStringLiteral("files"))
                        .arg(Text(plan.site_folder));
  summary += suggestion ? QStringLiteral(
                              ": a suggestion, check it before "
                              "Okay:")
                        : QStringLiteral(":");
  MovePreviewDialog preview(
      QStringLiteral("Fix ") +
          QString::fromLatin1(site::FindingKindTitle(finding.kind)),
      summary, fix::ChangesDiff(plan.site_folder, plan.changes), not_fixed,
      this);
  if (preview.exec() != QDialog::Accepted) return;
  (void)callbacks_.apply(plan.changes);
}

bool SiteCheckWindow::PlaceAt(int row, std::string& document,
                              std::string& reference) const {
  const site::Place* place = PlaceOfRow(row);
  if (place == nullptr) return false;
  // Folder and document are joined with nothing between them, so one of the two has to bring the
  // slash.
  document = report_.site_folder + place->document;
  reference = place->reference;
  return true;
}

void SiteCheckWindow::RowActivated(int row) {
  const site::Place* place = PlaceOfRow(row);
  if (place == nullptr) return;
  // Copied: showing the place may run a check that replaces the report.
  const std::string document = report_.site_folder + place->document;
  const std::uint32_t line = place->line;
  const std::uint32_t column = place->column;
  if (callbacks_.show) callbacks_.show(document, place->reference);
  if (callbacks_.edit_at) (void)callbacks_.edit_at(document, line, column);
}

void SiteCheckWindow::EditCurrent() {
  const QModelIndex current = table_->currentIndex();
  // Without a current row the first one is taken; an empty table gives null and nothing happens.
  const site::Place* place = PlaceOfRow(current.isValid() ? current.row() : 0);
  if (place == nullptr) return;
  const std::string document = report_.site_folder + place->document;
  // edit_at gets the line and column; when it is unset or returns false, edit gets the document
  // without a position.
  if (callbacks_.edit_at &&
      callbacks_.edit_at(document, place->line, place->column)) {
    return;
  }
  if (callbacks_.edit) callbacks_.edit(document);
}

// The ending of `path` alone chooses the format, with HTML for anything but .json and .csv. JSON
// and CSV carry the whole report whatever the filters are; HTML carries the rows on show. Returns
// whether the file was written.
bool SiteCheckWindow::Export(const std::string& path) {
  std::string text;
  if (path.ends_with(".json")) {
    text = site::JsonSiteReport(report_);
  } else if (path.ends_with(".csv")) {
    text = site::CsvSiteReport(report_);
  } else {
    site::HtmlReportContext context;
    context.report_path = path;
    context.made_at = checked_at_;
    context.tool_version = SKEINLY_VERSION;
    context.exported_from = "the site check window";
    const std::size_t total = report_.PlaceCount();
    const int rows = proxy_->rowCount();
    // Fewer rows than places means that a filter hides some: with 3 rows of 40 places, the page
    // gets those 3 and the filters in words. The rows may be sorted differently here, since
    // ShownPart restores the report's order.
    if (static_cast<std::size_t>(rows) < total) {
      std::vector<PlaceIndex> shown;
      for (int row = 0; row < rows; ++row) {
        const QModelIndex index = proxy_->mapToSource(proxy_->index(row, 0));
        const QStandardItem* item = model_->item(index.row(), 0);
        shown.push_back(
            {static_cast<std::size_t>(item->data(kFindingRole).toInt()),
             static_cast<std::size_t>(item->data(kPlaceRole).toInt())});
      }
      context.shown = site::HtmlReportContext::Shown{
          static_cast<std::size_t>(rows), total, FilterWords()};
      text = site::HtmlSiteReport(ShownPart(report_, shown), context);
    } else {
      text = site::HtmlSiteReport(report_, context);
    }
  }
  return fs_.WriteFile(path, text);
}

// Joins the filters that are set with " and ", the kind first. A text filter of logo alone gives
// text "logo"; with no filter the result is empty.
std::string SiteCheckWindow::FilterWords() const {
  std::vector<std::string> words;
  if (kind_filter_->currentData().isValid() &&
      kind_filter_->currentData().toInt() >= 0) {
    words.push_back(std::string("kind ") +
                    site::FindingKindTitle(static_cast<site::FindingKind>(
                        kind_filter_->currentData().toInt())));
  }
  if (!text_filter_->text().isEmpty()) {
    words.push_back("text \"" + text_filter_->text().toStdString() + "\"");
  }
  std::string joined;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : " and ") + word;
  }
  return joined;
}

void SiteCheckWindow::ExportWithDialog() {
  struct Format {
    QString filter;
    const char* extension;
  };
  const Format formats[] = {
      {QStringLiteral("HTML report (*.html)"), ".html"},
      {QStringLiteral("JSON (*.json)"), ".json"},
      {QStringLiteral("CSV (*.csv)"), ".csv"},
  };
  // encodeName and decodeName convert between Qt's strings and the bytes of file names, which is
  // what the path functions here work on. Text is used for display.
  const auto local = [](const QString& path) {
    return QFile::encodeName(path).toStdString();
  };
  std::vector<std::string> candidates;
  // In order of preference for ExportFolder: the last successful export, then documents, then
  // home. writableLocation may name a folder that does not exist, hence the test below.
  if (!last_export_folder_.empty()) candidates.push_back(last_export_folder_);
  for (const auto location :
       {QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QDir(folder).exists()) {
      candidates.push_back(local(folder));
    }
  }
  const QDate today = QDate::currentDate();
  QFileDialog dialog(
      this, QStringLiteral("Export the site report"),
      QFile::decodeName(ExportFolder(report_.site_folder, candidates).c_str()));
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const Format& format : formats) filters << format.filter;
  dialog.setNameFilters(filters);
  dialog.selectFile(QString::fromLatin1(
      ReportFileName(today.year(), today.month(), today.day()).c_str()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  const char* extension = formats[0].extension;
  for (const Format& format : formats) {
    if (dialog.selectedNameFilter() == format.filter) {
      extension = format.extension;
    }
  }
  // The chosen filter adds its extension only to a name without one, and Export goes by the name:
  // "report" under CSV becomes report.csv, while "report.json" under HTML is written as JSON.
  const std::string path =
      WithExtension(local(dialog.selectedFiles().front()), extension);
  const QString shown = Text(path);
  if (!Export(path)) {
    status_->setText(QStringLiteral("The report could not be written to ") +
                     shown + QStringLiteral("."));
    return;
  }
  // Remembered only after a successful write, so a folder that failed does not replace the last
  // good one.
  last_export_folder_ = SplitPath(path).first;
  status_->setText(QStringLiteral("The report was written to ") + shown +
                   QStringLiteral("."));
}

// Does nothing before the first run or when the worker is already joined, so calling it twice is
// harmless. It waits for the thread to return, not for the messages it has queued, which is why
// those carry a generation.
void SiteCheckWindow::Join() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace skeinly::ui
