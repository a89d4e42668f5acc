#ifndef SKEINLY_SCAN_PATH_RULES_H_
#define SKEINLY_SCAN_PATH_RULES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::scan {

// The rules that turn the folder list's path, the file list's names and the
// references a document writes into local paths. All are plain text
// functions but ResolveReference and FileIsPresent, which query the disk
// through the given file system.
//
// Folder names are never shortened or aliased: a Linux folder has one name.

// The folder path with "/" appended unless it already ends in "/".
std::string DocumentFolder(std::string_view folder_path);

// DocumentFolder(folder_path) followed by the file name.
std::string DocumentPath(std::string_view folder_path,
                         std::string_view file_name);

// The text with every "\" turned into "/": documents written on other
// systems separate folders with "\", which on Linux is part of a name.
std::string BackslashesToSlashes(std::string_view text);

// True when some file name equals the whole reference, ASCII letter case
// ignored. The names are bare names, so "sub/page.htm" never matches.
bool MatchesFileList(std::string_view reference,
                     const std::vector<std::string>& file_names);

// The path of a file URL: for a reference (character references decoded)
// starting "file:///" (any letter case) the text after "file://", so it starts
// with "/", cut at its first
// "#" or "?" and percent-decoded. "file://localhost/..." is read the same
// way. nullopt for every other reference.
std::optional<std::string> FileUrlPath(std::string_view reference);

// The reference as a browser reads an attribute value (DecodeAttributeValue:
// every character reference of the HTML standard). Every rule below that
// reads a reference reads it decoded so; a list entry keeps the text as the
// document writes it.
std::string DecodeCharacterReferences(std::string_view reference);

// The text with every "%XX" (two hex digits) turned into the byte XX; a "%"
// not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// The path with "." and empty names removed and each ".." taking the name
// before it away (as far as there is one); no trailing "/" but for "/".
std::string NormalizePath(std::string_view path);
// As NormalizePath, into `result` (its old text replaced), so a caller
// normalizing many paths reuses one buffer.
void NormalizePathInto(std::string_view path, std::string& result);

// Appends the names of the "/"-separated `path` to `names`, leaving out
// empty names (of "//" or an end "/") and "."; ".." is kept.
void AppendPathNames(std::string_view path,
                     std::vector<std::string_view>& names);

// What a reference names, judged on its decoded text with white space at
// both ends ignored.
enum class ReferenceKind {
  // Starts with "//" or with a URL scheme other than "file:": a letter, then
  // letters, digits, "+", "-" or ".", then ":", at least two characters before
  // the ":" (so a drive letter such as "C:" is not a scheme).
  kRemote,
  // Only a fragment or a query ("#top", "?q=1"): the document itself.
  kSameDocument,
  // A file URL or a path relative to the document's folder.
  kFile,
};
ReferenceKind ClassifyReference(std::string_view reference);

// False exactly for ReferenceKind::kRemote.
bool IsLocalReference(std::string_view reference);

// The reference as the presence test reads it: character references
// decoded, then white space at both ends removed, cut at the first "#" or "?",
// "\" turned into "/", percent-escapes
// (%20) decoded. A file URL is not special here; see FileUrlPath.
std::string PresencePath(std::string_view reference);
// As PresencePath, without a copy where none is needed: a view into
// `reference` when it needs no decoding, else into `storage`, which then
// holds the decoded text. Valid while both stay as they are.
std::string_view PresencePathIn(std::string_view reference,
                                std::string& storage);

// The on-disk path a local reference names, relative to the document folder
// `folder_path` (or absolute for a file URL): each folder and file name is
// matched exactly first, else without regard to ASCII letter case against
// the folder's listing (so IMAGES/LOGO.GIF finds images/logo.gif); from the
// first name that matches nothing on, the rest is joined as written.
// nullopt when the reference is not local or names no file of its own (only
// a fragment or query). One call lists each folder it passes once; a scan
// that resolves many references uses ReferenceResolver to share listings.
std::optional<std::string> ResolveReference(std::string_view folder_path,
                                            std::string_view reference,
                                            platform::FileSystem& fs);

// As ResolveReference, for the target of a link: a reference that names a
// folder gives its index page, or the path of the index page to make
// ("index.html") when it holds none (ReferenceResolver::ResolveLink).
std::optional<std::string> ResolveLinkReference(std::string_view folder_path,
                                                std::string_view reference,
                                                platform::FileSystem& fs);

// True when `path` names a regular file (after links) holding at least one
// byte. One length query; every failure (missing, empty, a folder, a
// malformed or too long path, a broken link, no permission) is false. Never
// throws, shows nothing.
bool FileIsPresent(const std::string& path, platform::FileSystem& fs);

// Empties `text`, with room for `size` bytes: its own room when that
// suffices, else exactly `size` (not the doubled room a string grows by),
// so that paths built one after another each take only what they need.
void ClearWithRoom(std::string& text, std::size_t size);

// The longest path a file can have (PATH_MAX, its final NUL included): a
// longer one names no file, whatever its names match.
inline constexpr std::size_t kLongestFilePath = 4095;

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_PATH_RULES_H_
