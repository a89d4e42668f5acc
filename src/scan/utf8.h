#ifndef SKEINLY_SCAN_UTF8_H_
#define SKEINLY_SCAN_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace skeinly::scan {

// The length of the valid UTF-8 sequence at bytes[i] (1 for ASCII), 0 when
// there is none (bad lead byte, bad or missing continuation, overlong form,
// surrogate, or beyond U+10FFFF). `i` must be inside `bytes`.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i);

// The code point of the valid sequence of `length` bytes (as
// Utf8SequenceLength gave it) at bytes[i].
char32_t Utf8CodePoint(std::string_view bytes, std::size_t i,
                       std::size_t length);

// Appends the code point `c` (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_UTF8_H_
