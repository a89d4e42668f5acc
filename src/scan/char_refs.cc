#include "scan/char_refs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "scan/utf8.h"

namespace skeinly::scan {

namespace {

struct NamedReference {
  std::uint32_t at;  // of the name in kNamedText; the text follows it
  std::uint8_t name_size;
  std::uint8_t text_size;

  std::string_view Name() const;
  std::string_view Text() const {
    return std::string_view(Name().data() + name_size, text_size);
  }
};

#include "scan/char_ref_table.inc"

std::string_view NamedReference::Name() const {
  return std::string_view(kNamedText + at, name_size);
}

constexpr std::size_t kLongestName = 32;

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The characters that numeric references of 0x80-0x9F stand for.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// A numeric reference at raw[at] ("&#"): appends its character and returns
// its length, or 0 when no digit follows (the text then stays as written).
std::size_t Numeric(std::string_view raw, std::size_t at, std::string& out) {
  std::size_t i = at + 2;
  const bool hex = i < raw.size() && (raw[i] == 'x' || raw[i] == 'X');
  if (hex) ++i;
  const std::size_t digits = i;
  std::uint32_t value = 0;
  for (; i < raw.size(); ++i) {
    const int digit = DigitValue(raw[i], hex);
    if (digit < 0) break;
    // Past U+10FFFF the value is only ever replaced, so it need not grow.
    if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
  }
  if (i == digits) return 0;
  if (i < raw.size() && raw[i] == ';') ++i;
  char32_t c = value;
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    c = 0xFFFD;
  } else if (value >= 0x80 && value <= 0x9F) {
    c = kWindows1252[value - 0x80];
  }
  AppendUtf8(out, c);
  return i - at;
}

// A named reference at raw[at] ("&" and a letter or digit): appends its
// text and returns its length, or 0 when it stays as written.
std::size_t Named(std::string_view raw, std::size_t at, std::string& out) {
  const std::string_view rest = raw.substr(at + 1);
  const std::size_t longest = std::min(rest.size(), kLongestName);
  for (std::size_t length = longest; length >= 2; --length) {
    const std::string_view name = rest.substr(0, length);
    const auto* found =
        std::lower_bound(std::begin(kNamed), std::end(kNamed), name,
                         [](const NamedReference& r, std::string_view n) {
                           return r.Name() < n;
                         });
    if (found == std::end(kNamed) || found->Name() != name) continue;
    if (!name.ends_with(';') && length < rest.size() &&
        (rest[length] == '=' || IsAlnum(rest[length]))) {
      return 0;  // the attribute rule: a legacy name run on stays text
    }
    out += found->Text();
    return length + 1;
  }
  return 0;
}

// Appends raw[from, to) as it is, but a NUL as U+FFFD; with `raw_at`,
// notes where each appended byte comes from.
void Copy(std::string_view raw, std::size_t from, std::size_t to,
          std::string& out, std::vector<std::uint32_t>* raw_at) {
  const std::string_view part = raw.substr(from, to - from);
  if (part.find('\0') == std::string_view::npos) {
    out += part;
    for (std::size_t k = from; raw_at != nullptr && k < to; ++k) {
      raw_at->push_back(static_cast<std::uint32_t>(k));
    }
    return;
  }
  for (std::size_t k = from; k < to; ++k) {
    const std::size_t before = out.size();
    if (raw[k] == '\0') {
      out += "\xEF\xBF\xBD";
    } else {
      out += raw[k];
    }
    for (std::size_t b = before; raw_at != nullptr && b < out.size(); ++b) {
      raw_at->push_back(static_cast<std::uint32_t>(k));
    }
  }
}

// Appends `raw` decoded; with `raw_at`, notes where each appended byte
// comes from, and ends the notes with raw.size().
void Decode(std::string_view raw, std::string& out,
            std::vector<std::uint32_t>* raw_at) {
  std::size_t i = 0;
  std::size_t amp = raw.find('&');
  while (amp != std::string_view::npos) {
    Copy(raw, i, amp, out, raw_at);
    const std::size_t before = out.size();
    std::size_t used = 0;
    if (amp + 1 < raw.size()) {
      if (raw[amp + 1] == '#') {
        used = Numeric(raw, amp, out);
      } else if (IsAlnum(raw[amp + 1])) {
        used = Named(raw, amp, out);
      }
    }
    if (used == 0) {
      out += '&';
      used = 1;
    }
    for (std::size_t k = before; raw_at != nullptr && k < out.size(); ++k) {
      raw_at->push_back(static_cast<std::uint32_t>(amp));
    }
    i = amp + used;
    amp = raw.find('&', i);
  }
  Copy(raw, i, raw.size(), out, raw_at);
  if (raw_at != nullptr) {
    raw_at->push_back(static_cast<std::uint32_t>(raw.size()));
  }
}

}  // namespace

std::string DecodeAttributeValue(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  Decode(raw, out, nullptr);
  return out;
}

std::string DecodeAttributeValue(std::string_view raw,
                                 std::vector<std::uint32_t>& raw_at) {
  std::string out;
  raw_at.clear();
  Decode(raw, out, &raw_at);
  return out;
}

}  // namespace skeinly::scan
