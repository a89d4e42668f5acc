#ifndef SKEINLY_SCAN_PRESENCE_CHECK_H_
#define SKEINLY_SCAN_PRESENCE_CHECK_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "scan/link_status.h"
#include "scan/picture_list.h"
#include "scan/reference_resolver.h"
#include "scan/shared_text_table.h"
#include "scan/site_address.h"
#include "scan/text_index.h"
#include "scan/text_map.h"

namespace skeinly::scan {

// The verdicts of one scan on its references, judged against the document's
// folder. Folder listings are shared across the scan; each call asks for one
// file length at most (the walks ask once per distinct reference).
class PresenceCheck {
 public:
  struct Verdict {
    LinkStatus status = LinkStatus::NoURL;
    std::string resolved_path;
    StatusNote note = StatusNote::kNone;
  };

  // The verdict on a climbing reference (ClimbingRest) as the folders of
  // one parent share it: the resolved path is the judging folder's path
  // (ending in "/") followed by `tail`.
  struct ClimbVerdict {
    LinkStatus status = LinkStatus::NoURL;
    StatusNote note = StatusNote::kNone;
    std::string tail;
  };
  using ClimbVerdicts = SharedTextTable<ClimbVerdict>;

  PresenceCheck(std::string_view folder_path,
                const std::vector<std::string>& file_entries,
                std::string_view document_path, platform::FileSystem& fs);
  // The same check resolving through `resolver`, whose listings are shared
  // with the scans of other documents (one site check lists each folder
  // once); it must resolve through `fs` and outlive the check.
  PresenceCheck(std::string_view folder_path,
                const std::vector<std::string>& file_entries,
                std::string_view document_path, platform::FileSystem& fs,
                ReferenceResolver& resolver);
  // As the one above, with the file list borrowed: `file_entries` must
  // outlive the check. Its table is made at the first bare name judged, so
  // the many checks of a folder whose documents name no file of it (one
  // per worker) cost no copy of its list.
  PresenceCheck(std::string_view folder_path,
                const std::vector<std::string>* file_entries,
                std::string_view document_path, platform::FileSystem& fs,
                ReferenceResolver& resolver);

  // A link: NoURL when not local; else Found or NotFound. A bare name the
  // file list shows is Found without a disk query. A link to a folder is
  // Found when the folder holds an index page (ReferenceResolver::
  // FolderIndex), whose path is then the resolved path, and NotFound
  // otherwise; the note tells either apart from a file.
  Verdict Link(std::string_view reference);
  // An image: as a link, but a reference that is not local is NotFound
  // (without a disk query, noted kImageNotLocal), the file list plays no
  // part and a folder is never an image.
  Verdict Image(std::string_view reference);
  // Link, or Image when not `is_link`, into `out`, whose path keeps its
  // room where it can (but room past kLongestRemembered, which no path of a
  // file needs, is given back first): for a check judging many references
  // one by one.
  // Without `shared` a climbing reference is judged as if ShareClimbs had
  // not been asked, and its verdict is not kept for the other folders.
  void JudgeInto(std::string_view reference, bool is_link, Verdict& out,
                 bool shared = true);

  // Takes the check on to another document of the same folder and file
  // list, so the documents of one folder share its file list: only a
  // reference to the document itself depends on which document it is.
  void SetDocument(std::string_view document_path);

  // The document's base address (the href of its first base element), or
  // nullopt for none: the references judged from here on resolve against
  // it, until the next SetDocument or SetBase. A relative or root-relative
  // base is taken from the document's folder, a file URL as its path, one
  // below a site address (SetSiteAddresses) as that folder of the site; any
  // other remote base makes every reference that names a file remote
  // (noted kRemoteBase). The file list plays no part under a base.
  void SetBase(std::optional<std::string_view> base_href);

  // The site folder (ending in "/"), against which root-relative references
  // ("/x") and bases resolve; without one they resolve against the
  // document's folder.
  void SetSiteRoot(std::string root);

  // The addresses that are local folders (MatchSiteAddress): a link or
  // image below one is judged as the file it names there, not as remote.
  void SetSiteAddresses(std::vector<SiteAddress> addresses);

