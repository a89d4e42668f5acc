#ifndef SKEINLY_FIX_REFERENCE_WRITER_H_
#define SKEINLY_FIX_REFERENCE_WRITER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/site_address.h"

namespace skeinly::fix {

// Where a base element's address leads: `target` (absolute, normalized) is
// the file or folder it names, and `folder` the folder the document's
// relative references then start from (ending in "/").
struct BaseAddress {
  std::string target;
  std::string folder;
  bool root = false;          // written root-relative ("/x/")
  bool names_folder = false;  // ends in "/" or is empty
};

// The base address `href` (local, not a file URL) of a document in the
// folder `document_folder`, root-relative ones starting at `site_folder`
// (both ending in "/").
BaseAddress ReadBaseAddress(std::string_view href,
                            const std::string& document_folder,
                            const std::string& site_folder);

// `folder` + "/" unless it is the root: the folder a base naming the folder
// `folder` (no final "/") gives.
std::string BaseFolderOf(const std::string& folder);

// The reference `raw` (as written, at a place quoted with " or ' when
// `quoted`) written anew to reach `target` (absolute, normalized): from the
// folder `base` when relative, from `site_folder` (ending in "/") when
// `root`; with a final "/" when `folder_slash`. Only the path changes: the
// blanks around it, the query and the fragment stay as written, and so does
// the spelling of every name that stays ("%20", "&amp;"); a new name is
// written as the reference writes such names (spaces, bytes past ASCII).
// `html`: the reference is an attribute value, whose character references
// count. nullopt when the new text would not read back as `target`.
std::optional<std::string> WriteReference(std::string_view raw, bool html,
                                          bool quoted,
                                          const std::string& site_folder,
                                          const std::string& base,
                                          const std::string& target, bool root,
                                          bool folder_slash);

// A reference written as one of the site's addresses, as the author wrote
// it: `prefix` runs up to the address's final "/" (the blanks before it,
// scheme, host and port in the author's letters, another of the addresses
// written for the same folder), `rest` is the path below it with the query,
// the fragment and the end blanks.
struct WrittenSiteAddress {
  std::size_t address = 0;  // index into the addresses
  std::string_view prefix;
  std::string_view rest;
};

// `raw` (an attribute value when `html`, else a style sheet's url()) taken
// apart below the address of `addresses` that MatchSiteAddress finds for
// it; nullopt when it is below none, or is the address itself without its
// final "/".
std::optional<WrittenSiteAddress> SplitSiteAddress(
    std::string_view raw, bool html,
    const std::vector<scan::SiteAddress>& addresses);

// `written` (a split of a reference at a place quoted with " or ' when
// `quoted`) written anew to reach `target` (absolute, normalized) below
// `address.folder`: the same prefix, then the path from the folder as
// WriteReference writes a relative one, with a final "/" when
// `folder_slash`; query, fragment and the spelling of names that stay as
// written. nullopt when `target` is not below the folder or the new text
// would not read back as `target`.
std::optional<std::string> WriteSiteAddress(const WrittenSiteAddress& written,
                                            bool html, bool quoted,
                                            const scan::SiteAddress& address,
                                            const std::string& target,
                                            bool folder_slash);

// `raw` with the fragment after its first "#" (character references
// decoded when `html`) up to a text directive (":~:") or its end blanks
// replaced by `anchor`, written so that it reads back as `anchor`; nullopt
// when `raw` has no fragment or the new text would not read back so.
std::optional<std::string> WriteFragment(std::string_view raw, bool html,
                                         std::string_view anchor);

// The remote reference `raw` written anew as the address `url`, the blanks
// around it kept and its fragment too unless `url` has one of its own: in
// an attribute value when `html`, else in a style sheet's url(); "&" as
// "&amp;" in HTML, and blanks, quotes, "<", ">", "`", bytes past ASCII
// (and in a style sheet "(", ")" and "\\"), which could end or break the
// value, percent-escaped.
std::string WriteAddress(std::string_view raw, bool html, std::string_view url);

}  // namespace skeinly::fix

#endif  // SKEINLY_FIX_REFERENCE_WRITER_H_
