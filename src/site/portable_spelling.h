#ifndef SKEINLY_SITE_PORTABLE_SPELLING_H_
#define SKEINLY_SITE_PORTABLE_SPELLING_H_

#include <optional>
#include <string>
#include <string_view>

namespace skeinly::site {

// The path part of a reference that needs no decoding (no character
// reference, escape or "\\", not a file URL): what PresencePath gives, as a
// view of the reference; nullopt for any other reference.
std::optional<std::string_view> PlainPath(std::string_view reference);

// How a reference found only by ignoring letter case or through "\" is
// written so that every web server finds it.
struct PortableSpelling {
  // The reference with the names on disk, "/" between folders, its query
  // and fragment kept: "img/Photo.JPG#top", "upper/INDEX.HTML".
  std::string spelling;
  // The names on disk from the first one the reference spells otherwise
  // ("Photo.JPG", "Other/Page.htm"; "INDEX.HTML" for a folder link whose
  // index page a server would not serve by its own name); the file's own
  // name when only "\" is wrong.
  std::string on_disk;
  // The reference separates folders with "\" (its decoded text does).
  bool backslash = false;
};

// For a Found local reference, relative to `folder` (absolute, ending in
// "/"; a file URL is read from the root) and found at `resolved`: how to
// write it when it works only here; nullopt when it works as written.
// `plain` is PlainPath(reference). With `folder_index`, `resolved` is the
// index page of the folder the reference names: the folder's names are
// compared, and an index page that a server would not serve by its own name
// (INDEX.HTML) is written out. The site check and the main window judge
// every reference by this one rule.
std::optional<PortableSpelling> FindPortableSpelling(
    std::string_view reference, const std::optional<std::string_view>& plain,
    std::string_view folder, std::string_view resolved, bool folder_index);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_PORTABLE_SPELLING_H_
