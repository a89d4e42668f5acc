/*
 * Turns text into X keysyms in two ways: the key notation becomes steps with modifiers, while
 * UTF-8 text is decoded to code points that are then mapped one at a time. Both parsers are all or
 * nothing, so one bad character gives nullopt and never a partial sequence. The file name check
 * runs the same decoder before looking at each code point.
 */
#include "platform/key_notation.h"

#include <array>
#include <string>

#include "platform/ascii.h"
#include "platform/text_controls.h"

namespace skeinly::platform {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint32_t keysym;
};

constexpr std::array<NamedKey, 11> kNamedKeys = {{
    {"ENTER", kKeyReturn},
    {"TAB", kKeyTab},
    {"ESC", kKeyEscape},
    {"BACKSPACE", 0xff08},
    {"DELETE", 0xffff},
    {"HOME", 0xff50},
    {"END", 0xff57},
    {"LEFT", 0xff51},
    {"UP", 0xff52},
    {"RIGHT", 0xff53},
    {"DOWN", 0xff54},
}};

// The function keys have consecutive keysyms, so F12 is 0xffbe + 11 = 0xffc9.
constexpr std::uint32_t kKeyF1 = 0xffbe;

// The keysym of a printable ASCII character used as a key name.
std::optional<std::uint32_t> CharacterKey(char c) {
  // Bytes from 0x80 up are refused whether char is signed (they are negative) or unsigned (they
  // exceed 0x7e).
  if (c < 0x20 || c > 0x7e) return std::nullopt;
  return static_cast<std::uint32_t>(FoldAscii(c));
}

std::optional<std::uint32_t> BraceKey(std::string_view name) {
  if (name.size() == 1) return CharacterKey(name[0]);
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.keysym;
  }
  if (name.size() >= 2 && name[0] == 'F') {
    std::string_view digits = name.substr(1);
    // Refuses "F01" and "F100"; with two digits at most, n cannot overflow.
    if (digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return kKeyF1 + static_cast<std::uint32_t>(n - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<KeyStep>> ParseKeyNotation(
    std::string_view notation) {
  std::vector<KeyStep> steps;
  // Modifiers gather here until a key takes them, so "^+a" is one step with both, while "%FO"
  // gives Alt+F and then a bare O.
  unsigned modifiers = 0;
  for (std::size_t i = 0; i < notation.size(); ++i) {
    char c = notation[i];
    std::optional<std::uint32_t> keysym;
    switch (c) {
      case '%':
        modifiers |= kAltKey;
        continue;
      case '^':
        modifiers |= kCtrlKey;
        continue;
      case '+':
        modifiers |= kShiftKey;
        continue;
      case '~':
        keysym = kKeyReturn;
        break;
      case '(':
      case ')':
      case '}':
        return std::nullopt;
      // The search starts two places on, so a name has at least one character and "{}" alone
      // counts as unclosed.
      case '{': {
        // "{}}" names the closing brace itself.
        std::size_t close = notation.find('}', i + 2);
        if (close == std::string_view::npos) return std::nullopt;
        keysym = BraceKey(notation.substr(i + 1, close - i - 1));
        // Leaves i on the closing brace, which the loop's own increment then passes.
        i = close;
        break;
      }
      default:
        keysym = CharacterKey(c);
    }
    if (!keysym) return std::nullopt;
    steps.push_back({modifiers, *keysym});
    modifiers = 0;
  }
  if (modifiers != 0) return std::nullopt;
  return steps;
}

std::optional<std::vector<std::uint32_t>> DecodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> code_points;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    std::uint32_t cp;
    std::uint32_t min;
    if (lead < 0x80) {
      code_points.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2, cp = lead & 0x1f, min = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3, cp = lead & 0x0f, min = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
      return std::nullopt;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past the text.
    if (text.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (next & 0x3f);
    }
    // `min` is the smallest code point that needs this length, which catches overlong forms: C1 81
    // decodes to 0x41, below 0x80.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      return std::nullopt;
    }
    code_points.push_back(cp);
    i += length;
  }
  return code_points;
}

std::uint32_t KeysymForCodePoint(std::uint32_t code_point) {
  // Line feed and tab must be handled before the control range below, which would give 0 for them.
  if (code_point == '\n') return kKeyReturn;
  if (code_point == '\t') return kKeyTab;
  if (code_point < 0x20 || (code_point >= 0x7f && code_point < 0xa0)) return 0;
  if (code_point <= 0xff) return code_point;
  // For example, U+20AC becomes 0x10020AC.
  return 0x1000000 + code_point;
}

bool IsTypableFileName(std::string_view path) {
  std::optional<std::vector<std::uint32_t>> code_points = DecodeUtf8(path);
  if (!code_points) return false;
  for (std::uint32_t code_point : *code_points) {
    if (code_point < 0x20 || (code_point >= 0x7f && code_point < 0xa0) ||
        code_point == '"' || IsInvisibleControl(code_point)) {
      return false;
    }
  }
  return true;
}

}  // namespace skeinly::platform
