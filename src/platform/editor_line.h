#ifndef SKEINLY_PLATFORM_EDITOR_LINE_H_
#define SKEINLY_PLATFORM_EDITOR_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// The arguments that make the editor `command_setting` (a configured
// command, split as SplitCommandLine splits it) open `path` with the
// cursor at `line` and `column` (both from 1; column in characters), to be
// appended to the command as ProcessLauncher::Start appends them. Known by
// the program's file name (vi, vim, nano, emacs, gedit, featherpad, kate,
// mousepad, ...); nullopt for an editor not known to take a place on its
// command line, for an unparsable setting, and for line 0 (no place known),
// which open the file as the editor's own Open dialog does.
std::optional<std::vector<std::string>> ArgumentsAtPlace(
    std::string_view command_setting, std::string_view path, std::uint32_t line,
    std::uint32_t column);

// How ArgumentsAtPlace names the place for `command_setting`'s editor, in
// the editor's own notation ("+LINE,COLUMN", "--line=LINE --column=COLUMN");
// empty when it does not.
std::string PlaceNotation(std::string_view command_setting);

// Every editor ArgumentsAtPlace knows, each with its notation, one per line
// ("featherpad, fpad: +LINE,COLUMN").
std::string KnownPlaceNotations();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_EDITOR_LINE_H_
