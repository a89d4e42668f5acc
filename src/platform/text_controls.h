#ifndef SKEINLY_PLATFORM_TEXT_CONTROLS_H_
#define SKEINLY_PLATFORM_TEXT_CONTROLS_H_

#include <cstdint>

namespace skeinly::platform {

// True for the characters that reorder or break text around them without
// showing themselves: the bidirectional marks, embeddings, overrides and
// isolates (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069; U+202E
// makes "photo\u202Egif.exe" read as "photoexe.fig") and the line and
// paragraph separators (U+2028, U+2029). A name holding one can pass for
// another wherever it is shown.
constexpr bool IsInvisibleControl(std::uint32_t code_point) {
  return code_point == 0x061C || code_point == 0x200E || code_point == 0x200F ||
         (code_point >= 0x2028 && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_TEXT_CONTROLS_H_
