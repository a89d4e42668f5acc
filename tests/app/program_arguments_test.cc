#include "app/program_arguments.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"
#include "support/run_command.h"

namespace skeinly::app {
namespace {

using Action = ProgramArguments::Action;

std::vector<std::string> Words(const char* line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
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
      {"--help", Action::kHelp,
       "usage: skeinly [OPTIONS] [FOLDER | DOCUMENT]\n"},
      {"-h", Action::kHelp, "usage: skeinly [OPTIONS] [FOLDER | DOCUMENT]\n"},
      {"-platform offscreen --help", Action::kHelp,
       "usage: skeinly [OPTIONS] [FOLDER | DOCUMENT]\n"},
      {"--version", Action::kVersion, "skeinly " SKEINLY_VERSION "\n"},
      {"--bogus", Action::kError, "skeinly: unknown option '--bogus'" + hint},
      {"--bogus=1", Action::kError, "skeinly: unknown option '--bogus'" + hint},
      {"-x", Action::kError, "skeinly: unknown option '-x'" + hint},
      {"-platform", Action::kError,
       "skeinly: missing value after '-platform'" + hint},
      {"--help=yes", Action::kError,
       "skeinly: unexpected value after '--help'" + hint},
      {"~/site", Action::kRun, ""},
      {"-platform offscreen site/index.htm", Action::kRun, ""},
      {"~/site index.htm", Action::kError,
       "skeinly: unexpected argument 'index.htm'; skeinly opens one folder "
       "or document" +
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

// The folder or document named on the command line, read as a shell user
// means it: relative to the current folder, "~/" at home, a file opening its
// folder with the file scanned.
TEST(ProgramArgumentsTest, AFolderOrADocumentToOpen) {
  EXPECT_EQ(
      ReadProgramArguments(Words("-platform offscreen site/index.htm")).path,
      "site/index.htm");
  // A name that is not UTF-8 reaches the window byte for byte, also when a
  // Qt option's value decodes to the same text.
  EXPECT_EQ(ReadProgramArguments({"-title", "\xfe", "caf\xe9"}).path,
            "caf\xe9");
  EXPECT_EQ(ReadProgramArguments({"-title", "\xe9", "\xfe"}).path, "\xfe");
  fakes::FakeFileSystem fs;
  fs.AddFile("/home/ann/site/index.htm", "<p>");
  fs.AddFile("/home/ann/site/sub/page.htm", "<p>");
  fs.AddFile("/home/ann/caf\xe9/men\xfc.htm", "<p>");
  fs.AddFile("/top.htm", "<p>");
  const struct {
    const char* path;
    const char* current;
    const char* folder;  // nullptr: nothing to open
    const char* document;
  } cases[] = {
      {"~/site", "/", "/home/ann/site", ""},
      {"~/site/", "/", "/home/ann/site", ""},
      {"~/site/index.htm", "/", "/home/ann/site", "index.htm"},
      {"site/sub/../index.htm", "/home/ann", "/home/ann/site", "index.htm"},
      {"sub/page.htm", "/home/ann/site", "/home/ann/site/sub", "page.htm"},
      {"/home/ann/site/sub/", "/", "/home/ann/site/sub", ""},
      {"/top.htm", "/home/ann", "/", "top.htm"},
      {"~", "/", "/home/ann", ""},
      {"~/site/gone.htm", "/", nullptr, ""},
      {"nowhere", "/home/ann", nullptr, ""},
      {"caf\xe9/./men\xfc.htm", "/home/ann", "/home/ann/caf\xe9",
       "men\xfc.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<StartPlace> place =
        StartPlaceOf(c.path, c.current, "/home/ann", fs);
    if (c.folder == nullptr) {
      EXPECT_FALSE(place.has_value());
      continue;
    }
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->folder, c.folder);
    EXPECT_EQ(place->document, c.document);
  }
}

// Started where a desktop menu starts programs (the home folder), the
// window goes on in the last site that is still there; started anywhere
// else, it opens there.
TEST(ProgramArgumentsTest, TheHomeFolderGoesOnInTheLastSite) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/home/ann/site/index.htm", "<p>");
  fs.AddFile("/home/ann/old/index.htm", "<p>");
  const std::vector<std::string> recent = {"/home/ann/gone", "/home/ann/site",
                                           "/home/ann/old"};
  const struct {
    const char* current;
    std::vector<std::string> recent;
    const char* folder;
  } cases[] = {
      {"/home/ann", recent, "/home/ann/site"},
      {"/home/ann/", recent, "/home/ann/site"},
      {"/home/ann/old", recent, "/home/ann/old"},
      {"/tmp", recent, "/tmp"},
      {"/home/ann", {}, "/home/ann"},
      {"/home/ann", {"/home/ann/gone"}, "/home/ann"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseStartFolder(c.current, "/home/ann", c.recent, fs), c.folder)
        << c.current;
  }
  EXPECT_EQ(ChooseStartFolder("/", "", recent, fs), "/") << "no home known";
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
  EXPECT_TRUE(
      help.out.starts_with("usage: skeinly [OPTIONS] [FOLDER | DOCUMENT]\n"))
      << help.out;
  const testing::CommandResult wrong =
      testing::RunCommand(program + "--bogus 2>&1 >/dev/null");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out,
            "skeinly: unknown option '--bogus' (see skeinly --help)\n");
  const testing::CommandResult nowhere =
      testing::RunCommand(program + "/nonexistent/site 2>&1 >/dev/null");
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.out,
            "skeinly: no folder or document '/nonexistent/site' to open (see "
            "skeinly --help)\n");
}

}  // namespace
}  // namespace skeinly::app
