/*
 * Lets the user rename or move a file or folder of a site from a file list and a folder list, by
 * context menu, dialog or drag, and undo the last change. Each request ends in Move, which plans
 * on a worker thread while PlanProgress shows how far it is. The worker touches the user interface
 * only through queued calls, the last of which is Planned; that joins the thread, shows the
 * preview and, once agreed to, hands the plan to Apply. Moves, fixes and Undo share one journal
 * file, and none of them starts while a plan is being made.
 */
#include "ui/site_moves.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "fix/move_apply.h"
#include "scan/path_rules.h"
#include "site/site_config.h"
#include "ui/keyboard_menu.h"
#include "ui/move_preview_dialog.h"
#include "ui/move_targets.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {
namespace {

// The part after the last slash: "/www/a.html" gives "a.html". Without a slash rfind gives npos,
// npos + 1 wraps to 0, and the whole path comes back.
std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// What a write or undo that did not happen left, in words.
std::string Described(const fix::ApplyOutcome& outcome) {
  // Each entry starts its own line, so the text can be appended straight to a finished sentence;
  // with three empty lists nothing is added.
  std::string text;
  for (const std::string& path : outcome.changed) {
    text += "\nChanged since the preview, not overwritten: " + path;
  }
  for (const std::string& path : outcome.write_protected) {
    text += "\nRead-only, not replaced: " + path;
  }
  for (const std::string& path : outcome.not_restored) {
    text += "\nCould not be put back: " + path;
  }
  return text;
}

// The bytes of what was typed over `proposed`, name by name: a name left
// as shown keeps the proposal's own bytes, which need not be UTF-8 (a name
// in another encoding shows in other characters, which must not become its
// name); a name typed anew is UTF-8.
std::string Typed(const QString& text, const std::string& proposed) {
  std::vector<std::string> shown_names;
  // Splits at slashes, and the last name is added before the loop ends, so an empty proposal still
  // gives one empty name. For that last name the length, npos - at, is cut by substr to what is
  // left.
  for (std::size_t at = 0;;) {
    const std::size_t slash = proposed.find('/', at);
    shown_names.push_back(proposed.substr(at, slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  std::string bytes;
  const QStringList names = text.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (i > 0) bytes += '/';
    const auto n = static_cast<std::size_t>(i);
    // Names are paired by position. If "news/a.html" was proposed and "old/a.html" typed, "old" is
    // converted from the text and "a.html" keeps its original bytes; a position past the
    // proposal's last name is converted too.
    bytes += n < shown_names.size() && names[i] == TextFromBytes(shown_names[n])
                 ? shown_names[n]
                 : BytesFromText(names[i]);
  }
  return bytes;
}

}  // namespace

PlanProgress::PlanProgress(const std::string& site, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("MovePlanProgress"));
  setWindowTitle(QStringLiteral("Planning the move"));
  setAccessibleName(windowTitle());
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("Reading the documents of %1\u2026")
                          .arg(TextFromBytes(site)),
                      this);
  label_->setObjectName(QStringLiteral("MovePlanStatus"));
  layout->addWidget(label_);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("MovePlanBar"));
  bar_->setAccessibleName(QStringLiteral("Documents read"));
  // An empty range makes the bar a busy indicator until the first Show brings a count.
  bar_->setRange(0, 0);
  layout->addWidget(bar_);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  // Cancel goes through reject, as Escape does, so whoever listens to the rejected signal hears of
  // both.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(cancel, 0, Qt::AlignRight);
}

// Must run on the user-interface thread; the worker reaches it through a queued call. A total of 0
// leaves the bar busy, as its range is then empty again.
void PlanProgress::Show(std::size_t read, std::size_t total) {
  bar_->setRange(0, static_cast<int>(total));
  bar_->setValue(static_cast<int>(read));
  const QString words =
      QStringLiteral("%1 of %2 documents read").arg(read).arg(total);
  bar_->setFormat(words);
  bar_->setAccessibleDescription(words);
}

