#ifndef SKEINLY_FIX_MOVE_APPLY_H_
#define SKEINLY_FIX_MOVE_APPLY_H_

#include <string>
#include <vector>

#include "fix/move_plan.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"

namespace skeinly::fix {

// What writing a plan, or undoing one, did. Either everything was done
// (`done`) or nothing is changed: a failure half-way puts back what was
// written and renamed.
struct ApplyOutcome {
  bool done = false;
  // Files changed by someone since the plan was made (or since the move,
  // for an undo): never overwritten, so nothing was written.
  std::vector<std::string> changed;
  // Files their owner made read-only: never replaced, so nothing was
  // written.
  std::vector<std::string> write_protected;
  // What failed, when something did; and, in the rare case that putting
  // back failed too, which files or names could not be put back.
  std::string error;
  std::vector<std::string> not_restored;
};

// Writes the plan: checks that no file changed since it was read and none
// is read-only, saves the journal at `journal_path` (the only undo, taking
// the place of an older one), saves each changed file atomically, makes
// the new folders and renames (through a free name beside the old one, so
// a rename in letter case only works where case is ignored too).
ApplyOutcome ApplyMove(const MovePlan& plan, const std::string& journal_path,
                       platform::FileSystem& fs, platform::FileMover& mover);

// Writes `changes` (files edited where they are, none renamed) all or
// nothing as ApplyMove writes a plan, the journal at `journal_path` taking
// the place of an older one.
ApplyOutcome ApplyChanges(const std::vector<FileChange>& changes,
                          const std::string& journal_path,
                          platform::FileSystem& fs, platform::FileMover& mover);

// Undoes what the journal at `journal_path` holds, the last ApplyMove or
// ApplyChanges: every file gets its bytes back, and after a move the old
// name, the folders the move made being removed. All or nothing as
// ApplyMove; the journal is removed when done. An error "nothing to undo"
// when there is no journal.
ApplyOutcome UndoMove(const std::string& journal_path, platform::FileSystem& fs,
                      platform::FileMover& mover);

}  // namespace skeinly::fix

#endif  // SKEINLY_FIX_MOVE_APPLY_H_
