#ifndef SKEINLY_SITE_SITE_WALK_H_
#define SKEINLY_SITE_SITE_WALK_H_

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_reader.h"

namespace skeinly::site {

// One folder of a site as the walk read it.
struct SiteFolder {
  std::string path;      // absolute, ending in "/"
  std::string relative;  // to the site folder: "" for the top, "sub/" below
  // The names of the folder's documents (SiteSelection::IsDocument; hidden
  // and excluded files left out), in the file list's order: what the
  // one-document scan gets as the file list; and the style sheets
  // (".css"), whose url() and @import references are checked like a
  // page's.
  std::vector<std::string> documents;
  // Other files a document may show as a picture (.gif, .jpg, .png, ...).
  std::vector<std::string> pictures;
  // Every name of the folder's listing (hidden ones too), sorted, so a later
  // walk can tell which came or went.
  std::vector<std::string> listing;
  // With WalkOptions::stamps and a reader that gives them: each listed
  // name's stamp, by the listing's order (nullopt: not a regular file);
  // else empty.
  std::vector<std::optional<platform::FileStamp>> stamps;
  // The names of the listing that are symbolic links, sorted.
  std::vector<std::string> links;
};

// A symbolic link of the site that leads out of it: never followed, read or
// listed.
struct LeavingLink {
  std::string relative;  // to the site folder; a folder's ends in "/"
  std::string target;    // where it leads, absolute
  friend bool operator==(const LeavingLink&, const LeavingLink&) = default;
};

struct SiteTree {
  // The top folder first; false when it cannot be read.
  bool readable = false;
  std::vector<SiteFolder> folders;
  // Folders below the top that cannot be read, relative to the site folder.
  std::vector<std::string> unreadable;
  // True when some folder below the top was reached through a symbolic
  // link: a path's ".." may then lead elsewhere than its text says.
  bool linked_folders = false;
  // The site folder with every link on its way followed, ending in "/".
  std::string real_root;
  // The links (hidden ones aside) that lead outside the real site folder,
  // in walk order.
  std::vector<LeavingLink> leaving;
};

// Whether the site path `path` ("drafts/old.html", a folder's without its
// final "/") matches `glob`: "*" stands for any run of characters but "/",
// "**" for any run, "?" for one character but "/", everything else for
// itself (letter case counts, as on the web server). A glob ending in "/"
// matches folders only (`folder`); one with no other "/" matches the last
// name of the path at any depth, one with a "/" the whole path (a leading
// "/" only anchors it).
bool MatchesSiteGlob(std::string_view path, bool folder, std::string_view glob);

// Which files of a site are its documents, and which files and folders the
// check leaves out. Copied freely; safe to use from several threads.
class SiteSelection {
 public:
  // The documents' name patterns when none are given: *.html *.htm *.xhtml
  // *.shtml.
  static const std::vector<std::string>& DefaultDocuments();

  // The default documents, nothing left out.
  SiteSelection();
  // `documents`: list patterns (MatchesFilePattern: ASCII letter case
  // ignored) of the names that are documents. `exclude`: globs
  // (MatchesSiteGlob) of what is left out, written relative to the folder
  // of the site's configuration; `prefix` is the checked folder relative
  // to that one ("" or "sub/"), put before each path matched.
  SiteSelection(std::vector<std::string> documents,
                std::vector<std::string> exclude, std::string prefix = {});

  // True for a file name that is a document of the site.
  bool IsDocument(std::string_view name) const;
  // True when the file or folder at `relative` (to the checked folder; a
  // folder's without its final "/") is left out, with all it holds.
  bool Excluded(std::string_view relative, bool folder) const;

 private:
  std::vector<std::string> documents_;
  std::vector<std::string> exclude_;
  std::string prefix_;
};

// True for a name the default selection takes as a document.
bool IsDocumentName(std::string_view name);
// True when the canonical `path` is the folder `real_root` (canonical,
// ending in "/") or lies inside it.
bool LiesWithin(std::string_view real_root, std::string_view path);
// True for a name with a picture's extension (.gif, .jpg, .jpeg, .png, .bmp,
// .svg, .webp, .ico, .tif, .tiff), ASCII letter case ignored.
bool IsPictureName(std::string_view name);

struct WalkOptions {
  // Folders read at once: the walk reads ahead the subfolders it has met
  // on other threads while it goes on in order.
  int jobs = 1;
  // Each folder's stamps too (SiteFolder::stamps).
  bool stamps = false;
  // The documents, and what is left out; null: the default selection.
  const SiteSelection* selection = nullptr;
};

// Reads the folder `root` (absolute, ending in "/") and all its subfolders
// but hidden ones (name beginning with ".") and those the selection leaves
// out; a folder reached twice (through
// symbolic links: the same device and inode) is read once, at the first
// path met. A symbolic link that leads outside the site folder (after every
// link on the way is followed) is no folder, document or picture of the
// site: it is in SiteTree::leaving instead. Folders are visited in name order,
// depth first, so the result depends neither on the listing's order nor on
// `options.jobs`. `on_folder` is told each folder's path as the walk reaches
// it; the walk stops early when `cancel` becomes true. `reader` must be safe
// from several threads at once when `options.jobs` > 1.
SiteTree WalkSite(const std::string& root, platform::FolderReader& reader,
                  const std::atomic<bool>& cancel,
                  const std::function<void(const std::string&)>& on_folder,
                  const WalkOptions& options = {});

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_WALK_H_
