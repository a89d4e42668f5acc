#ifndef SKEINLY_SCAN_CHAR_REFS_H_
#define SKEINLY_SCAN_CHAR_REFS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::scan {

// An attribute value's text with its character references decoded as a
// browser decodes them in an attribute value: every named reference of the
// HTML standard's table (the longest name that matches; the legacy names
// also without ";", except where the next character is "=" or a letter or
// digit, which leaves the text as written), decimal and hexadecimal
// references (0, surrogates and values past U+10FFFF give U+FFFD; 0x80-0x9F
// give the windows-1252 character; a missing ";" is accepted). Decoded
// characters are written in UTF-8; every other byte is kept as it is.
std::string DecodeAttributeValue(std::string_view raw);

// DecodeAttributeValue, and where each byte of the result comes from:
// `raw_at[i]` is the offset in `raw` of the text that gave byte i (a whole
// character reference gives all the bytes of its character), and one more
// entry, raw.size(), ends it. A span [b, e) of the result is thus the text
// [raw_at[b], raw_at[e]) of `raw`.
std::string DecodeAttributeValue(std::string_view raw,
                                 std::vector<std::uint32_t>& raw_at);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_CHAR_REFS_H_
