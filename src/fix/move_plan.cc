/*
 * Works out a move as a MovePlan before anything on disk changes: it validates the rename, reads
 * the site's documents and collects the edits that keep their references working. PlanMove drives
 * the steps, and Prepare must succeed first because MovedPath, and through it Planner, reads the
 * plan's `from`, `to` and `folder`. Planner compares where a reference leads before and after the
 * rename, and hands those that need new text to the functions of reference_writer. A document that
 * cannot be read, or a reference that cannot be rewritten, goes to `left_alone` and does not stop
 * the plan.
 */
#include "fix/move_plan.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "fix/reference_writer.h"
#include "platform/ascii.h"
#include "scan/char_refs.h"
#include "scan/html_references.h"
#include "scan/path_rules.h"
#include "scan/reference_resolver.h"
#include "site/site_walk.h"

namespace skeinly::fix {

namespace {

using scan::NormalizePath;

// Keeps the final slash, so "/site/a/b.html" gives "/site/a/" and a name can be appended directly.
// Without a slash in `path`, rfind returns npos, npos + 1 wraps to 0 and the result is empty.
std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, path.rfind('/') + 1));
}

std::string_view NameOf(std::string_view path) {
  return path.substr(path.rfind('/') + 1);
}

// `folder` has to come without a final slash. The test of the byte after it keeps "/site/docs2"
// from counting as inside "/site/docs", and a folder is not inside itself.
bool Inside(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) &&
         path[folder.size()] == '/';
}

// Turns one document at a time into a FileChange of the shared plan, which must already hold the
// checked rename. It keeps references to the plan and the file system, so both must outlive it.
class Planner {
 public:
  Planner(MovePlan& plan, platform::FileSystem& fs,
          std::vector<scan::SiteAddress> addresses)
      : plan_(plan), fs_(fs), resolver_(fs), addresses_(std::move(addresses)) {
    // The final slash matters because AddressBase joins this folder and the rest of an address by
    // plain concatenation.
    for (scan::SiteAddress& address : addresses_) {
      address.folder = BaseFolderOf(NormalizePath(address.folder));
    }
  }

  // Works out two bases first, the folder relative references start from before the move and the
  // one after it, then checks each reference against both. The file is read at its old path, since
  // nothing has moved yet.
  void Document(const std::string& path, bool style_sheet) {
    std::optional<std::string> bytes = fs_.ReadFile(path);
    if (!bytes) {
      plan_.left_alone.push_back({path, "", "the file cannot be read"});
      return;
    }
    if (bytes->size() > scan::kLargestHtmlDocument) {
      plan_.left_alone.push_back({path, "", "the file is too large"});
      return;
    }
    FileChange change{path, MovedPath(plan_, path), std::move(*bytes), "", {}};
    // `text` views the bytes held in `change`, and the offsets found below count from its start.
    // `change` must therefore stay where it is until the last use of `text`, and is moved into the
    // plan only at the very end.
    const std::string_view text = change.before;
    scan::HtmlReadout readout;
    if (style_sheet) {
      scan::ReadStyleSheet(text, readout);
    } else {
      scan::ReadHtml(text, readout);
    }
    const std::string folder = FolderOf(path);
    const std::string moved_folder = FolderOf(change.moved_path);
    std::string base = folder;
    std::string moved_base = moved_folder;
    // A remote base makes every relative reference remote, a file address
    // one outside the site's rewrites; one below a site address leads to the
    // folder it names. The site addresses reach their files whatever the
    // base.
    bool relative_off_site = false;
    if (readout.base_href) {
      const std::string_view href = *readout.base_href;
      // The pointer difference is an offset only because `href` is a view into `text`, not a copy.
      const auto offset = static_cast<std::uint32_t>(href.data() - text.data());
      if (scan::ClassifyReference(href) == scan::ReferenceKind::kRemote) {
        // AddressBase sets both bases itself when `href` lies below a site address. Otherwise the
        // relative references of this document are given up as off the site.
        relative_off_site =
            !AddressBase(change, offset, href, !style_sheet, base, moved_base);
      } else if (scan::FileUrlPath(href)) {
        plan_.left_alone.push_back(
            {path, std::string(href), "a file address is never rewritten"});
        relative_off_site = true;
      } else {
        const BaseAddress address =
            ReadBaseAddress(href, folder, plan_.site_folder);
        const bool root = address.root;
        const bool names_folder = address.names_folder;
        const std::string& target = address.target;
        base = address.folder;
        const std::string moved_target = MovedPath(plan_, target);
        // A base that names a file counts only by its folder: "guide/index.html" and "guide/" both
        // make references start from "guide/".
        moved_base =
            names_folder ? BaseFolderOf(moved_target) : FolderOf(moved_target);
        // A root-relative base does not depend on where the document is, so only a move of its
        // target matters. A relative one such as "../lib/" also breaks when the document changes
        // folder while the target stays.
        if (moved_target != target || (!root && moved_folder != folder)) {
          // The base element's own address is read from the document's folder, hence
          // `moved_folder` here and not `moved_base`.
          Rewrite(change, offset, href, !style_sheet, moved_folder,
                  moved_target, root, names_folder);
        }
      }
    }
    for (const scan::HtmlReference& reference : readout.references) {
      Reference(change, reference, !style_sheet, relative_off_site, base,
                moved_base);
    }
    // A file that moves but needs no edit gets no FileChange; the rename alone carries it.
    if (change.edits.empty()) return;
    // The edit of the base element is pushed before those of the references, wherever it stands in
    // the file, while EditedText needs ascending offsets.
    std::sort(change.edits.begin(), change.edits.end(),
              [](const ReferenceEdit& a, const ReferenceEdit& b) {
                return a.begin < b.begin;
              });
    change.after = EditedText(text, change.edits);
    plan_.changes.push_back(std::move(change));
  }

