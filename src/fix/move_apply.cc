/*
 * Writes a planned set of edits and an optional rename to disk all or nothing, and takes the last
 * one back later from a journal file. Both apply functions turn their input into one Journal, and
 * WriteJournaled checks the files, saves the journal first, then the new bytes, the folders and
 * the rename. UndoMove parses that journal and goes the other way, starting with the rename. Each
 * direction runs its writes and renames through a Steps object, which remembers how to reverse
 * each one, so a failure part-way ends in Fail and PutBack.
 */
#include "fix/move_apply.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "platform/ascii.h"

namespace skeinly::fix {

namespace {

// ReadJournal refuses text that does not begin with exactly these bytes, so changing them makes
// the journals already on disk impossible to undo.
constexpr std::string_view kJournalHeader = "skeinly-fix journal 1\n";

// What the journal keeps of a move or of edits: enough to put back every
// byte and name.
struct Journal {
  // Decides the layout too: `from` and `to` are stored only when this is true.
  bool move = false;  // else only files were edited, none renamed
  std::string from;
  std::string to;
  // Made in this order and removed in reverse, so an outer folder has to stand before one inside
  // it.
  std::vector<std::string> new_folders;
  struct File {
    std::string path;        // before the move
    std::string moved_path;  // after it
    std::string before;
    // Kept so that an undo can tell whether the file was edited since, and can put these bytes
    // back if the undo itself fails.
    std::string after;
  };
  std::vector<File> files;
};

// The byte count goes first, so paths and file contents may hold newlines or any other byte
// without escaping: "img/a.gif" becomes "9", a newline, the nine bytes and a newline.
void Field(std::string& out, std::string_view bytes) {
  out += std::to_string(bytes.size());
  out += '\n';
  out.append(bytes);
  out += '\n';
}

// The order of the fields under each tag must match the order ReadJournal takes them in, as the
// fields carry no names.
std::string WriteJournal(const Journal& journal) {
  std::string out(kJournalHeader);
  if (journal.move) {
    out += "move\n";
    Field(out, journal.from);
    Field(out, journal.to);
  } else {
    out += "edit\n";
  }
  for (const std::string& folder : journal.new_folders) {
    out += "folder\n";
    Field(out, folder);
  }
  for (const Journal::File& file : journal.files) {
    out += "file\n";
    Field(out, file.path);
    Field(out, file.moved_path);
    Field(out, file.before);
    Field(out, file.after);
  }
  return out;
}

// A cursor over the journal text, which it only views, so the text must outlive it. After a failed
// Field the position may already be past the length line, so the caller has to give up rather than
// try again.
class JournalReader {
 public:
  explicit JournalReader(std::string_view text) : text_(text) {}

