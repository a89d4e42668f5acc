#ifndef SKEINLY_APP_PROGRAM_ARGUMENTS_H_
#define SKEINLY_APP_PROGRAM_ARGUMENTS_H_

#include <string>

#include <QStringList>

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
};

// Reads the program's arguments (without its name), before any window or
// display is opened, so --help, --version and a mistake are answered on a
// machine without a display too. Besides its own --help and --version, the
// options Qt's application takes (-platform NAME, -display DISPLAY,
// -style STYLE, ...) are accepted and left for it; anything else is an
// error naming it.
ProgramArguments ReadProgramArguments(const QStringList& arguments);

}  // namespace skeinly::app

#endif  // SKEINLY_APP_PROGRAM_ARGUMENTS_H_
