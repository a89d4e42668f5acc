// The arguments that open a file at a line and column, per editor.
#include "platform/editor_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

struct PlaceCase {
  const char* command;
  std::uint32_t line;
  std::uint32_t column;
  // The arguments after the command; empty: the editor takes no place.
  std::vector<std::string> arguments;
};

TEST(EditorLineTest, EachKnownEditorGetsThePlaceInItsOwnNotation) {
  const std::string file = "/site/a b.htm";
  const PlaceCase cases[] = {
      {"vim", 12, 5, {"+12", file}},
      {"/usr/bin/vi", 3, 1, {"+3", file}},
      // The editor's own options stay before the place.
      {"gvim -f", 7, 2, {"+7", file}},
      {"nano", 12, 5, {"+12,5", file}},
      {"emacs", 12, 5, {"+12:5", file}},
      {"emacsclient -n", 1, 1, {"+1:1", file}},
      {"gedit", 9, 4, {"+9:4", file}},
      // FeatherPad and Mousepad count the column from 0.
      {"featherpad", 12, 5, {"+12,4", file}},
      {"fpad", 12, 1, {"+12,0", file}},
      {"mousepad", 12, 5, {"--line=12", "--column=4", file}},
      {"kate", 12, 5, {"--line", "12", file}},
      {"code", 12, 5, {"--goto", file + ":12:5"}},
      // Column 0 (not known) is the line's start.
      {"nano", 4, 0, {"+4,1", file}},
      {"featherpad", 4, 0, {"+4,0", file}},
      {"\"/opt/my tools/vim\"", 2, 2, {"+2", file}},
      // Not known to take a place, unparsable, or no place known: the file
      // opens as it does without one.
      {"libreoffice --writer", 12, 5, {}},
      {"vimmer", 12, 5, {}},
      {"", 12, 5, {}},
      {"\"vim", 12, 5, {}},
      {"vim", 0, 0, {}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.command);
    const auto arguments = ArgumentsAtPlace(c.command, file, c.line, c.column);
    if (c.arguments.empty()) {
      EXPECT_FALSE(arguments);
    } else {
      ASSERT_TRUE(arguments);
      EXPECT_EQ(*arguments, c.arguments);
    }
  }
}

TEST(EditorLineTest, TheNotationIsNamedForEveryKnownEditorAndNoOther) {
  EXPECT_EQ(PlaceNotation("featherpad"), "+LINE,COLUMN");
  EXPECT_EQ(PlaceNotation("/usr/bin/mousepad"), "--line=LINE --column=COLUMN");
  EXPECT_EQ(PlaceNotation("libreoffice"), "");
  const std::string known = KnownPlaceNotations();
  for (const char* line :
       {"vi, vim, gvim, nvim: +LINE\n", "nano, rnano: +LINE,COLUMN\n",
        "featherpad, fpad: +LINE,COLUMN\n",
        "mousepad: --line=LINE --column=COLUMN\n"}) {
    EXPECT_NE(known.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace skeinly::platform