  std::optional<std::string_view> Line() {
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return line;
  }
  bool Field(std::string& out) {
    std::optional<std::string_view> length = Line();
    if (!length || length->empty()) return false;
    std::size_t n = 0;
    for (char c : *length) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    // The first test keeps the subtraction in the second from wrapping below zero. With "3\nabc\n"
    // the length line leaves at_ at 2 and 4 bytes to go; n is 3, one byte is left over, and
    // text_[5] is the closing newline, so at_ ends at 6.
    if (n > text_.size() - at_ || text_.size() - at_ - n < 1 ||
        text_[at_ + n] != '\n') {
      return false;
    }
    out.assign(text_.substr(at_, n));
    at_ += n + 1;
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<Journal> ReadJournal(std::string_view text) {
  if (!text.starts_with(kJournalHeader)) return std::nullopt;
  JournalReader reader(text.substr(kJournalHeader.size()));
  Journal journal;
  const std::optional<std::string_view> kind = reader.Line();
  journal.move = kind == "move";
  // A missing kind line compares unequal to both words, so it is refused here as an unknown kind
  // is.
  if (journal.move ? !reader.Field(journal.from) || !reader.Field(journal.to)
                   : kind != "edit") {
    return std::nullopt;
  }
  // A journal may end right after its kind, which gives one without files or folders; a field or
  // tag that cannot be read discards the whole journal.
  while (!reader.AtEnd()) {
    std::optional<std::string_view> tag = reader.Line();
    if (tag == "folder") {
      if (!reader.Field(journal.new_folders.emplace_back()))
        return std::nullopt;
    } else if (tag == "file") {
      Journal::File& file = journal.files.emplace_back();
      if (!reader.Field(file.path) || !reader.Field(file.moved_path) ||
          !reader.Field(file.before) || !reader.Field(file.after)) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return journal;
}

// The steps of one write, each with the step that takes it back: on a
// failure the steps done are taken back, last first.
class Steps {
 public:
  // The undo steps capture `this`, so the object must stay where it is while it holds any.
  Steps(platform::FileSystem& fs, platform::FileMover& mover)
      : fs_(fs), mover_(mover) {}

  // Saves `bytes` at `path`, where `old` was (nullopt: nothing was).
  bool Write(const std::string& path, std::string bytes,
             std::optional<std::string> old) {
    // A failed write records no undo step, so PutBack leaves this path alone.
    if (!fs_.WriteFile(path, bytes)) return Failed("cannot write " + path);
    // The test is whether `old` holds a value, not whether it is empty: an existing file of zero
    // bytes is written back, not removed.
    undo_.push_back({path, [this, path, old = std::move(old)] {
                       return old ? fs_.WriteFile(path, *old)
                                  : mover_.RemoveFile(path);
                     }});
    return true;
  }

  bool MakeFolder(const std::string& path) {
    if (!mover_.MakeFolder(path)) return Failed("cannot make folder " + path);
    undo_.push_back(
        {path, [this, path] { return mover_.RemoveEmptyFolder(path); }});
    return true;
  }

  // Renames through a free name beside `from`, so that a name differing in
  // letter case only is a rename on every file system.
  bool Rename(const std::string& from, const std::string& to) {
    // For "/site/img/a.gif" this is "/site/img/"; without a slash, npos + 1 wraps to 0 and the
    // parent is empty.
    const std::string parent = from.substr(0, from.rfind('/') + 1);
    std::string temporary;
    for (int i = 0; i < 100; ++i) {
      temporary = parent + ".skeinly-move-" + std::to_string(::getpid()) + "-" +
                  std::to_string(i);
      if (!mover_.Exists(temporary)) break;
    }
    // Each half has its own undo step, so if the second fails, PutBack still brings the temporary
    // name back to `from`.
    return RenameOnce(from, temporary) && RenameOnce(temporary, to);
  }

  // Takes every step back; false (naming what stayed) when one cannot be.
  bool PutBack(std::vector<std::string>& not_restored) {
    // Goes on after a step that fails, so that as much as possible is restored and each path that
    // stayed is named.
    bool all = true;
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
      if (!it->second()) {
        all = false;
        not_restored.push_back(it->first);
      }
    }
    undo_.clear();
    return all;
  }

  const std::string& error() const { return error_; }

 private:
  bool RenameOnce(const std::string& from, const std::string& to) {
    if (!mover_.Rename(from, to)) {
      return Failed("cannot rename " + from + " to " + to);
    }
    undo_.push_back(
        {from, [this, from, to] { return mover_.Rename(to, from); }});
    return true;
  }

  bool Failed(std::string error) {
    error_ = std::move(error);
    return false;
  }

  platform::FileSystem& fs_;
  platform::FileMover& mover_;
  // The path to name in not_restored if the step cannot be taken back, and the step itself.
  std::vector<std::pair<std::string, std::function<bool()>>> undo_;
  std::string error_;
};

// Files that are not as `expected` now, or may not be written.
void CheckFiles(
    const std::vector<std::pair<std::string, const std::string*>>& expected,
    platform::FileSystem& fs, ApplyOutcome& outcome) {
  // Looks at every file instead of stopping at the first, so the outcome lists them all. One that
  // cannot be read counts as changed.
  for (const auto& [path, bytes] : expected) {
    std::optional<std::string> now = fs.ReadFile(path);
    if (!now || *now != *bytes) {
      outcome.changed.push_back(path);
    } else if (fs.IsWriteProtected(path)) {
      outcome.write_protected.push_back(path);
    }
  }
}

// For failures after the first step may have been taken; `done` stays false.
ApplyOutcome Fail(Steps& steps, ApplyOutcome outcome) {
  outcome.error = steps.error();
  steps.PutBack(outcome.not_restored);
  return outcome;
}

// Writes what `journal` records, after the journal itself: every file's
// new bytes, the new folders, the rename.
ApplyOutcome WriteJournaled(const Journal& journal,
                            const std::string& journal_path,
                            platform::FileSystem& fs,
                            platform::FileMover& mover) {
  ApplyOutcome outcome;
  std::vector<std::pair<std::string, const std::string*>> expected;
  for (const Journal::File& file : journal.files) {
    expected.emplace_back(file.path, &file.before);
  }
  // Runs before anything is written, so the early returns below have nothing to take back.
  CheckFiles(expected, fs, outcome);
  if (!outcome.changed.empty() || !outcome.write_protected.empty()) {
    outcome.error = "nothing was written";
    return outcome;
  }
  if (journal.move && !mover.Exists(journal.from)) {
    outcome.error = "nothing is at " + journal.from + " any more";
    return outcome;
  }
  Steps steps(fs, mover);
  // The older journal is read before it is replaced, so a later failure brings it back and the
  // earlier change can still be undone.
  if (!steps.Write(journal_path, WriteJournal(journal),
                   fs.ReadFile(journal_path))) {
    return Fail(steps, std::move(outcome));
  }
  // Files are written under their old paths, so this has to come before the rename.
  for (const Journal::File& file : journal.files) {
    if (!steps.Write(file.path, file.after, file.before)) {
      return Fail(steps, std::move(outcome));
    }
  }
  // The folders come before the rename because its target may lie inside them.
  for (const std::string& folder : journal.new_folders) {
    if (!steps.MakeFolder(folder)) return Fail(steps, std::move(outcome));
  }
  if (journal.move && !steps.Rename(journal.from, journal.to)) {
    return Fail(steps, std::move(outcome));
  }
  outcome.done = true;
  return outcome;
}

}  // namespace

ApplyOutcome ApplyMove(const MovePlan& plan, const std::string& journal_path,
                       platform::FileSystem& fs, platform::FileMover& mover) {
  Journal journal{true, plan.from, plan.to, plan.new_folders, {}};
  for (const FileChange& change : plan.changes) {
    journal.files.push_back(
        {change.path, change.moved_path, change.before, change.after});
  }
  return WriteJournaled(journal, journal_path, fs, mover);
}

ApplyOutcome ApplyChanges(const std::vector<FileChange>& changes,
                          const std::string& journal_path,
                          platform::FileSystem& fs,
                          platform::FileMover& mover) {
  Journal journal;
  for (const FileChange& change : changes) {
    // The same path twice: nothing is renamed, so UndoMove looks for the file where it was edited.
    journal.files.push_back(
        {change.path, change.path, change.before, change.after});
  }
  return WriteJournaled(journal, journal_path, fs, mover);
}

ApplyOutcome UndoMove(const std::string& journal_path, platform::FileSystem& fs,
                      platform::FileMover& mover) {
  ApplyOutcome outcome;
  std::optional<std::string> text = fs.ReadFile(journal_path);
  if (!text) {
    outcome.error = "nothing to undo";
    return outcome;
  }
  std::optional<Journal> journal = ReadJournal(*text);
  if (!journal) {
    outcome.error = "the journal " + journal_path + " cannot be read";
    return outcome;
  }
  std::vector<std::pair<std::string, const std::string*>> expected;
  for (const Journal::File& file : journal->files) {
    // After a move the files are at their new paths and should hold the new bytes; anything else
    // means someone edited them since.
    expected.emplace_back(file.moved_path, &file.after);
  }
  CheckFiles(expected, fs, outcome);
  if (!outcome.changed.empty() || !outcome.write_protected.empty()) {
    outcome.error = "nothing was put back";
    return outcome;
  }
  Steps steps(fs, mover);
  if (journal->move) {
    // After a rename in letter case only, the old name may still answer
    // where letter case is ignored.
    const bool taken = platform::FoldedName(journal->from) !=
                           platform::FoldedName(journal->to) &&
                       mover.Exists(journal->from);
    if (!mover.Exists(journal->to) || taken) {
      outcome.error =
          "the move cannot be taken back: " +
          (taken ? journal->from + " exists again" : journal->to + " is gone");
      return outcome;
    }
    // The rename comes first because the writes below use the paths from before the move.
    if (!steps.Rename(journal->to, journal->from)) {
      return Fail(steps, std::move(outcome));
    }
  }
  for (const Journal::File& file : journal->files) {
    // CheckFiles found exactly `after` on disk, so that is what a failed undo restores.
    if (!steps.Write(file.path, file.before, file.after)) {
      return Fail(steps, std::move(outcome));
    }
  }
  // The folders the move made, innermost first; one that holds something
  // new stays.
  for (auto it = journal->new_folders.rbegin();
       it != journal->new_folders.rend(); ++it) {
    // Stops at the first folder that stays, since a folder around it is not empty either.
    if (!mover.RemoveEmptyFolder(*it)) break;
  }
  // Removed last, so an undo that fails earlier leaves the journal for another try. By now the
  // files are back, so a failure here is reported in `error` while `done` is still set.
  if (!mover.RemoveFile(journal_path)) {
    outcome.error = "cannot remove the journal " + journal_path;
  }
  outcome.done = true;
  return outcome;
}

}  // namespace skeinly::fix