 private:
  void Reference(FileChange& change, const scan::HtmlReference& reference,
                 bool html, bool relative_off_site, const std::string& base,
                 const std::string& moved_base) {
    const std::string_view text = change.before;
    const std::string_view raw = reference.Text(text);
    // Character references exist only in HTML; in a style sheet "&amp;" is literal text and must
    // stay undecoded.
    const std::string decoded =
        html ? scan::DecodeCharacterReferences(raw) : std::string(raw);
    switch (scan::ClassifyReference(decoded)) {
      case scan::ReferenceKind::kRemote:
        // Handled even when relative references are off the site, because a full address does not
        // depend on the base.
        return AddressReference(change, reference.begin, raw, html);
      case scan::ReferenceKind::kSameDocument:
        return;
      case scan::ReferenceKind::kFile:
        if (relative_off_site) return;
        break;
    }
    if (scan::FileUrlPath(decoded)) {
      // Only a file address that leads to something being moved is reported; others keep working
      // and need no mention.
      if (Reaches(NormalizePath(*scan::FileUrlPath(decoded)))) {
        plan_.left_alone.push_back({change.path, std::string(raw),
                                    "a file address is never rewritten"});
      }
      return;
    }
    const std::string clean = scan::PresencePath(raw);
    if (clean.empty()) return;
    const bool root = clean.starts_with('/');
    // `site_folder` ends in "/", so a root-relative path drops its own first slash before the two
    // are joined.
    const std::string target = NormalizePath(
        root ? resolver_.ResolvePath(plan_.site_folder, clean.substr(1))
             : resolver_.ResolvePath(base, clean));
    const std::string moved_target = MovedPath(plan_, target);
    // Either end can break a relative reference. When "/site/a/p.html" moves to "/site/b/p.html",
    // its link "q.html" still means "/site/a/q.html", but the base changes from "/site/a/" to
    // "/site/b/", so it becomes "../a/q.html". The root-relative "/a/q.html" stays as it is.
    if (moved_target == target && (root || moved_base == base)) return;
    Rewrite(change, reference.begin, raw, html, moved_base, moved_target, root,
            clean.ends_with('/'));
  }

  // A reference below a site address reaches the file the check finds
  // for it from the address's folder, wherever its document is: it is
  // written anew only when that file moves.
  void AddressReference(FileChange& change, std::uint32_t offset,
                        std::string_view raw, bool html) {
    const std::optional<scan::SiteAddressMatch> match =
        scan::MatchSiteAddress(raw, addresses_);
    if (!match) return;
    const std::string clean = scan::PresencePath(match->rest);
    const std::string target = NormalizePath(
        resolver_.ResolvePath(addresses_[match->address].folder, clean));
    const std::string moved_target = MovedPath(plan_, target);
    if (moved_target == target) return;
    RewriteAddress(change, offset, raw, html, moved_target,
                   clean.ends_with('/'));
  }

  // A base element below a site address: `base` and `moved_base` become
  // the folder it names before and after the move, and it follows a moved
  // folder as an address. False when it is below none.
  bool AddressBase(FileChange& change, std::uint32_t offset,
                   std::string_view href, bool html, std::string& base,
                   std::string& moved_base) {
    const std::optional<scan::SiteAddressMatch> match =
        scan::MatchSiteAddress(href, addresses_);
    if (!match) return false;
    const std::string clean = scan::PresencePath(match->rest);
    const std::string target =
        NormalizePath(addresses_[match->address].folder + clean);
    const std::string moved_target = MovedPath(plan_, target);
    // An address with nothing after it leaves `clean` empty and names the address's own folder,
    // just as a final slash names a folder.
    const bool names_folder = clean.empty() || clean.ends_with('/');
    base = names_folder ? BaseFolderOf(target) : FolderOf(target);
    moved_base =
        names_folder ? BaseFolderOf(moved_target) : FolderOf(moved_target);
    if (moved_target != target) {
      RewriteAddress(change, offset, href, html, moved_target,
                     clean.ends_with('/'));
    }
    return true;
  }