SiteMoves::SiteMoves(QWidget& window, QListView& file1, QListView& dir1,
                     Services services, Callbacks callbacks,
                     std::function<std::string(int row)> file_at,
                     std::function<std::string(int row)> folder_at)
    : window_(window),
      file1_(file1),
      dir1_(dir1),
      file1_viewport_(file1.viewport()),
      dir1_viewport_(dir1.viewport()),
      services_(std::move(services)),
      callbacks_(std::move(callbacks)),
      file_at_(std::move(file_at)),
      folder_at_(std::move(folder_at)) {
  // With this policy the list opens no menu itself but emits customContextMenuRequested, which
  // eventFilter can also emit for a key.
  file1_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&file1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            // Reads the flag eventFilter set and clears it in one step, so one keyboard request
            // does not mark the next one.
            ShowFileMenu(at, std::exchange(keyboard_menu_, false));
          });
  file1_.installEventFilter(this);
  // Mouse and drag events of an item view arrive at its viewport and key presses at the view
  // itself, hence filters on both.
  file1_viewport_->installEventFilter(this);
  dir1_.setAcceptDrops(true);
  dir1_viewport_->installEventFilter(this);
  auto* undo = new QShortcut(QKeySequence::Undo, &window_);
  undo->setObjectName(QStringLiteral("UndoMoveShortcut"));
  connect(undo, &QShortcut::activated, this, &SiteMoves::Undo);
}

// The worker uses this object and its services, so it must end before they go. Setting cancel_
// first lets the plan stop early instead of being waited for in full, and a std::thread destroyed
// while joinable would end the program.
SiteMoves::~SiteMoves() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

// Both are needed: the mover does the changes, and the journal path is where they are recorded for
// Undo.
bool SiteMoves::Offered() const {
  return services_.mover != nullptr && !services_.journal_path.empty();
}

// The journal file's existence is what stands for something to undo; nothing is kept in memory, so
// it is asked of the disk each time.
bool SiteMoves::CanUndo() const {
  return Offered() && !Planning() &&
         services_.mover->Exists(services_.journal_path);
}

// An empty `path` stands for no entry: Rename and Move to are then disabled, while Undo depends on
// CanUndo alone.
void SiteMoves::AddActions(QMenu& menu, const std::string& path) {
  menu.addSeparator();
  const bool can_move = Offered() && !Planning() && !path.empty();
  const QString not_offered = !Offered()
                                  ? QStringLiteral("Moving is not available")
                                  : QStringLiteral("No file or folder here");
  const auto add = [&](const char* text, const char* name, bool enabled,
                       const QString& tip, auto run) {
    // The labels may hold an ellipsis, which Latin-1 lacks, so they are read as UTF-8; the object
    // names are plain ASCII.
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    if (!enabled) action->setToolTip(tip);
    // Run once the menu has closed, never inside its own event loop.
    connect(action, &QAction::triggered, this,
            [this, run] { QTimer::singleShot(0, this, run); });
    return action;
  };
  add("Rename\u2026", "RenameAction", can_move, not_offered,
      [this, path] { AskRename(path); });
  add("Move to\u2026", "MoveToAction", can_move, not_offered,
      [this, path] { AskMoveTo(path); });
  QAction* undo = add("Undo the last move or fix", "UndoMoveAction", CanUndo(),
                      QStringLiteral("No move to undo"), [this] { Undo(); });
  undo->setShortcut(QKeySequence::Undo);
  // A QMenu shows no tool tips by default, and here they carry the reason an entry is disabled.
  menu.setToolTipsVisible(true);
}

void SiteMoves::ShowFileMenu(const QPoint& at, bool from_keyboard) {
  const QModelIndex row = file1_.indexAt(at);
  QMenu menu(&file1_);
  menu.setObjectName(QStringLiteral("FileMenu"));
  // The actions capture the path by value and run with this object as context, so they can still
  // run after this local menu is gone.
  AddActions(menu, row.isValid() ? file_at_(row.row()) : std::string());
  RunMenu(menu, file1_.viewport()->mapToGlobal(at), from_keyboard);
}

