#include "app/program_arguments.h"

#include <string>

#include <QStringList>

#include <gtest/gtest.h>

#include "support/run_command.h"

namespace skeinly::app {
namespace {

using Action = ProgramArguments::Action;

QStringList Words(const char* line) {
  return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The program's own options, and Qt's, which are left for Qt's application
// to take; anything else is named in one line.
TEST(ProgramArgumentsTest, FormsAndMistakes) {
  const std::string hint = " (see skeinly --help)\n";
  const struct {
    const char* line;
    Action action;
    std::string text;  // kError: the whole message; else its start
  } cases[] = {
      {"", Action::kRun, ""},
      {"-platform offscreen", Action::kRun, ""},
      {"--platform offscreen -style fusion -reverse", Action::kRun, ""},
      {"-style=fusion -display :1 -geometry 600x400 -name x", Action::kRun, ""},
      {"--help", Action::kHelp, "usage: skeinly [OPTIONS]\n"},
      {"-h", Action::kHelp, "usage: skeinly [OPTIONS]\n"},
      {"-platform offscreen --help", Action::kHelp,
       "usage: skeinly [OPTIONS]\n"},
      {"--version", Action::kVersion, "skeinly " SKEINLY_VERSION "\n"},
      {"--bogus", Action::kError, "skeinly: unknown option '--bogus'" + hint},
      {"--bogus=1", Action::kError, "skeinly: unknown option '--bogus'" + hint},
      {"-x", Action::kError, "skeinly: unknown option '-x'" + hint},
      {"-platform", Action::kError,
       "skeinly: missing value after '-platform'" + hint},
      {"--help=yes", Action::kError,
       "skeinly: unexpected value after '--help'" + hint},
      {"~/site", Action::kError,
       "skeinly: unexpected argument '~/site'; skeinly opens on the current "
       "folder" +
           hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProgramArguments read = ReadProgramArguments(Words(c.line));
    EXPECT_EQ(read.action, c.action) << read.text;
    if (c.action == Action::kError) {
      EXPECT_EQ(read.text, c.text);
    } else {
      EXPECT_TRUE(read.text.starts_with(c.text)) << read.text;
    }
  }
}

// The program answers before Qt opens a display: without one, --help and a
// mistake still get their answer and status, not Qt's abort.
TEST(ProgramArgumentsTest, AnsweredWithoutADisplay) {
  const std::string program = std::string(
                                  "env -u DISPLAY -u WAYLAND_DISPLAY "
                                  "QT_QPA_PLATFORM=xcb '") +
                              SKEINLY_BINARY + "' ";
  const testing::CommandResult help = testing::RunCommand(program + "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: skeinly [OPTIONS]\n")) << help.out;
  const testing::CommandResult wrong =
      testing::RunCommand(program + "--bogus 2>&1 >/dev/null");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out,
            "skeinly: unknown option '--bogus' (see skeinly --help)\n");
}

}  // namespace
}  // namespace skeinly::app
