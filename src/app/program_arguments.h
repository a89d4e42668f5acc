#ifndef SKEINLY_APP_PROGRAM_ARGUMENTS_H_
#define SKEINLY_APP_PROGRAM_ARGUMENTS_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::app {

// What the program's command line asks for.
struct ProgramArguments {
  enum class Action {
    kRun,      // start the program
    kHelp,     // print `text` to standard output, exit 0
    kVersion,  // the same
    kError,    // print `text` to standard error, exit 2
  };
  Action action = Action::kRun;
  // kError: one line "skeinly: what is wrong (see skeinly --help)\n".
  std::string text;
  // kRun: the folder or document to open as written (local bytes); empty:
  // the current folder.
  std::string path = {};
};

// Where the main window opens for the path its command line names.
struct StartPlace {
  std::string folder;    // absolute, no "/" at the end (but for "/")
  std::string document;  // a name in `folder` to scan at once; empty: none
};

// Reads `path` (relative to `current_folder`, "~/" for the home folder
// `home`): a folder opens there, a file opens its folder and is scanned.
// nullopt when it names nothing that can be read.
std::optional<StartPlace> StartPlaceOf(const std::string& path,
                                       const std::string& current_folder,
                                       const std::string& home,
                                       platform::FileSystem& fs);

// Reads the program's arguments (without its name), before any window or
// display is opened, so --help, --version and a mistake are answered on a
// machine without a display too. Besides its own --help and --version, the
// options Qt's application takes (-platform NAME, -display DISPLAY,
// -style STYLE, ...) are accepted and left for it, and one folder or
// document may follow; anything else is an error naming it.
ProgramArguments ReadProgramArguments(
    const std::vector<std::string>& arguments);

// Where the main window opens when the command line names nothing: the
// current folder, unless that is the home folder `home` (where a desktop's
// menu starts programs) and a site of `recent` (most recent first) can still
// be listed: the user then goes on where they last worked.
std::string ChooseStartFolder(const std::string& current_folder,
                              const std::string& home,
                              const std::vector<std::string>& recent,
                              platform::FileSystem& fs);

}  // namespace skeinly::app

#endif  // SKEINLY_APP_PROGRAM_ARGUMENTS_H_