  bool Reaches(const std::string& path) const {
    return path == plan_.from || (plan_.folder && Inside(path, plan_.from));
  }

  // Writes the reference `raw` at `offset` anew to reach `moved_target`
  // from the folder `moved_base` (or from the site folder when `root`).
  void Rewrite(FileChange& change, std::uint32_t offset, std::string_view raw,
               bool html, const std::string& moved_base,
               const std::string& moved_target, bool root, bool folder_slash) {
    Edit(change, offset, raw,
         WriteReference(raw, html, Quoted(change, offset), plan_.site_folder,
                        moved_base, moved_target, root, folder_slash));
  }

  // Writes the reference `raw` at `offset`, below a site address, anew as
  // an address below the same one that reaches `moved_target`.
  void RewriteAddress(FileChange& change, std::uint32_t offset,
                      std::string_view raw, bool html,
                      const std::string& moved_target, bool folder_slash) {
    // Stays empty when the address cannot be split as written, which makes Edit report the
    // reference.
    std::optional<std::string> new_text;
    if (const std::optional<WrittenSiteAddress> written =
            SplitSiteAddress(raw, html, addresses_)) {
      new_text = WriteSiteAddress(*written, html, Quoted(change, offset),
                                  addresses_[written->address], moved_target,
                                  folder_slash);
    }
    Edit(change, offset, raw, std::move(new_text));
  }

  // Looks at the byte just before the reference; at offset 0 there is none. The answer decides
  // whether a rewritten path may keep literal spaces, which would end an unquoted value.
  static bool Quoted(const FileChange& change, std::uint32_t offset) {
    return offset > 0 && (change.before[offset - 1] == '"' ||
                          change.before[offset - 1] == '\'');
  }

  // The edit of `raw` at `offset` to `new_text`; nullopt: the reference is
  // left as it is, and named.
  void Edit(FileChange& change, std::uint32_t offset, std::string_view raw,
            std::optional<std::string> new_text) {
    if (!new_text) {
      plan_.left_alone.push_back(
          {change.path, std::string(raw),
           "the new place cannot be written in this reference"});
      return;
    }
    // Common when a whole folder moves: "q.html" between two pages of "/site/a" has a new target
    // in "/site/b", yet comes out as the same text, so no edit is recorded.
    if (*new_text == raw) return;
    change.edits.push_back({offset,
                            static_cast<std::uint32_t>(offset + raw.size()),
                            std::string(raw), std::move(*new_text)});
  }

  MovePlan& plan_;
  platform::FileSystem& fs_;
  scan::ReferenceResolver resolver_;
  // SiteAddressMatch::address is used as an index into this list, so its order must not change
  // after construction.
  std::vector<scan::SiteAddress> addresses_;  // folders ending in "/"
};

// Checks the names and fills in the plan's rename; the error, if any.
std::string Prepare(MovePlan& plan, std::string to, platform::FileSystem& fs,
                    platform::FileMover& mover) {
  if (!mover.Exists(plan.from)) return "nothing is at " + plan.from;
  const std::string site = NormalizePath(plan.site_folder);
  if (!Inside(plan.from, site)) return plan.from + " is not inside the site";
  plan.folder = mover.IsFolder(plan.from);
  // Has to be read before `to` is normalized, since the normalized path has no final slash.
  const bool into = to.ends_with('/');
  to = NormalizePath(to);
  // Where the file system ignores case, renaming "/site/Docs" to "/site/docs" finds the old folder
  // under the new name. Without this test the move would go into it, as "/site/docs/Docs".
  const bool case_only =
      platform::FoldedName(to) == platform::FoldedName(plan.from);
  if (into || (!case_only && mover.IsFolder(to))) {
    to = NormalizePath(to + "/" + std::string(NameOf(plan.from)));
  }
  plan.to = to;
  if (plan.to == plan.from) return "the old and the new name are the same";
  if (!Inside(plan.to, site)) return plan.to + " is not inside the site";
  if (plan.folder && Inside(plan.to, plan.from)) {
    return "a folder cannot move into itself";
  }
  // A name that differs only in letter case may be the old file itself on
  // a file system that ignores case: only an exact entry is taken.
  const std::string parent = FolderOf(plan.to);
  if (std::optional<std::vector<std::string>> names = fs.ListFolder(parent)) {
    if (std::find(names->begin(), names->end(), NameOf(plan.to)) !=
        names->end()) {
      return plan.to + " exists already";
    }
  } else if (mover.Exists(plan.to)) {
    // With no listing of the parent there are no exact names to compare, so plain existence
    // decides.
    return plan.to + " exists already";
  }
  // Climbs from the new parent until it meets an existing folder or the site folder. For
  // "/site/a/b/c.html" with only "/site" there, it finds "/site/a/b", then "/site/a"; inserting at
  // the front leaves "/site/a" first, so each folder is made after its parent.
  for (std::string folder = NormalizePath(parent);
       folder.size() > site.size() && !mover.IsFolder(folder);
       folder = NormalizePath(FolderOf(folder))) {
    if (mover.Exists(folder)) return folder + " is not a folder";
    plan.new_folders.insert(plan.new_folders.begin(), folder);
  }
  return "";
}

}  // namespace

