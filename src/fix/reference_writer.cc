#include "fix/reference_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/ascii.h"
#include "platform/remote_check.h"
#include "scan/anchor_finder.h"
#include "scan/char_refs.h"
#include "scan/path_rules.h"

namespace skeinly::fix {

namespace {

using scan::NormalizePath;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::vector<std::string_view> Names(std::string_view path) {
  std::vector<std::string_view> names;
  scan::AppendPathNames(path, names);
  return names;
}

// The text as a browser reads it (character references decoded when
// `html`), with the offset in `raw` of each of its bytes and of its end.
std::string Decoded(std::string_view raw, bool html,
                    std::vector<std::uint32_t>& raw_at) {
  if (html) return scan::DecodeAttributeValue(raw, raw_at);
  for (std::uint32_t i = 0; i <= raw.size(); ++i) raw_at.push_back(i);
  return std::string(raw);
}

// A reference split as written: blanks, the path, then what follows it (a
// query or fragment, and end blanks), so only the path is written anew.
struct WrittenReference {
  std::string_view lead;
  std::string_view path;
  std::string_view tail;
};

// The cut is found on the decoded text ("&#35;" starts a fragment as "#"
// does), then taken back to the text as written.
WrittenReference Split(std::string_view raw, bool html) {
  std::vector<std::uint32_t> raw_at;
  const std::string decoded = Decoded(raw, html, raw_at);
  std::size_t begin = 0;
  while (begin < decoded.size() && IsBlank(decoded[begin])) ++begin;
  std::size_t end = decoded.find_first_of("#?", begin);
  if (end == std::string::npos) end = decoded.size();
  while (end > begin && IsBlank(decoded[end - 1])) --end;
  const std::size_t raw_begin = raw_at[begin];
  const std::size_t raw_end = raw_at[end];
  return {raw.substr(0, raw_begin), raw.substr(raw_begin, raw_end - raw_begin),
          raw.substr(raw_end)};
}

// How the author writes the names of a reference, so a new name is written
// alike: the spelling of each name already there, and spaces as "%20" or
// as they are.
struct Spelling {
  std::map<std::string, std::string, std::less<>> names;  // decoded -> raw
  bool literal_spaces = false;
  // Bytes past ASCII as they are (else "%XX", which reaches the same name
  // whatever the page's encoding).
  bool literal_high_bytes = false;
  bool html = true;
};

Spelling SpellingOf(std::string_view path, bool html, bool quoted) {
  Spelling spelling;
  spelling.html = html;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find_first_of("/\\", pos);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view raw = path.substr(pos, slash - pos);
    std::string decoded = scan::PercentDecode(
        html ? scan::DecodeCharacterReferences(raw) : std::string(raw));
    spelling.names.emplace(decoded, std::string(raw));
    if (decoded.find(' ') != std::string::npos &&
        raw.find("%20") == std::string_view::npos) {
      spelling.literal_spaces = true;
    }
    for (char c : raw) {
      if (static_cast<unsigned char>(c) >= 0x80)
        spelling.literal_high_bytes = true;
    }
    pos = slash + 1;
  }
  spelling.literal_spaces = spelling.literal_spaces && quoted;
  return spelling;
}

void AppendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// True for the bytes no reference writes as they are: they would end the
// value, start a query or fragment, or read as something else.
bool AlwaysEscaped(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x21 || byte == 0x7F || c == '%' || c == '"' || c == '\'' ||
         c == '<' || c == '>' || c == '`' || c == '\\' || c == '(' ||
         c == ')' || c == '=';
}

std::string WriteName(std::string_view name, const Spelling& spelling) {
  if (auto it = spelling.names.find(name); it != spelling.names.end()) {
    return it->second;
  }
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' && spelling.literal_spaces) {
      out += c;
    } else if (c == '&' && spelling.html) {
      out += "&amp;";
    } else if (AlwaysEscaped(c) || c == '#' || c == '?' ||
               (byte >= 0x80 && !spelling.literal_high_bytes)) {
      AppendEscaped(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

// The path from the folder `base` (ending in "/") to `target`, both
// absolute and normalized.
std::string RelativePath(std::string_view base, std::string_view target,
                         bool folder_slash, const Spelling& spelling) {
  const std::vector<std::string_view> from = Names(base);
  const std::vector<std::string_view> to = Names(target);
  std::size_t common = 0;
  while (common < from.size() && common < to.size() &&
         from[common] == to[common]) {
    ++common;
  }
  std::string out;
  for (std::size_t i = common; i < from.size(); ++i) out += "../";
  for (std::size_t i = common; i < to.size(); ++i) {
    out += WriteName(to[i], spelling);
    if (i + 1 < to.size()) out += '/';
  }
  if (out.empty()) return "./";
  if (folder_slash && out.back() != '/') out += '/';
  return out;
}

}  // namespace

std::string BaseFolderOf(const std::string& folder) {
  return folder == "/" ? folder : folder + "/";
}

BaseAddress ReadBaseAddress(std::string_view href,
                            const std::string& document_folder,
                            const std::string& site_folder) {
  BaseAddress base;
  const std::string clean = scan::PresencePath(href);
  base.root = clean.starts_with('/');
  base.target = NormalizePath(base.root ? site_folder + clean.substr(1)
                                        : document_folder + clean);
  base.names_folder = clean.ends_with('/') || clean.empty();
  base.folder = base.names_folder
                    ? BaseFolderOf(base.target)
                    : base.target.substr(0, base.target.rfind('/') + 1);
  return base;
}

std::optional<std::string> WriteReference(std::string_view raw, bool html,
                                          bool quoted,
                                          const std::string& site_folder,
                                          const std::string& base,
                                          const std::string& target, bool root,
                                          bool folder_slash) {
  const WrittenReference written = Split(raw, html);
  const Spelling spelling = SpellingOf(written.path, html, quoted);
  std::string path =
      root ? "/" + RelativePath(site_folder, target, folder_slash, spelling)
           : RelativePath(base, target, folder_slash, spelling);
  if (root && path == "/./") path = "/";
  std::string new_text =
      std::string(written.lead) + path + std::string(written.tail);
  // The new text must read back as the new place, as a browser reads it.
  const std::string clean = scan::PresencePath(new_text);
  const std::string reached =
      NormalizePath(root ? site_folder + clean.substr(1) : base + clean);
  if (scan::PresencePath(written.path) != scan::PresencePath(raw) ||
      reached != target) {
    return std::nullopt;
  }
  return new_text;
}

std::optional<WrittenSiteAddress> SplitSiteAddress(
    std::string_view raw, bool html,
    const std::vector<scan::SiteAddress>& addresses) {
  const std::optional<scan::SiteAddressMatch> match =
      scan::MatchSiteAddress(raw, addresses);
  if (!match) return std::nullopt;
  std::string key = platform::RemoteKey(addresses[match->address].url);
  if (!key.ends_with('/')) key += '/';
  // The reference's path is cut after as many "/" as the address's path
  // holds; the cut is right when what stands before it keys as the address.
  const std::size_t path = key.find('/', key.find("://") + 3);
  const auto slashes =
      std::count(key.begin() + static_cast<long>(path), key.end(), '/');
  std::vector<std::uint32_t> raw_at;
  const std::string decoded = Decoded(raw, html, raw_at);
  std::size_t cut = decoded.find("://");
  if (cut == std::string::npos) return std::nullopt;
  cut += 3;
  for (long i = 0; i < slashes; ++i) {
    cut = decoded.find_first_of("/?#", cut);
    if (cut == std::string::npos || decoded[cut] != '/') return std::nullopt;
    ++cut;
  }
  if (platform::RemoteKey(decoded.substr(0, cut)) != key) return std::nullopt;
  return WrittenSiteAddress{match->address, raw.substr(0, raw_at[cut]),
                            raw.substr(raw_at[cut])};
}

std::optional<std::string> WriteSiteAddress(const WrittenSiteAddress& written,
                                            bool html, bool quoted,
                                            const scan::SiteAddress& address,
                                            const std::string& target,
                                            bool folder_slash) {
  const std::string folder = BaseFolderOf(NormalizePath(address.folder));
  if (target.size() <= folder.size() || !target.starts_with(folder)) {
    return std::nullopt;
  }
  const std::optional<std::string> rest = WriteReference(
      written.rest, html, quoted, folder, folder, target, false, folder_slash);
  if (!rest) return std::nullopt;
  std::string text = std::string(written.prefix) + *rest;
  // Read back as the check reads an address: below the same one, the rest
  // taken from its folder.
  const std::optional<scan::SiteAddressMatch> match =
      scan::MatchSiteAddress(text, {address});
  if (!match ||
      NormalizePath(folder + scan::PresencePath(match->rest)) != target) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> WriteFragment(std::string_view raw, bool html,
                                         std::string_view anchor) {
  std::vector<std::uint32_t> raw_at;
  const std::string decoded = Decoded(raw, html, raw_at);
  const std::size_t hash = decoded.find('#');
  if (hash == std::string::npos) return std::nullopt;
  std::size_t end = decoded.size();
  while (end > hash + 1 && IsBlank(decoded[end - 1])) --end;
  end = std::min(end, decoded.find(":~:", hash));
  const std::size_t raw_begin = raw_at[hash + 1];
  const std::size_t raw_end = raw_at[end];
  const std::string_view old_fragment =
      raw.substr(raw_begin, raw_end - raw_begin);
  std::string fragment;
  // A fragment written without escapes that differs in letter case only
  // gets the anchor's letters in place.
  if (old_fragment.find_first_of("%&") == std::string_view::npos &&
      platform::FoldedName(old_fragment) == platform::FoldedName(anchor)) {
    fragment = anchor;
  } else {
    for (char c : anchor) {
      if (c == '&' && html) {
        fragment += "&amp;";
      } else if (AlwaysEscaped(c) || c == '#' ||
                 static_cast<unsigned char>(c) >= 0x80) {
        AppendEscaped(fragment, c);
      } else {
        fragment += c;
      }
    }
  }
  std::string new_text = std::string(raw.substr(0, raw_begin)) + fragment +
                         std::string(raw.substr(raw_end));
  if (scan::ReferenceFragment(new_text) != anchor) return std::nullopt;
  return new_text;
}

std::string WriteAddress(std::string_view raw, bool html,
                         std::string_view url) {
  std::vector<std::uint32_t> raw_at;
  const std::string decoded = Decoded(raw, html, raw_at);
  std::size_t begin = 0;
  while (begin < decoded.size() && IsBlank(decoded[begin])) ++begin;
  std::size_t end = decoded.size();
  while (end > begin && IsBlank(decoded[end - 1])) --end;
  std::size_t keep = end;  // from here on the text stays: fragment, blanks
  if (url.find('#') == std::string_view::npos) {
    keep = std::min(end, decoded.find('#', begin));
  }
  std::string out(raw.substr(0, raw_at[begin]));
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&' && html) {
      out += "&amp;";
    } else if (byte < 0x21 || byte >= 0x7F || c == '"' || c == '\'' ||
               c == '<' || c == '>' || c == '`' ||
               (!html && (c == '(' || c == ')' || c == '\\'))) {
      AppendEscaped(out, c);
    } else {
      out += c;
    }
  }
  out.append(raw.substr(raw_at[keep]));
  return out;
}

}  // namespace skeinly::fix
