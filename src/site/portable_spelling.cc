#include "site/portable_spelling.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/ascii.h"
#include "scan/path_rules.h"
#include "scan/reference_resolver.h"

namespace skeinly::site {
namespace {

// The names of a "/"-separated path, without empty names and ".".
std::vector<std::string_view> Names(std::string_view path) {
  std::vector<std::string_view> names;
  scan::AppendPathNames(path, names);
  return names;
}

// A name as a reference writes it: blanks, "%", "#" and "?" escaped.
std::string EscapeName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '%' || c == '#' || c == '?') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Where the path part of a reference ends: at its first "#" or "?", a "#"
// that opens a character reference ("&#92;") left aside.
std::size_t PathEnd(std::string_view text) {
  std::size_t end = text.find_first_of("#?");
  while (end != std::string_view::npos && end > 0 && text[end] == '#' &&
         text[end - 1] == '&') {
    end = text.find_first_of("#?", end + 1);
  }
  return std::min(end, text.size());
}

// Whether the path part of the reference, as a browser reads it (character
// references decoded), holds a "\".
bool WritesBackslash(std::string_view reference) {
  std::string decoded;
  std::string_view text = platform::TrimAsciiSpace(reference);
  if (text.find('&') != std::string_view::npos) {
    decoded = scan::DecodeCharacterReferences(text);
    text = platform::TrimAsciiSpace(decoded);
  }
  return text.substr(0, text.find_first_of("#?")).find('\\') !=
         std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> PlainPath(std::string_view reference) {
  const std::string_view text = platform::TrimAsciiSpace(reference);
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '#' || c == '?') break;
    if (c == '%' || c == '\\') return std::nullopt;
  }
  if (text.find('&') != std::string_view::npos ||
      platform::StartsWithIgnoringCase(text, "file:")) {
    return std::nullopt;
  }
  return text.substr(0, end);
}

std::optional<PortableSpelling> FindPortableSpelling(
    std::string_view reference, const std::optional<std::string_view>& plain,
    std::string_view folder, std::string_view resolved, bool folder_index) {
  // Resolved exactly as written: every name matched as spelt.
  if (plain && resolved.size() == folder.size() + plain->size() &&
      resolved.starts_with(folder) && resolved.ends_with(*plain)) {
    return std::nullopt;
  }
  const std::string_view text = platform::TrimAsciiSpace(reference);
  const std::string_view rest = text.substr(PathEnd(text));
  const std::optional<std::string> file_path = scan::FileUrlPath(reference);
  const std::string written =
      file_path ? *file_path : scan::PresencePath(reference);
  const std::string_view base = file_path ? std::string_view("/") : folder;
  if (!resolved.starts_with(base)) return std::nullopt;
  const std::vector<std::string_view> want = Names(written);
  std::vector<std::string_view> have = Names(resolved.substr(base.size()));
  std::string_view index_page;
  if (folder_index && !have.empty()) {
    index_page = have.back();
    have.pop_back();
  }
  const bool index_served =
      !folder_index || std::find(std::begin(scan::kIndexPageNames),
                                 std::end(scan::kIndexPageNames),
                                 index_page) != std::end(scan::kIndexPageNames);
  const bool backslash = WritesBackslash(reference);
  // The first name spelt otherwise than on disk; a folder link that names
  // another number of folders than its index page lies in is spelt
  // otherwise from the start.
  std::size_t differs = have.size();
  if (want.size() == have.size()) {
    differs = static_cast<std::size_t>(
        std::mismatch(want.begin(), want.end(), have.begin()).first -
        want.begin());
  } else if (folder_index) {
    differs = 0;
  }
  const bool case_only =
      differs < have.size() || (folder_index && want.size() != have.size());
  if (!backslash && !case_only && index_served) return std::nullopt;

  PortableSpelling out;
  out.backslash = backslash;
  if (file_path) out.spelling = "file://";
  for (std::size_t i = 0; i < have.size(); ++i) {
    if (i > 0 || file_path) out.spelling += '/';
    out.spelling += EscapeName(have[i]);
    if (i >= differs) {
      if (!out.on_disk.empty()) out.on_disk += '/';
      out.on_disk += have[i];
    }
  }
  if (folder_index) {
    if (!have.empty() || file_path) out.spelling += '/';
    if (!index_served) {
      out.spelling += EscapeName(index_page);
      if (!out.on_disk.empty()) out.on_disk += '/';
      out.on_disk += index_page;
    }
  } else if (written.ends_with('/')) {
    out.spelling += '/';
  }
  if (out.on_disk.empty() && !have.empty()) out.on_disk = have.back();
  out.spelling += rest;
  return out;
}

}  // namespace skeinly::site
