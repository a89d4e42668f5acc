#ifndef SKEINLY_PLATFORM_COMMAND_LINE_H_
#define SKEINLY_PLATFORM_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// Splits a command setting such as `firefox --new-window` or
// `"/opt/My Editor/edit" -n` into the program and its arguments, the way a
// POSIX shell splits words, but without expanding anything:
//   - blanks (space, tab) separate words; runs of blanks count once;
//   - '...' keeps everything inside literally;
//   - "..." keeps everything inside, where a backslash escapes only
//     `"`, `\`, `$` and "`" (as in a shell);
//   - outside quotes a backslash takes the next character literally;
//   - quotes may join parts of a word (`a"b c"d` is the single word `ab cd`),
//     and "" or '' is an empty word.
// No variables, globs, tildes, pipes or redirections: `$HOME`, `*`, `|`
// are ordinary characters. Returns nullopt when a quote is not closed, a
// backslash ends the text, or the text holds a line break or NUL byte;
// returns an empty vector for a blank setting.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view text);

// The form of `word` that SplitCommandLine reads back as exactly that one
// word: the word itself when it holds nothing the splitter treats specially,
// else the word in double quotes with `"`, `\`, `$` and "`" escaped. Used
// where a path is turned into a command setting (a program picked in a file
// dialog may live in a folder with a space in its name). A line break or NUL
// byte cannot be written in a setting; such a word stays unparsable.
std::string QuoteCommandWord(std::string_view word);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_COMMAND_LINE_H_
