#ifndef SKEINLY_PLATFORM_KEY_NOTATION_H_
#define SKEINLY_PLATFORM_KEY_NOTATION_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// Modifier bits of a KeyStep.
inline constexpr unsigned kShiftKey = 1;
inline constexpr unsigned kCtrlKey = 2;
inline constexpr unsigned kAltKey = 4;

// X keysyms of the named keys (the values of X11's keysymdef.h, kept here so
// the notation needs no window system).
inline constexpr std::uint32_t kKeyReturn = 0xff0d;
inline constexpr std::uint32_t kKeyTab = 0xff09;
inline constexpr std::uint32_t kKeyEscape = 0xff1b;

// One key pressed with its modifiers: the modifiers go down first, then the
// key, and they are released in the reverse order (a menu opened by Alt+F
// must still see Alt held when F goes up).
struct KeyStep {
  unsigned modifiers = 0;  // kShiftKey | kCtrlKey | kAltKey
  std::uint32_t keysym = 0;

  friend bool operator==(const KeyStep&, const KeyStep&) = default;
};

// Parses the key notation: "%" Alt, "^" Ctrl, "+" Shift apply to the key
// that follows them; "~" is Enter; "{x}" is the key of the single character
// x (so "{~}" is the tilde key and "{%}" the percent key); "{ENTER}",
// "{TAB}", "{ESC}", "{BACKSPACE}", "{DELETE}", "{HOME}", "{END}", "{UP}",
// "{DOWN}", "{LEFT}", "{RIGHT}" and "{F1}" .. "{F12}" name keys. Letters name
// keys whatever their case: "%FO" is Alt+F then O, not Alt+Shift+F (menu
// mnemonics answer to the plain letter); write "+" for Shift. nullopt for
// anything else: a dangling modifier, an unclosed or unknown brace, "(" or
// ")" (grouping is not supported), or text that is not ASCII.
std::optional<std::vector<KeyStep>> ParseKeyNotation(std::string_view notation);

// The code points of UTF-8 `text`, for typing one at a time; nullopt when
// `text` is not valid UTF-8 (truncated, overlong, surrogate or out-of-range
// sequences).
std::optional<std::vector<std::uint32_t>> DecodeUtf8(std::string_view text);

// The X keysym that types `code_point` as itself: Latin-1 code points are
// their own keysyms, others 0x1000000 + the code point; line feed and tab
// type Return and Tab. 0 for other control characters, which type nothing.
std::uint32_t KeysymForCodePoint(std::uint32_t code_point);

// Whether `path` can be typed into a file dialog as it stands: valid UTF-8
// without control characters or double quotes. A line feed would type Enter
// and confirm the dialog with part of the path; other controls type
// nothing; a bidirectional control (IsInvisibleControl) would make the
// dialog show another name than the one confirmed; a Qt file dialog reads
// a name holding `"` as a list of quoted names and stays open.
bool IsTypableFileName(std::string_view path);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_KEY_NOTATION_H_
