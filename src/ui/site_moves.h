#ifndef SKEINLY_UI_SITE_MOVES_H_
#define SKEINLY_UI_SITE_MOVES_H_

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "fix/move_plan.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "ui/link_drag.h"

class QLabel;
class QListView;
class QMenu;
class QProgressBar;
class QWidget;

namespace skeinly::ui {

// The window of a move's plan in progress: the documents read of the
// site's, and Cancel (also Escape and the close box), which rejects it.
class PlanProgress : public QDialog {
 public:
  PlanProgress(const std::string& site, QWidget* parent);
  void Show(std::size_t read, std::size_t total);

 private:
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

// Moving and renaming the files and folders of the lists with every
// reference of the site following: the file and folder lists' "Rename…",
// "Move to…" and "Undo the last move", and dragging a file or folder onto a
// folder of the folder list. The move is planned off the user-interface
// thread (a progress window with Cancel shows on a large site), previewed as
// a diff, and written only when the preview's Okay agrees; the journal of
// the last move is the one `skeinly-fix undo` reads too.
class SiteMoves : public QObject {
 public:
  struct Services {
    platform::FileSystem& fs;  // checks and writes, on this thread
    // The plan reads through these from its own thread.
    platform::FileSystem& plan_fs;
    platform::FolderReader& plan_folders;
    // Null, or an empty `journal_path`: nothing is offered.
    platform::FileMover* mover = nullptr;
    std::string journal_path;
  };
  struct Callbacks {
    // Folders that may be the site of a move (SiteFolderForMove), asked at
    // each move.
    std::function<std::vector<std::string>()> sites;
    // A move (from `from` to `to`) or an undo (both empty) was written.
    std::function<void(const std::string& from, const std::string& to)> moved;
  };

  // `file_at(row)` and `folder_at(row)` are the paths of the rows of `file1`
  // and `dir1`; `window` and both views must outlive this object.
  SiteMoves(QWidget& window, QListView& file1, QListView& dir1,
            Services services, Callbacks callbacks,
            std::function<std::string(int row)> file_at,
            std::function<std::string(int row)> folder_at);
  ~SiteMoves() override;

  // Adds "Rename…", "Move to…" for `path` (empty: disabled) and "Undo the
  // last move" to a context menu.
  void AddActions(QMenu& menu, const std::string& path);
  void AskRename(const std::string& path);
  void AskMoveTo(const std::string& path);
  // Plans moving `from` to `to` (into it when `to` ends in "/"), then shows
  // the preview; nothing while another plan is made.
  void Move(const std::string& from, const std::string& to);
  // Writes `changes` (files edited where they are) all or nothing, kept in
  // the journal for Undo, saying why when nothing was written; true when
  // written.
  bool ApplyChanges(const std::vector<fix::FileChange>& changes);
  // Undoes the last move or change, saying why when it cannot be.
  void Undo();
  bool CanUndo() const;
  bool Planning() const { return worker_.joinable(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Offered() const;
  void ShowFileMenu(const QPoint& at, bool from_keyboard);
  bool DragEvent(QListView& view, QEvent* event,
                 const std::function<std::string(int)>& path_at);
  bool DropEvent(QEvent* event);
  // The folder a path dropped at `at` on the folder list goes into; empty
  // when it cannot go there, or no move is offered or one is being planned.
  std::string DropFolder(const QPoint& at, const std::string& path) const;
  void Planned(fix::PlanOutcome outcome);
  void Apply(const fix::MovePlan& plan);
  void Tell(const char* name, const QString& text);

  QWidget& window_;
  QListView& file1_;
  QListView& dir1_;
  // Compared with, never called: events reach the filter while the views
  // are taken down.
  QWidget* const file1_viewport_;
  QWidget* const dir1_viewport_;
  Services services_;
  Callbacks callbacks_;
  std::function<std::string(int)> file_at_;
  std::function<std::string(int)> folder_at_;
  LinkPress press_;
  bool keyboard_menu_ = false;

  std::atomic<bool> cancel_{false};
  std::thread worker_;
  QPointer<PlanProgress> progress_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_SITE_MOVES_H_