void SiteMoves::AskRename(const std::string& path) {
  const QString name = TextFromBytes(NameOf(path));
  QInputDialog dialog(&window_);
  dialog.setObjectName(QStringLiteral("RenameDialog"));
  dialog.setWindowTitle(QStringLiteral("Rename"));
  dialog.setLabelText(QStringLiteral("New name of %1 (every reference to it "
                                     "follows):")
                          .arg(name));
  dialog.setTextValue(name);
  dialog.setOkButtonText(QStringLiteral("Okay"));
  if (dialog.exec() != QDialog::Accepted) return;
  std::string why;
  // Typed gets the same name the dialog was filled with; otherwise an untouched name would not be
  // recognised and its bytes would be converted. An empty result is a refusal, with the reason in
  // `why`.
  const std::string to =
      RenameTarget(path, Typed(dialog.textValue(), NameOf(path)), why);
  if (to.empty()) return Tell("MoveRefused", TextFromBytes(why));
  Move(path, to);
}

void SiteMoves::AskMoveTo(const std::string& path) {
  if (!Offered()) return;
  const std::string site = SiteFolderForMove(
      path, callbacks_.sites ? callbacks_.sites() : std::vector<std::string>{},
      services_.fs);
  QInputDialog dialog(&window_);
  dialog.setObjectName(QStringLiteral("MoveToDialog"));
  dialog.setWindowTitle(QStringLiteral("Move to"));
  dialog.setLabelText(
      QStringLiteral("Where %1 goes, from the site folder %2 (end it in / to "
                     "move it into that folder):")
          .arg(TextFromBytes(NameOf(path)), TextFromBytes(site)));
  dialog.setTextValue(TextFromBytes(PathInSite(site, path)));
  dialog.setOkButtonText(QStringLiteral("Okay"));
  if (dialog.exec() != QDialog::Accepted) return;
  std::string why;
  // The path is compared with the one proposed above, from the same site folder, so that folders
  // left as shown keep their bytes.
  const std::string to =
      MoveTarget(site, Typed(dialog.textValue(), PathInSite(site, path)), why);
  if (to.empty()) return Tell("MoveRefused", TextFromBytes(why));
  Move(path, to);
}

// Returns as soon as the worker has started; the outcome arrives in Planned. The configuration is
// read first, so a site whose configuration cannot be used is refused before any thread or dialog
// exists.
void SiteMoves::Move(const std::string& from, const std::string& to) {
  if (!Offered() || Planning()) return;
  const std::string site = SiteFolderForMove(
      from, callbacks_.sites ? callbacks_.sites() : std::vector<std::string>{},
      services_.fs);
  // The site's skeinly.toml names its pages, the files whose links follow,
  // and its addresses, a link written as one of which follows as one.
  const site::SiteConfigRead config = site::LoadSiteConfig(site, services_.fs);
  if (!config.config) {
    return Tell("MoveRefused",
                QStringLiteral("Nothing was moved: the site's configuration "
                               "cannot be used: ") +
                    TextFromBytes(config.error));
  }
  const fix::SiteRules rules = fix::SiteRulesOf(*config.config, site);
  // Reset before the thread starts, as an earlier cancelled plan leaves it set.
  cancel_ = false;
  // Created now but opened only by the timer below. The dialog is that timer's context, so a plan
  // that ends within 400 ms deletes the dialog and the timer does nothing.
  progress_ = new PlanProgress(site, &window_);
  connect(progress_, &QDialog::rejected, this, [this] { cancel_ = true; });
  // A plan done at once shows no window; a long one shows its progress.
  QTimer::singleShot(400, progress_,
                     [progress = progress_] { progress->open(); });
  // Paths and rules are captured by copy because Move returns while the thread still runs. The
  // services are reached through `this`, which the join in the destructor keeps alive long enough.
  worker_ = std::thread([this, site, from, to, rules] {
    // With 1000 documents the step is 10, so 10, 20, 30 and so on are sent. With 50 the division
    // gives 0, raised to 1 to avoid a remainder by zero, and each count is sent. The final count
    // passes whatever the step.
    const auto post = [this](std::size_t read, std::size_t total) {
      // A bar moves in at most a hundred steps: a site of many documents
      // sends no flood of events.
      if (read != total && read % std::max<std::size_t>(1, total / 100) != 0) {
        return;
      }
      QMetaObject::invokeMethod(
          this,
          [this, read, total] {
            // The dialog is a child of the window and may be gone when this queued call runs.
            if (progress_) progress_->Show(read, total);
          },
          Qt::QueuedConnection);
    };
    fix::PlanOutcome outcome =
        fix::PlanMove(site, from, to, services_.plan_fs, *services_.mover,
                      services_.plan_folders, rules, {&cancel_, post});
    // Posted after the progress calls from the same thread to the same object, so they are
    // delivered before it. The lambda is mutable so that the outcome can be moved on.
    QMetaObject::invokeMethod(
        this,
        [this, outcome = std::move(outcome)]() mutable {
          Planned(std::move(outcome));
        },
        Qt::QueuedConnection);
  });
}

