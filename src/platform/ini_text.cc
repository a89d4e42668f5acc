/*
 * Looks up and edits values in INI text held in memory, leaving unrelated lines, comments and
 * spacing as they were. Lookup and edit walk the text alike: LineAt finds a line's offsets, Parse
 * classifies it, and a flag tells whether the current section is the wanted one. Values are
 * encoded when written and decoded when read, so callers deal in plain strings. An edit checks all
 * names first, then applies the entries one after another to a copy.
 */
#include "platform/ini_text.h"

#include <algorithm>
#include <cstddef>

#include "platform/ascii.h"

namespace skeinly::platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
// control characters.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line of the text, as offsets: [begin, end) is its content without the
// line end, `next` the start of the following line.
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;        // section or key name, trimmed
  std::size_t value_begin = 0;  // kKey: offset of the value's first byte
};

// For "a=1\r\nb" at pos 0 this gives end 3 and next 5. While pos is inside the text, next is
// greater than pos, so the callers' loops end. A byte order mark is skipped so that a section
// header right after it is still recognized.
Line LineAt(std::string_view text, std::size_t pos) {
  const std::size_t nl = text.find('\n', pos);
  Line line{pos, nl == std::string_view::npos ? text.size() : nl,
            nl == std::string_view::npos ? text.size() : nl + 1};
  if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
  if (pos == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.begin = std::min(kByteOrderMark.size(), line.end);
  }
  return line;
}

// The returned name is a view into `text` and value_begin an offset in it, so both go stale once
// the text is edited. Blank lines, comments, an unclosed "[" and lines without "=" stay kOther.
ParsedLine Parse(std::string_view text, const Line& line) {
  ParsedLine parsed;
  std::string_view content = text.substr(line.begin, line.end - line.begin);
  std::string_view trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
    return parsed;
  }
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return parsed;
    parsed.kind = LineKind::kSection;
    parsed.name = Trim(trimmed.substr(1, close - 1));
    return parsed;
  }
  // The first "=" splits the line: "a=b=c" is key a with value b=c. For "k = v" at offset 0,
  // equals is 2 and value_begin moves from 3 to 4.
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = LineKind::kKey;
  parsed.name = Trim(content.substr(0, equals));
  parsed.value_begin = line.begin + equals + 1;
  while (parsed.value_begin < line.end && IsBlank(text[parsed.value_begin])) {
    ++parsed.value_begin;
  }
  return parsed;
}

// The first line break decides for the whole text; text without one gets "\n".
std::string_view LineEnding(std::string_view text) {
  const std::size_t nl = text.find('\n');
  if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') {
    return "\r\n";
  }
  return "\n";
}

