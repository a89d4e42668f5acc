#ifndef SKEINLY_PLATFORM_INI_TEXT_H_
#define SKEINLY_PLATFORM_INI_TEXT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_store.h"

namespace skeinly::platform {

// The rules of a settings file's text, kept apart from the file so they can
// be tested on strings.
//
// Lines end with LF or CRLF. A line "[Name]" opens the section Name; a line
// "Key=Value" holds one value of the section above it; lines starting with
// ';' or '#', blank lines and anything else are left alone. Sections and
// keys are matched ignoring ASCII letter case and the blanks around them;
// of several equal keys the first one counts. A UTF-8 byte order mark at the
// start is skipped when reading and kept when writing. Bytes are taken as
// they are (the file is UTF-8 by convention, but nothing is rejected).
//
// A value is the text after the first '=', without the blanks around it.
// When that text starts and ends with a double quote, the quotes are
// removed and, inside, \" \\ \n \r \t and \xHH stand for a quote, a
// backslash, LF, CR, tab and the byte HH; any other backslash stays as it
// is. A value is written plain when that reads back as itself, and quoted
// with those escapes otherwise: when it has blanks at either end, starts
// with a double quote, or holds a line break or another control character.
// So every value, line breaks included, reads back exactly.

// The value of `key` in `section`, or nullopt when there is none.
std::optional<std::string> FindProfileValue(std::string_view text,
                                            std::string_view section,
                                            std::string_view key);

// `text` with each entry set in order: an existing key's line keeps its key
// and everything up to the value, the value is replaced (a line whose value
// already reads as the new one stays as it is); a missing key is added
// after the last key of the section's first occurrence (right after its
// header when it has none); a missing section is added at the end. New
// lines end like the text's first line (LF for a text without any). All
// other bytes stay as they were. Returns nullopt when a section or key name
// cannot be written as one (empty, a line break, ']' in a section name, '='
// in a key, blanks at either end).
std::optional<std::string> SetProfileValues(
    std::string_view text, const std::vector<ProfileEntry>& entries);

// How one value is written after "Key=", and how such text reads back.
std::string EncodeProfileValue(std::string_view value);
std::string DecodeProfileValue(std::string_view raw);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_INI_TEXT_H_
