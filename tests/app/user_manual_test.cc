#include "app/user_manual.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/fake_file_system.h"

namespace skeinly::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(UserManualTest, BesideTheProgramFirstThenTheDataFolders) {
  const struct {
    const char* program;
    std::vector<std::string> data_dirs;
    std::vector<std::string> candidates;
  } cases[] = {
      // Installed: /usr/share is the program's own and is asked once.
      {"/usr/bin/skeinly",
       {"/usr/local/share", "/usr/share"},
       {"/usr/share/doc/skeinly/manual.html",
        "/usr/local/share/doc/skeinly/manual.html"}},
      // A build tree, laid out alike.
      {"/home/ann/skeinly/build/src/app/skeinly",
       {"/usr/share"},
       {"/home/ann/skeinly/build/src/share/doc/skeinly/manual.html",
        "/usr/share/doc/skeinly/manual.html"}},
      // No folder above the program's own: the data folders only.
      {"/skeinly", {"/"}, {"/doc/skeinly/manual.html"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ManualCandidates(c.program, c.data_dirs), c.candidates)
        << c.program;
  }
}

TEST(UserManualTest, TheFirstRegularFileIsTheGuide) {
  fakes::FakeFileSystem fs;
  const std::vector<std::string> candidates = {"/a/manual.html",
                                               "/b/manual.html"};
  EXPECT_EQ(FindManual(candidates, fs), "");
  fs.AddFolder("/a/manual.html");  // a folder of that name is no guide
  fs.AddFile("/b/manual.html", "<html>");
  EXPECT_EQ(FindManual(candidates, fs), "/b/manual.html");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program built in this tree finds the guide the build made, which
// holds the README's user part only, and whose links and pictures all
// lead somewhere.
TEST(UserManualTest, TheBuiltProgramFindsItsGuide) {
  const std::string guide = FindManual(ManualCandidates(SKEINLY_BINARY, {}),
                                       platform::RealFileSystem());
  ASSERT_FALSE(guide.empty());
  const std::string page = ReadAll(guide);
  EXPECT_THAT(page, HasSubstr("<h2 id=\"the-main-window\">The main window"));
  // The developers' sections are left out, their names only listed.
  EXPECT_THAT(page, Not(HasSubstr("id=\"tests-and-benchmarks\"")));
  EXPECT_THAT(page, Not(HasSubstr("scripts/screenshots.sh")));

  std::set<std::string> ids;
  const std::regex id(R"re(id="([^"]+)")re");
  for (std::sregex_iterator it(page.begin(), page.end(), id), end; it != end;
       ++it) {
    ids.insert((*it)[1]);
  }
  const std::regex anchor(R"re(href="#([^"]+)")re");
  int anchors = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), anchor), end;
       it != end; ++it, ++anchors) {
    EXPECT_TRUE(ids.contains((*it)[1])) << "#" << (*it)[1];
  }
  EXPECT_GT(anchors, 0);

  const std::string folder = guide.substr(0, guide.rfind('/') + 1);
  const std::regex picture(R"re(<img src="([^"]+)")re");
  int pictures = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), picture), end;
       it != end; ++it, ++pictures) {
    EXPECT_TRUE(platform::RealFileSystem()
                    .FileLength(folder + std::string((*it)[1]))
                    .has_value())
        << (*it)[1];
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace skeinly::app