// Parse would trim outer blanks away, and a line feed or a forbidden delimiter would cut the name
// short when read back.
bool WritableName(std::string_view name, std::string_view forbidden) {
  if (name.empty() || Trim(name).size() != name.size()) return false;
  for (char c : name) {
    if (IsControl(c) || forbidden.find(c) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Replaces the first matching key in any section of that name, or else adds the key to the first
// such section, creating it at the end if there is none.
void SetOne(std::string& text, const ProfileEntry& entry) {
  bool in_section = false;
  bool in_first_section = false;
  bool section_seen = false;
  std::size_t insert_at = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Line line = LineAt(text, pos);
    const ParsedLine parsed = Parse(text, line);
    if (parsed.kind == LineKind::kSection) {
      in_section = EqualsIgnoringCase(parsed.name, entry.section);
      in_first_section = in_section && !section_seen;
      if (in_first_section) {
        section_seen = true;
        insert_at = line.next;
      }
    } else if (parsed.kind == LineKind::kKey && in_section) {
      if (EqualsIgnoringCase(parsed.name, entry.key)) {
        const std::string_view old_raw = std::string_view(text).substr(
            parsed.value_begin, line.end - parsed.value_begin);
        // Comparing decoded values leaves an equal value's spelling alone: k="a" is not rewritten
        // as k=a.
        if (DecodeProfileValue(old_raw) != entry.value) {
          text.replace(parsed.value_begin, line.end - parsed.value_begin,
                       EncodeProfileValue(entry.value));
        }
        return;
      }
      // A new key follows the section's last key, ahead of trailing blank lines: in
      // "[a]\nx=1\n\n[b]\n" it goes in at offset 8.
      if (in_first_section) insert_at = line.next;
    }
    pos = line.next;
  }

  const std::string eol(LineEnding(text));
  const std::string key_line =
      entry.key + "=" + EncodeProfileValue(entry.value) + eol;
  if (!section_seen) insert_at = text.size();
  // The line before the insertion point may be the file's last one, without
  // a line end: give it one rather than joining our line to it.
  std::string addition;
  // A last line cut off between CR and LF only lacks the LF.
  if (insert_at == text.size() && !text.empty() && text.back() != '\n') {
    addition = text.back() == '\r' ? "\n" : eol;
  }
  if (!section_seen) addition += "[" + entry.section + "]" + eol;
  addition += key_line;
  text.insert(insert_at, addition);
}

}  // namespace

// The first match wins even when a section or key is repeated, which is also the one SetOne
// updates. Keys before the first section header are never matched.
std::optional<std::string> FindProfileValue(std::string_view text,
                                            std::string_view section,
                                            std::string_view key) {
  bool in_section = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const Line line = LineAt(text, pos);
    const ParsedLine parsed = Parse(text, line);
    if (parsed.kind == LineKind::kSection) {
      in_section = EqualsIgnoringCase(parsed.name, section);
    } else if (parsed.kind == LineKind::kKey && in_section &&
               EqualsIgnoringCase(parsed.name, key)) {
      return DecodeProfileValue(
          text.substr(parsed.value_begin, line.end - parsed.value_begin));
    }
    pos = line.next;
  }
  return std::nullopt;
}

std::optional<std::string> SetProfileValues(
    std::string_view text, const std::vector<ProfileEntry>& entries) {
  for (const ProfileEntry& entry : entries) {
    if (!WritableName(entry.section, "]") || !WritableName(entry.key, "=")) {
      return std::nullopt;
    }
  }
  std::string result(text);
  // Each entry sees the edits before it, so a section added for one is reused by the next, and a
  // repeated key ends with its last value.
  for (const ProfileEntry& entry : entries) SetOne(result, entry);
  return result;
}

// A value stays bare if decoding would give it back unchanged. Backslashes alone need no quotes,
// since escapes count only inside them: C:\new is written as it is.
std::string EncodeProfileValue(std::string_view value) {
  bool plain =
      value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()) &&
                        value.front() != '"');
  for (std::size_t i = 0; plain && i < value.size(); ++i) {
    if (IsControl(value[i]) && value[i] != '\t') plain = false;
  }
  if (plain) return std::string(value);

  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (IsControl(c)) {
          const auto u = static_cast<unsigned char>(c);
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string DecodeProfileValue(std::string_view raw) {
  std::string_view value = Trim(raw);
  // The size test keeps a lone quote, which is both front and back, from being taken for a quoted
  // value.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
    return std::string(value);
  }
  value = value.substr(1, value.size() - 2);
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const char next = value[i + 1];
    switch (next) {
      case '"':
        out += '"';
        ++i;
        break;
      case '\\':
        out += '\\';
        ++i;
        break;
      case 'n':
        out += '\n';
        ++i;
        break;
      case 'r':
        out += '\r';
        ++i;
        break;
      case 't':
        out += '\t';
        ++i;
        break;
      case 'x':
        // Both digits must lie inside the value: \x1F gives 1 * 16 + 15 = 31, and i += 3 plus the
        // loop's step passes all four characters.
        if (i + 3 < value.size() && HexDigit(value[i + 2]) >= 0 &&
            HexDigit(value[i + 3]) >= 0) {
          out += static_cast<char>(HexDigit(value[i + 2]) * 16 +
                                   HexDigit(value[i + 3]));
          i += 3;
        } else {
          out += c;
        }
        break;
      // An unknown escape keeps its backslash, and the next pass adds the character after it, so
      // "C:\dir" in quotes reads as C:\dir.
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace skeinly::platform
