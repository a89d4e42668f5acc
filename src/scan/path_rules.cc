#include "scan/path_rules.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ascii.h"
#include "scan/char_refs.h"
#include "scan/reference_resolver.h"
#include "scan/utf8.h"

namespace skeinly::scan {

namespace {

bool IsSchemeChar(char c) {
  return platform::IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

// The first offset of `text` holding `a` or `b`, else its length: one pass,
// where find_first_of searches its set once per character.
std::size_t FindEither(std::string_view text, char a, char b) {
  std::size_t i = 0;
  while (i < text.size() && text[i] != a && text[i] != b) ++i;
  return i;
}

// Whichever mark comes first ends the path: "a.htm?q#x" gives "a.htm". With neither mark
// FindEither returns the length, so the whole text stays.
std::string_view CutFragmentAndQuery(std::string_view text) {
  return text.substr(0, FindEither(text, '#', '?'));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Folding first lets one range test serve both letter cases: "F" becomes "f" and gives 15.
  c = platform::FoldAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%4" at the very end is copied as it stands. For
    // "%20" the digits 2 and 0 give 2 * 16 + 0 = 32, a space.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes the whole escape, so output is never
        // decoded twice: "%2541" gives "%41", not "A".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

namespace {

// The reference decoded, in `storage` when it holds a reference at all; the
// common reference without "&" costs nothing.
std::string_view Decoded(std::string_view reference, std::string& storage) {
  // The result views either the reference or `storage`, so both must outlive it. Callers therefore
  // keep the storage string in a local of their own for as long as they use the view.
  if (reference.find('&') == std::string_view::npos) return reference;
  storage = DecodeCharacterReferences(reference);
  return storage;
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view reference) {
  return DecodeAttributeValue(reference);
}

void AppendPathNames(std::string_view path,
                     std::vector<std::string_view>& names) {
  std::size_t pos = 0;
  // At pos == size the final name is empty and is dropped; a missing "/" is clamped to the length,
  // which ends the loop after that name. "a//b/" gives a and b. The names are views, so `path`
  // must outlive them.
  while (pos <= path.size()) {
    std::size_t slash = std::min(path.find('/', pos), path.size());
    std::string_view name = path.substr(pos, slash - pos);
    if (!name.empty() && name != ".") names.push_back(name);
    pos = slash + 1;
  }
}

std::string DocumentFolder(std::string_view folder_path) {
  std::string folder(folder_path);
  // The empty test comes first because back() needs a character; an empty folder path becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string DocumentPath(std::string_view folder_path,
                         std::string_view file_name) {
  std::string path = DocumentFolder(folder_path);
  path += file_name;
  return path;
}

std::string BackslashesToSlashes(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool MatchesFileList(std::string_view reference,
                     const std::vector<std::string>& file_names) {
  for (const std::string& name : file_names) {
    if (platform::EqualsIgnoringCase(reference, name)) return true;
  }
  return false;
}

std::optional<std::string> FileUrlPath(std::string_view reference) {
  std::string decoded;
  std::string_view text = platform::TrimAsciiSpace(Decoded(reference, decoded));
  std::string_view path;
  if (platform::StartsWithIgnoringCase(text, "file:///")) {
    path = text.substr(7);
  } else if (platform::StartsWithIgnoringCase(text, "file://localhost/")) {
    path = text.substr(16);
  } else {
    return std::nullopt;
  }
  // Cutting comes before decoding, so an escaped "%23" becomes a "#" inside the name instead of
  // ending the path.
  return PercentDecode(CutFragmentAndQuery(path));
}

ReferenceKind ClassifyReference(std::string_view reference) {
  std::string decoded;
  std::string_view text = platform::TrimAsciiSpace(Decoded(reference, decoded));
  if (text.starts_with("//")) return ReferenceKind::kRemote;
  if (!text.empty() && platform::IsAsciiLetter(text[0])) {
    std::size_t i = 1;
    while (i < text.size() && IsSchemeChar(text[i])) ++i;
    // "C:/a.gif" stops at i = 1 and goes on to kFile, while "mailto:a" stops at i = 6 and is
    // remote.
    if (i >= 2 && i < text.size() && text[i] == ':' &&
        !platform::EqualsIgnoringCase(text.substr(0, i), "file")) {
      return ReferenceKind::kRemote;
    }
  }
  if (!text.empty() && (text[0] == '#' || text[0] == '?')) {
    return ReferenceKind::kSameDocument;
  }
  // An empty reference also ends up here, so callers that must tell it apart test for an empty
  // PresencePath.
  return ReferenceKind::kFile;
}

bool IsLocalReference(std::string_view reference) {
  return ClassifyReference(reference) != ReferenceKind::kRemote;
}

std::string_view PresencePathIn(std::string_view reference,
                                std::string& storage) {
  // One pass: "\" becomes "/" and escapes are decoded, so the common
  // reference is a view of itself.
  std::string_view text = CutFragmentAndQuery(
      platform::TrimAsciiSpace(Decoded(reference, storage)));
  if (FindEither(text, '\\', '%') == text.size()) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      out += '/';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out +=
          static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  // `text` may lie in `storage`: replaced only once it is read.
  storage = std::move(out);
  return storage;
}

std::string PresencePath(std::string_view reference) {
  std::string storage;
  return std::string(PresencePathIn(reference, storage));
}

std::optional<std::string> ResolveReference(std::string_view folder_path,
                                            std::string_view reference,
                                            platform::FileSystem& fs) {
  ReferenceResolver resolver(fs);
  return resolver.Resolve(folder_path, reference);
}

std::optional<std::string> ResolveLinkReference(std::string_view folder_path,
                                                std::string_view reference,
                                                platform::FileSystem& fs) {
  ReferenceResolver resolver(fs);
  return resolver.ResolveLink(folder_path, reference);
}

void ClearWithRoom(std::string& text, std::size_t size) {
  if (text.capacity() < size) {
    std::string room;
    room.reserve(size);
    text.swap(room);
  } else {
    text.clear();
  }
}

bool FileIsPresent(const std::string& path, platform::FileSystem& fs) {
  // Longer than the kernel takes (PATH_MAX, its NUL included): no file, and
  // no query that would copy the path to learn it.
  if (path.size() > kLongestFilePath) return false;
  std::optional<std::uint64_t> length = fs.FileLength(path);
  return length.has_value() && *length > 0;
}

namespace {

// Calls `f(name)` for each name of a "/"-separated path, without empty
// names and ".".
template <typename F>
void ForEachPathName(std::string_view path, F&& f) {
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = pos;
    while (slash < path.size() && path[slash] != '/') ++slash;
    const std::string_view name = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (!name.empty() && name != ".") f(name);
  }
}

}  // namespace

void NormalizePathInto(std::string_view path, std::string& result) {
  const bool absolute = path.starts_with('/');
  // The result is never longer than the path (but for "." of an empty one):
  // it is written in place, then cut to its length.
  result.resize(path.size() + 1);
  char* const out = result.data();
  std::size_t size = 0;
  if (absolute) out[size++] = '/';
  const std::size_t base = size;
  // Names in the result, of which the first `ups` are "..".
  std::size_t names = 0;
  std::size_t ups = 0;
  ForEachPathName(path, [&](std::string_view name) {
    if (name == "..") {
      if (names > ups) {
        // Back to the "/" before the last name.
        if (names == 1) {
          size = base;
        } else {
          while (out[size - 1] != '/') --size;
          --size;
        }
        --names;
        return true;
      }
      if (absolute) return true;
      ++ups;
    }
    if (names > 0) out[size++] = '/';
    std::memcpy(out + size, name.data(), name.size());
    size += name.size();
    ++names;
    return true;
  });
  result.resize(size);
  if (result.empty()) result = ".";
}

std::string NormalizePath(std::string_view path) {
  std::string result;
  NormalizePathInto(path, result);
  return result;
}

}  // namespace skeinly::scan
