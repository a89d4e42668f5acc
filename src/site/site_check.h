#ifndef SKEINLY_SITE_SITE_CHECK_H_
#define SKEINLY_SITE_SITE_CHECK_H_

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/picture_size.h"
#include "scan/path_rules.h"
#include "site/site_findings.h"
#include "site/site_walk.h"

namespace skeinly::site {

class WorkAside;

struct SiteCheckOptions {
  // The site's top folder; a relative path is taken from the current folder.
  std::string site_folder;
  // Documents scanned at once; 0 or less: the cores available.
  int jobs = 0;
  // The pages a visitor starts at, which are never orphans: a pattern
  // without "/" is a list pattern of the top folder's names, one with a "/"
  // a glob (MatchesSiteGlob) of the path relative to `config_folder`.
  std::vector<std::string> entry_pages = {"index.*", "default.*"};
  // The list patterns of the names that are documents.
  std::vector<std::string> documents = SiteSelection::DefaultDocuments();
  // Globs (MatchesSiteGlob) of the files and folders left out, relative to
  // `config_folder`: never read, listed or counted as orphans.
  std::vector<std::string> exclude;
  // Regular expressions (ECMAScript), searched for in each reference as the
  // document writes it: a reference one matches is not checked.
  std::vector<std::string> exclude_urls;
  // Addresses that are `config_folder` on the web ("https://example.org/"):
  // a reference below one is checked as the local file it names.
  std::vector<std::string> site_urls;
  // The folder the globs, entry pages and site addresses are written for
  // (the folder of the site's configuration file); empty: the site folder.
  std::string config_folder;
  // False: the check keeps nothing for a later Recheck (which is then a
  // Run), so a single check holds its findings once, in the report.
  bool keep_for_recheck = true;
  // When more than 0 (and keep_for_recheck is false), each finding keeps
  // only its first this many places in walk order and counts the others in
  // more_places, so a subject referred to from everywhere holds a report of
  // people's size. 0: every place.
  std::size_t places_per_subject = 0;
  // When true (and keep_for_recheck is false), the report's findings hold
  // their places as held_places, which the report writers read but a reader
  // of `places` does not see until MakeHeldPlaces: a report of many places
  // then takes a fourth of the memory.
  bool held_places = false;
};

// The steps of a check, in their order. Missing anchors and orphans are
// found once every document is read.
enum class SiteStep { kFolders, kDocuments, kAnchors, kOrphans };

// Where a check stands; documents_total is 0 while folders are read.
struct SiteProgress {
  std::size_t documents_done = 0;
  std::size_t documents_total = 0;
  std::string folder;  // the folder being read, while folders are read
  SiteStep step = SiteStep::kFolders;
};

// The check of every document of a site folder. Each document is scanned by
// ScanLoadedDocument with the names its folder's file list shows, so each
// verdict equals the ball the document shows when clicked; the findings are
// read from those verdicts and from the document's text.
//
// `fs` and `reader` must be safe to use from several threads at once (the
// real ones are) and outlive the check. One check runs at a time.
class SiteCheck {
 public:
  using ProgressFunction = std::function<void(const SiteProgress&)>;

  // `fs`, `reader` and `pictures` are used from the check's worker threads
  // and must outlive the check.
  SiteCheck(SiteCheckOptions options, platform::FileSystem& fs,
            platform::FolderReader& reader, platform::PictureSizes& pictures);
  ~SiteCheck();
  SiteCheck(const SiteCheck&) = delete;
  SiteCheck& operator=(const SiteCheck&) = delete;

  // Checks the whole site. `progress` is called on the calling thread (at
  // most every few tens of milliseconds, once at the end of each phase, and
  // once as the anchor and orphan steps start). When `cancel` becomes true
  // the check stops after the documents being read, or within the steps
  // after them, and the report is marked incomplete: it holds the findings
  // of the documents read (documents_read), and no missing anchors or
  // orphans, which need every document.
  SiteReport Run(const std::atomic<bool>& cancel,
                 const ProgressFunction& progress = {});

  // Checks again after a Run: reads every folder, and re-reads only the
  // documents that changed (size, time stamp), whose folder's listing
  // changed, or whose targets changed (came, went, changed size, or a folder
  // on their way changed its listing). The report's documents_read says how
  // many were re-read. A Recheck without a complete Run before is a Run.
  SiteReport Recheck(const std::atomic<bool>& cancel,
                     const ProgressFunction& progress = {});

 private:
  // What a check keeps for the next one.
  struct State;
  // One check's steps over its state.
  class Pass;
  SiteReport Check(const std::atomic<bool>& cancel,
                   const ProgressFunction& progress, bool again);

  SiteCheckOptions options_;
  platform::FileSystem& fs_;
  platform::FolderReader& reader_;
  platform::PictureSizes& pictures_;
  std::unique_ptr<State> state_;
  // Brings `state_`'s groups up to date after a Check again has returned
  // its report: the next check waits for it before it starts.
  std::unique_ptr<WorkAside> keeping_;
  // Frees what the last check left, off the caller's thread: a Cancel or
  // the end of a check does not wait for that memory.
  std::thread discard_;
};

using scan::NormalizePath;
using scan::NormalizePathInto;

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_CHECK_H_
