/*
 * Checks how a document template gets its placeholders filled in and how the program picks the
 * template file. The filling tests pass a text and a TemplateValues to FillTemplate and compare
 * the result. The lookup tests build on one another: TemplatePath makes the user's path,
 * TemplateCandidates puts it ahead of the data folders, FindTemplate picks from that list, and
 * FindTemplateFromEnvironment takes the folders from environment variables. Only that last test
 * writes to the disk and changes the environment.
 */
#include "tools/template_fill.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::tools {
namespace {

// A different letter for each field, so that a result such as THPUMD shows which value went where.
TemplateValues Values() {
  TemplateValues v;
  v.title = "T";
  v.main_heading = "H";
  v.previous_page = "P";
  v.user = "U";
  v.mail = "M";
  v.todays_date = "D";
  return v;
}

struct FillCase {
  const char* name;
  const char* text;
  void (*change)(TemplateValues&);
  const char* expected;
};

TEST(FillTemplateTest, FillsPlaceholdersInOrder) {
  // The title, main heading and previous page are filled at their first place only, so a later
  // |Title| stays as text; the user, mail and date are filled at each place. The title goes in
  // before the user, which turns "by |theUser|" into "by U". A value is not searched again for its
  // own placeholder: "a|theUser|b" stays whole, and a value equal to its placeholder cannot loop
  // forever.
  const FillCase cases[] = {
      {"each once",
       "|Title||MainHeading||PreviousPage||theUser||eMailAddress||TodaysDate|",
       nullptr, "THPUMD"},
      {"user three times, title twice",
       "|theUser|,|Title|,|theUser|,|Title|,|theUser|", nullptr,
       "U,T,U,|Title|,U"},
      {"every kind repeated",
       "|MainHeading||MainHeading||PreviousPage||PreviousPage|"
       "|eMailAddress||eMailAddress||TodaysDate||TodaysDate|",
       nullptr, "H|MainHeading|P|PreviousPage|MMDD"},
      {"letter case ignored", "|TITLE| |theuser|", nullptr, "T U"},
      {"empty value removes the placeholder", "<b>|Title|</b>|theUser|",
       [](TemplateValues& v) {
         v.title.clear();
         v.user.clear();
       },
       "<b></b>"},
      {"title holding the user placeholder", "|Title|",
       [](TemplateValues& v) { v.title = "by |theUser|"; }, "by U"},
      {"name holding its own placeholder", "|theUser| and |theUser|",
       [](TemplateValues& v) { v.user = "a|theUser|b"; },
       "a|theUser|b and a|theUser|b"},
      {"value holding only its placeholder", "|TodaysDate||TodaysDate|",
       [](TemplateValues& v) { v.todays_date = "|TodaysDate|"; },
       "|TodaysDate||TodaysDate|"},
      {"no placeholders", "plain", nullptr, "plain"},
      {"empty template", "", nullptr, ""},
  };
  for (const FillCase& c : cases) {
    TemplateValues v = Values();
    if (c.change) c.change(v);
    EXPECT_EQ(FillTemplate(c.text, v), c.expected) << c.name;
  }
}

TEST(FillTemplateTest, LeavesTheTemplateItselfForTheNextDocument) {
  const std::string template_text = "<title>|Title|</title>";
  TemplateValues first = Values();
  TemplateValues second = Values();
  second.title = "Second";
  EXPECT_EQ(FillTemplate(template_text, first), "<title>T</title>");
  EXPECT_EQ(FillTemplate(template_text, second), "<title>Second</title>");
}

// Each marker must turn up in the result, so the file needs all six placeholders. No bar may be
// left either, so a second |Title|, |MainHeading| or |PreviousPage|, which the fill leaves
// standing, fails here too.
TEST(FillTemplateTest, ShippedTemplateHoldsEveryPlaceholder) {
  std::ifstream in(SKEINLY_SOURCE_DIR "/data/NEWDOC.HTM", std::ios::binary);
  ASSERT_TRUE(in) << "data/NEWDOC.HTM is missing";
  std::stringstream text;
  text << in.rdbuf();
  TemplateValues v{"@title@", "@heading@", "@previous@",
                   "@user@",  "@mail@",    "@date@"};
  const std::string filled = FillTemplate(text.str(), v);
  for (const std::string& value : {v.title, v.main_heading, v.previous_page,
                                   v.user, v.mail, v.todays_date}) {
    EXPECT_NE(filled.find(value), std::string::npos) << value;
  }
  EXPECT_EQ(filled.find('|'), std::string::npos) << "a placeholder is left";
}

// The data folder counts only when it is absolute, with or without a trailing slash; otherwise the
// path falls back to .local/share under the home folder.
TEST(TemplatePathTest, DataFolderOrHome) {
  EXPECT_EQ(TemplatePath("/x/data", "/home/u"), "/x/data/Vantrel/NEWDOC.HTM");
  EXPECT_EQ(TemplatePath("/x/data/", "/home/u"), "/x/data/Vantrel/NEWDOC.HTM");
  EXPECT_EQ(TemplatePath("", "/home/u"),
            "/home/u/.local/share/Vantrel/NEWDOC.HTM");
  // A relative data folder is not valid and is ignored.
  EXPECT_EQ(TemplatePath("rel", "/home/u"),
            "/home/u/.local/share/Vantrel/NEWDOC.HTM");
}

// An empty list stands for /usr/local/share and /usr/share, but a list with one usable entry gets
// no defaults added: "::rel:/a::" yields only /a after the user's path.
TEST(TemplatePathTest, CandidatesUserFirstThenDataFolders) {
  const std::string user = "/home/u/.local/share/Vantrel/NEWDOC.HTM";
  struct Case {
    const char* data_dirs;
    std::vector<std::string> expected;
  } cases[] = {
      {"",
       {user, "/usr/local/share/Vantrel/NEWDOC.HTM",
        "/usr/share/Vantrel/NEWDOC.HTM"}},
      {"/opt/s/share/:/usr/share",
       {user, "/opt/s/share/Vantrel/NEWDOC.HTM",
        "/usr/share/Vantrel/NEWDOC.HTM"}},
      // Empty and relative entries are not folders to look in.
      {"::rel:/a::", {user, "/a/Vantrel/NEWDOC.HTM"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TemplateCandidates("", "/home/u", c.data_dirs), c.expected)
        << c.data_dirs;
  }
}

TEST(TemplatePathTest, FindsTheUsersOwnBeforeAShippedOne) {
  const std::vector<std::string> candidates =
      TemplateCandidates("/d", "/home/u", "/usr/local/share:/usr/share");
  const std::string user = "/d/Vantrel/NEWDOC.HTM";
  const std::string shipped = "/usr/share/Vantrel/NEWDOC.HTM";

  fakes::FakeFileSystem fs;
  // Nothing anywhere: the user's path, whose load then fails.
  EXPECT_EQ(FindTemplate(candidates, fs), user);
  // Only the shipped one, in the last folder.
  fs.AddFile(shipped, "shipped");
  EXPECT_EQ(FindTemplate(candidates, fs), shipped);
  // A folder in the user's place is no template.
  fs.AddFolder(user);
  EXPECT_EQ(FindTemplate(candidates, fs), shipped);

  // A new fake, because the first one already has a folder at the user's path.
  fakes::FakeFileSystem with_own;
  with_own.AddFile(shipped, "shipped");
  with_own.AddFile(user, "");  // even an empty one of the user's wins
  EXPECT_EQ(FindTemplate(candidates, with_own), user);
}

// The installed program's lookup: $XDG_DATA_HOME, then $XDG_DATA_DIRS, on the
// real disk (the test's private home).
TEST(TemplatePathTest, FromTheEnvironment) {
  const char* home = std::getenv("HOME");
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // remove_all below deletes folders under both of these, so they must name the test's private
  // home.
  ASSERT_TRUE(home && data_home);
  const std::filesystem::path shipped_dir =
      std::filesystem::path(home) / "shipped";
  const std::filesystem::path own_dir =
      std::filesystem::path(data_home) / "Vantrel";
  std::filesystem::remove_all(shipped_dir);
  std::filesystem::remove_all(own_dir);
  std::filesystem::create_directories(shipped_dir / "Vantrel");
  std::ofstream(shipped_dir / "Vantrel/NEWDOC.HTM") << "shipped";
  // The first entry does not exist, so the lookup has to go on to the second one to find the file.
  const std::string data_dirs = "/nonexistent:" + shipped_dir.string();
  ASSERT_EQ(setenv("XDG_DATA_DIRS", data_dirs.c_str(), 1), 0);

  platform::FileSystem& fs = platform::RealFileSystem();
  EXPECT_EQ(FindTemplateFromEnvironment(fs),
            (shipped_dir / "Vantrel/NEWDOC.HTM").string());
  std::filesystem::create_directories(own_dir);
  std::ofstream(own_dir / "NEWDOC.HTM") << "mine";
  EXPECT_EQ(FindTemplateFromEnvironment(fs), (own_dir / "NEWDOC.HTM").string());

  // The variable belongs to the whole process and would point later lookups at a folder that is
  // deleted just below.
  unsetenv("XDG_DATA_DIRS");
  std::filesystem::remove_all(shipped_dir);
  std::filesystem::remove_all(own_dir);
}

}  // namespace
}  // namespace skeinly::tools