void SiteMoves::Planned(fix::PlanOutcome outcome) {
  // Joined before anything else, since Move assigns a new thread to worker_ and assigning over a
  // joinable one would end the program. The wait is short: posting this call was the worker's last
  // step.
  if (worker_.joinable()) worker_.join();
  delete progress_.data();
  // The user asked for the cancel, so no message follows.
  if (outcome.cancelled) return;
  if (!outcome.plan) {
    return Tell("MoveRefused", QStringLiteral("Nothing was moved: ") +
                                   TextFromBytes(outcome.error) +
                                   QStringLiteral("."));
  }
  // Nothing has been written up to here; Apply is reached only when the preview is accepted.
  MovePreviewDialog preview(*outcome.plan, &window_);
  if (preview.exec() != QDialog::Accepted) return;
  Apply(*outcome.plan);
}

void SiteMoves::Apply(const fix::MovePlan& plan) {
  // The journal's folder is made first: for "/x/y/log" that is "/x/y". The result is dropped, and
  // what the user is told rests on ApplyMove's outcome alone.
  const std::string& journal = services_.journal_path;
  (void)platform::MakeFolders(*services_.mover,
                              journal.substr(0, journal.rfind('/')));
  const fix::ApplyOutcome outcome =
      fix::ApplyMove(plan, journal, services_.fs, *services_.mover);
  if (outcome.done) {
    if (callbacks_.moved) callbacks_.moved(plan.from, plan.to);
    return;
  }
  Tell("MoveFailed", TextFromBytes("Nothing was moved: " + outcome.error + "." +
                                   Described(outcome)));
}

// False means nothing was reported as done: without a message when moving is not offered or a plan
// is under way, otherwise after telling why. Success writes to the same journal as a move, so it
// replaces a move as what Undo acts on.
bool SiteMoves::ApplyChanges(const std::vector<fix::FileChange>& changes) {
  if (!Offered() || Planning()) return false;
  const std::string& journal = services_.journal_path;
  (void)platform::MakeFolders(*services_.mover,
                              journal.substr(0, journal.rfind('/')));
  const fix::ApplyOutcome outcome =
      fix::ApplyChanges(changes, journal, services_.fs, *services_.mover);
  if (outcome.done) {
    // Two empty paths tell the listener that files changed without naming a move from one path to
    // another; Undo does the same.
    if (callbacks_.moved) callbacks_.moved({}, {});
    return true;
  }
  Tell("FixFailed", TextFromBytes("Nothing was fixed: " + outcome.error + "." +
                                  Described(outcome)));
  return false;
}

void SiteMoves::Undo() {
  if (!Offered() || Planning()) return;
  const fix::ApplyOutcome outcome =
      fix::UndoMove(services_.journal_path, services_.fs, *services_.mover);
  if (outcome.done) {
    if (callbacks_.moved) callbacks_.moved({}, {});
    return;
  }
  // Compares the error's exact words, so rewording them in UndoMove would turn this plain message
  // into the failure one.
  Tell("UndoFailed",
       TextFromBytes(outcome.error == "nothing to undo"
                         ? std::string("There is no move to undo.")
                         : "The last move was not undone: " + outcome.error +
                               "." + Described(outcome)));
}

// Blocks until the box is closed, with events still handled meanwhile. `name` becomes the box's
// object name and is not shown.
void SiteMoves::Tell(const char* name, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel Skeinly"), text,
                  QMessageBox::Ok, &window_);
  box.setObjectName(QString::fromLatin1(name));
  box.exec();
}