// `at` is the first byte of `before` not yet copied or replaced. With "abcdef" and one edit of [2,
// 4) to "xyz", it copies "ab", adds "xyz", jumps to 4 and ends with "ef". Edits out of order would
// make `edit.begin - at` wrap around.
std::string EditedText(std::string_view before,
                       const std::vector<ReferenceEdit>& edits) {
  std::string after;
  std::size_t at = 0;
  for (const ReferenceEdit& edit : edits) {
    after.append(before.substr(at, edit.begin - at));
    after += edit.new_text;
    at = edit.end;
  }
  after.append(before.substr(at));
  return after;
}

SiteRules SiteRulesOf(const site::SiteConfig& config,
                      const std::string& site_folder) {
  SiteRules rules;
  // Without a list in the configuration, the default patterns that SiteRules starts with stay in
  // force.
  if (config.documents) rules.documents = *config.documents;
  const std::string folder = BaseFolderOf(
      NormalizePath(config.folder.empty() ? site_folder : config.folder));
  if (config.site_urls) {
    for (const std::string& url : *config.site_urls) {
      rules.addresses.push_back({url, folder});
    }
  }
  return rules;
}

// The part after `from` keeps its leading slash: with "/site/docs" moved to "/site/guide",
// "/site/docs/a.html" becomes "/site/guide/a.html". When a single file moves, only its exact path
// changes.
std::string MovedPath(const MovePlan& plan, std::string_view path) {
  if (path == plan.from) return plan.to;
  if (plan.folder && Inside(path, plan.from)) {
    return plan.to + std::string(path.substr(plan.from.size()));
  }
  return std::string(path);
}

PlanOutcome PlanMove(const std::string& site_folder, const std::string& from,
                     const std::string& to, platform::FileSystem& fs,
                     platform::FileMover& mover, platform::FolderReader& reader,
                     const SiteRules& rules, const PlanWatch& watch) {
  MovePlan plan;
  plan.site_folder = scan::DocumentFolder(NormalizePath(site_folder));
  plan.from = NormalizePath(from);
  // `to` is passed as given, not normalized, because Prepare reads a final slash as a wish to move
  // into that folder.
  if (std::string error = Prepare(plan, to, fs, mover); !error.empty()) {
    return {std::nullopt, error};
  }
  // Takes the place of a missing cancel flag, so the tests below need no null check.
  const std::atomic<bool> never{false};
  const std::atomic<bool>& cancel =
      watch.cancel != nullptr ? *watch.cancel : never;
  const PlanOutcome cancelled{std::nullopt, "the plan was cancelled", true};
  // Every page moves its links along, also one the check leaves out.
  const site::SiteSelection selection(rules.documents, {});
  site::WalkOptions walk;
  walk.selection = &selection;
  const site::SiteTree tree =
      site::WalkSite(plan.site_folder, reader, cancel, {}, walk);
  if (cancel) return cancelled;
  if (!tree.readable) return {std::nullopt, "the site folder cannot be read"};
  // Counted before any document is read, so `progress` has the full total from its first call.
  std::size_t total = 0;
  for (const site::SiteFolder& folder : tree.folders) {
    total += folder.documents.size();
  }
  // The planner writes into this local `plan`, so the plan may be moved out only after the last
  // Document call.
  Planner planner(plan, fs, rules.addresses);
  std::size_t read = 0;
  for (const site::SiteFolder& folder : tree.folders) {
    for (const std::string& name : folder.documents) {
      if (cancel) return cancelled;
      planner.Document(folder.path + name, scan::IsStyleSheetName(name));
      if (watch.progress) watch.progress(++read, total);
    }
  }
  // Pages in such a folder were not looked at, so the folder is named in the plan for the caller
  // to see.
  for (const std::string& folder : tree.unreadable) {
    plan.left_alone.push_back(
        {plan.site_folder + folder, "", "the folder cannot be read"});
  }
  std::sort(
      plan.changes.begin(), plan.changes.end(),
      [](const FileChange& a, const FileChange& b) { return a.path < b.path; });
  return {std::move(plan), ""};
}

}  // namespace skeinly::fix
