#ifndef SKEINLY_FIX_MOVE_PLAN_H_
#define SKEINLY_FIX_MOVE_PLAN_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "scan/site_address.h"
#include "site/site_config.h"
#include "site/site_walk.h"

namespace skeinly::fix {

// One reference of a file written anew: the bytes [begin, end) of the file
// as planned (`old_text`) become `new_text`.
struct ReferenceEdit {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::string old_text;
  std::string new_text;

  friend bool operator==(const ReferenceEdit&, const ReferenceEdit&) = default;
};

// A document or style sheet whose references the move rewrites.
struct FileChange {
  std::string path;        // absolute, where the file is before the move
  std::string moved_path;  // absolute, where it is after (path if it stays)
  std::string before;      // its bytes when planned
  std::string after;       // before with every edit made
  std::vector<ReferenceEdit> edits;  // in file order, none overlapping
};

// `before` with each of `edits` (in file order, none overlapping) made.
std::string EditedText(std::string_view before,
                       const std::vector<ReferenceEdit>& edits);

// A reference the move would break that cannot be written to follow it
// (or that the plan may not touch), left as it is.
struct LeftAlone {
  std::string document;  // absolute path
  std::string reference;
  std::string reason;
};

// Everything a move does: the rename and every file's new bytes.
struct MovePlan {
  std::string site_folder;  // absolute, ending in "/"
  std::string from;         // absolute, no final "/"
  std::string to;           // absolute, no final "/"
  bool folder = false;      // a folder moves, with all it holds
  // Folders to make before the rename, outermost first.
  std::vector<std::string> new_folders;
  std::vector<FileChange> changes;  // by path
  std::vector<LeftAlone> left_alone;
};

struct PlanOutcome {
  std::optional<MovePlan> plan;
  std::string error;       // why there is no plan
  bool cancelled = false;  // stopped by PlanWatch::cancel
};

// How a caller follows a plan made on another thread: `cancel` (may be
// null) is read between documents and stops the plan without one; each
// document read is told to `progress` (may be empty) with the number read
// so far and the site's total, on the planning thread.
struct PlanWatch {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(std::size_t read, std::size_t total)> progress;
};

// What a site's configuration tells a move or a fix: the name patterns of
// its pages (site::SiteSelection), whose references follow a move, and the
// addresses that are its folder on the web, so a reference written as one
// of them reaches a file of the site.
struct SiteRules {
  std::vector<std::string> documents = site::SiteSelection::DefaultDocuments();
  std::vector<scan::SiteAddress> addresses;
};

// The rules of `config` for the site folder `site_folder`: its addresses
// are the folder that holds the configuration (the site folder when there
// is none), as the site check takes them.
SiteRules SiteRulesOf(const site::SiteConfig& config,
                      const std::string& site_folder);

// Plans moving `from` (a file or folder inside `site_folder`) to `to`:
// when `to` is an existing folder (and not `from` itself in another letter
// case) the move goes into it, as mv does, and so it does when `to` ends in
// "/" (the folder then made). Every document and style sheet
// of the site is read through `fs`; each reference that reaches `from` (or
// a file inside it) is written to reach the new place in its own style (a
// relative one stays relative from its document's folder or its base, a
// root-relative one stays root-relative, the site folder being the root;
// fragment, query, quotes and the spelling of names that stay are kept as
// written), a moved document's own relative references are re-based, and
// a base element's address follows too. A reference written as one of the
// `rules`' addresses stays an address below the same one, written as the
// author wrote it (also a base element's; the relative references below
// such a base are then read from the folder it names); it reaches the
// same file wherever its document is. Other remote references, file URLs
// and anything inside comments or scripts are never touched. Writes
// nothing. The files whose references follow are the `rules`' documents.
PlanOutcome PlanMove(const std::string& site_folder, const std::string& from,
                     const std::string& to, platform::FileSystem& fs,
                     platform::FileMover& mover, platform::FolderReader& reader,
                     const SiteRules& rules = {}, const PlanWatch& watch = {});

// Where `path` (absolute, normalized) is after the plan's rename.
std::string MovedPath(const MovePlan& plan, std::string_view path);

}  // namespace skeinly::fix

#endif  // SKEINLY_FIX_MOVE_PLAN_H_