  // From here on, the verdict on a reference that depends only on the
  // folder (not on the document nor its base) is found once per distinct
  // text and given again to every later document of the folder: for a check
  // that judges many documents of one folder while the disk stays as it is.
  void RememberVerdicts() { remember_ = true; }
  // From here on a relative reference whose names are all written out (no
  // empty name, no ".") and whose path the file system finds as a file is
  // taken as written, without matching its names against the listings:
  // for folders reached without a symbolic link, whose listings are what
  // the disk holds, where the kernel then finds just the file the
  // listings would give.
  void TrustPathsAsWritten() { as_written_ = true; }
  // From here on, the verdict on a reference that climbs out of the folder
  // (ClimbingRest), judged without a base, is found once per rest for all
  // the folders whose parent the caller numbered `parent`, through `links` and
  // `images` (the verdicts on links and on images), which the checks of
  // those folders share; they must outlive the check. Only for a folder
  // that is not the site folder and was reached, as its parent, without a
  // symbolic link, with TrustPathsAsWritten: the ".." of such a folder
  // leads to its parent whichever folder it is, so nothing of the verdict
  // but the folder's own path, which begins the resolved path, depends on
  // which of them judges it.
  void ShareClimbs(ClimbVerdicts& links, ClimbVerdicts& images,
                   std::uint32_t parent) {
    climb_links_ = &links;
    climb_images_ = &images;
    parent_ = parent;
  }

  // References longer than this are judged each time, never held twice:
  // none names a file (a path is at most 4,095 bytes).
  static constexpr std::size_t kLongestRemembered = 4096;

 private:
  void LinkInto(std::string_view reference, Verdict& out);
  void ImageInto(std::string_view reference, Verdict& out);
  // The verdict on a local reference that names a file (not only a
  // fragment or a query), its path built where `out` keeps it.
  void LocalInto(std::string_view reference, bool is_link, Verdict& out);
  // LocalInto, remembered by text when RememberVerdicts asked for it.
  void LocalOnceInto(std::string_view reference, bool is_link, Verdict& out);
  // True when the folders of this parent judged the climbing `reference`
  // already (ShareClimbs): `out` is then their verdict from this folder.
  // `rest` is its ClimbingRest, nullopt for one that is not.
  bool SharedClimb(std::string_view reference, bool is_link,
                   std::optional<std::string_view>& rest, Verdict& out) const;
  // The verdict on out.resolved_path, which the resolver has just given,
  // for a reference that `names_something`.
  void JudgeResolved(bool is_link, bool names_something, Verdict& out);
  // True when TrustPathsAsWritten allows `relative` under `base` to be taken
  // as written and the file is there; `path` then holds it, else anything.
  bool AsWritten(std::string_view base, std::string_view relative,
                 std::string& path);
  // The verdict on a remote reference below a site address into `out`;
  // false for one below none.
  bool AtSiteAddress(std::string_view reference, bool is_link, Verdict& out);
  void ListFileEntries(const std::vector<std::string>& file_entries);
  // The file list's table, made now from the borrowed list if not yet.
  void MakeFileList();

  platform::FileSystem& fs_;
  std::unique_ptr<ReferenceResolver> own_resolver_;
  ReferenceResolver& resolver_;
  std::string own_folder_;  // DocumentFolder of the folder path
  std::string folder_;      // where relative references resolve
  std::string site_root_;   // where root-relative ones do; empty: folder
  bool has_base_ = false;
  bool remote_base_ = false;
  // The file list's names by their ASCII-folded form (first one wins) and
  // by themselves.
  TextMap<std::string> file_list_;
  // The borrowed list not yet in file_list_, or nullptr.
  const std::vector<std::string>* unlisted_ = nullptr;
  std::size_t longest_listed_ = 0;  // the longest name of the file list
  std::string folded_;              // scratch: a name ASCII-folded
  std::string presence_;            // scratch: a reference decoded
  std::string document_path_;
  std::vector<SiteAddress> site_addresses_;
  bool remember_ = false;
  bool as_written_ = false;
  // The verdicts found without a base, by reference text: links and images
  // apart, as they are judged differently.
  TextIndex<Verdict> link_verdicts_;
  TextIndex<Verdict> image_verdicts_;
  bool climbs_off_ = false;  // JudgeInto without `shared`
  ClimbVerdicts* climb_links_ = nullptr;
  ClimbVerdicts* climb_images_ = nullptr;
  std::uint32_t parent_ = 0;
};

// For a reference that climbs out of its folder ("../" first) and needs no
// decoding (no character reference, escape or "\", no blank at its end),
// at most PresenceCheck::kLongestRemembered long: what follows the "../",
// fragment and query kept. nullopt for any other reference.
std::optional<std::string_view> ClimbingRest(std::string_view reference);

// Gives every entry of `list` the verdict of `check` on its text: as a
// link, or with `images` as an image.
void JudgeEntries(PresenceCheck& check, PictureList& list, bool images);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_PRESENCE_CHECK_H_