bool SiteMoves::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == &file1_ || watched == file1_viewport_) &&
      event->type() == QEvent::ContextMenu) {
    // Only notes how the menu was asked for. Returning false lets the list go on to emit
    // customContextMenuRequested, whose handler reads the flag.
    keyboard_menu_ = static_cast<QContextMenuEvent*>(event)->reason() !=
                     QContextMenuEvent::Mouse;
    return false;
  }
  if (watched == &file1_ && event->type() == QEvent::KeyPress &&
      AsksForMenu(*static_cast<QKeyEvent*>(event))) {
    const QModelIndex current = file1_.currentIndex();
    // The menu opens at the middle of the current entry; without one, the 1 by 1 rectangle has its
    // centre at (0, 0), the list's corner.
    const QRect rect = current.isValid() ? file1_.visualRect(current)
                                         : QRect(QPoint(0, 0), QSize(1, 1));
    keyboard_menu_ = true;
    emit file1_.customContextMenuRequested(rect.center());
    // Consumed, so that the list does not handle the same key press as well.
    return true;
  }
  if (watched == file1_viewport_) return DragEvent(file1_, event, file_at_);
  if (watched == dir1_viewport_) {
    // The folder list is both drop target and drag source: DropEvent takes the drag and drop
    // events, and what it leaves goes on to DragEvent.
    return DropEvent(event) || DragEvent(dir1_, event, folder_at_);
  }
  return false;
}

bool SiteMoves::DragEvent(QListView& view, QEvent* event,
                          const std::function<std::string(int)>& path_at) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex at = view.indexAt(mouse->position().toPoint());
    // A row of -1 records a press that can start no drag: another button, or empty space.
    const int row =
        mouse->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
    (void)press_.Press(row, Offered(), mouse->position().toPoint());
    return false;  // the list still selects the entry
  }
  if (event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (const std::optional<int> row = press_.Move(
            mouse->buttons() & Qt::LeftButton, mouse->position().toPoint(),
            QApplication::startDragDistance())) {
      const std::string path = path_at(*row);
      if (path.empty() || Planning()) return false;
      auto* drag = new QDrag(&view);
      drag->setMimeData(NewPathDragData(path));
      // Blocks until the drag ends, so a drop on the folder list is handled inside this call.
      drag->exec(Qt::MoveAction);
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease) press_.Release();
  return false;
}

// The folder under `at` that may take `path`, or empty when a drop there is refused. Asked on each
// drag move and again at the drop.
std::string SiteMoves::DropFolder(const QPoint& at,
                                  const std::string& path) const {
  if (!Offered() || Planning()) return {};
  const QModelIndex row = dir1_.indexAt(at);
  if (!row.isValid()) return {};
  const std::string folder = folder_at_(row.row());
  // Not onto itself, into itself, or where it is already.
  const std::string parent =
      path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
  // For "/www/a.html" the parent is "/www". For "/a.html" the slash is at 0, and the minimum
  // length of 1 gives "/" instead of an empty string.
  if (folder == path || folder == parent ||
      folder.starts_with(scan::DocumentFolder(path))) {
    return {};
  }
  return folder;
}

bool SiteMoves::DropEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const std::optional<std::string> path = DraggedPath(drag->mimeData());
      // Not a path dragged from these lists: left to the other handlers.
      if (!path) return false;
      const std::string folder = DropFolder(drag->position().toPoint(), *path);
      if (folder.empty()) {
        // Entered all the same, so the moves over other rows are asked.
        if (event->type() == QEvent::DragEnter) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        // Handled even when refused, so that the list's own drag handling does not answer instead.
        return true;
      }
      drag->setDropAction(Qt::MoveAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<std::string> path = DraggedPath(drop->mimeData());
      if (!path) return false;
      const std::string folder = DropFolder(drop->position().toPoint(), *path);
      if (folder.empty()) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::MoveAction);
      drop->accept();
      // Deferred until the drop has returned, because Move can open message boxes and these should
      // not run inside the drag's own event loop. Both paths are captured by copy, as the event is
      // gone by then.
      QTimer::singleShot(0, this, [this, from = *path, folder] {
        Move(from, scan::DocumentFolder(folder));
      });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace skeinly::ui
