#include "scan/path_rules.h"

#include "scan/ascii.h"
#include "scan/reference_resolver.h"

namespace skeinly::scan {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

std::string_view CutFragmentAndQuery(std::string_view text) {
  return text.substr(0, text.find_first_of("#?"));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = FoldAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "%XX" becomes the byte XX; a "%" not followed by two hex digits stays.
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string DocumentFolder(std::string_view folder_path) {
  std::string folder(folder_path);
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
    if (EqualsIgnoringCase(reference, name)) return true;
  }
  return false;
}

std::optional<std::string> FileUrlPath(std::string_view reference) {
  std::string_view text = TrimAsciiSpace(reference);
  std::string_view path;
  if (StartsWithIgnoringCase(text, "file:///")) {
    path = text.substr(7);
  } else if (StartsWithIgnoringCase(text, "file://localhost/")) {
    path = text.substr(16);
  } else {
    return std::nullopt;
  }
  return PercentDecode(CutFragmentAndQuery(path));
}

ReferenceKind ClassifyReference(std::string_view reference) {
  std::string_view text = TrimAsciiSpace(reference);
  if (text.starts_with("//")) return ReferenceKind::kRemote;
  if (!text.empty() && IsAsciiLetter(text[0])) {
    std::size_t i = 1;
    while (i < text.size() && IsSchemeChar(text[i])) ++i;
    if (i >= 2 && i < text.size() && text[i] == ':' &&
        !EqualsIgnoringCase(text.substr(0, i), "file")) {
      return ReferenceKind::kRemote;
    }
  }
  if (!text.empty() && (text[0] == '#' || text[0] == '?')) {
    return ReferenceKind::kSameDocument;
  }
  return ReferenceKind::kFile;
}

bool IsLocalReference(std::string_view reference) {
  return ClassifyReference(reference) != ReferenceKind::kRemote;
}

std::string PresencePath(std::string_view reference) {
  // One pass: "\" becomes "/" and escapes are decoded, so the common
  // reference costs one allocation.
  std::string_view text = CutFragmentAndQuery(TrimAsciiSpace(reference));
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
  return out;
}

std::optional<std::string> ResolveReference(std::string_view folder_path,
                                            std::string_view reference,
                                            platform::FileSystem& fs) {
  ReferenceResolver resolver(fs);
  return resolver.Resolve(folder_path, reference);
}

bool FileIsPresent(const std::string& path, platform::FileSystem& fs) {
  std::optional<std::uint64_t> length = fs.FileLength(path);
  return length.has_value() && *length > 0;
}

}  // namespace skeinly::scan
