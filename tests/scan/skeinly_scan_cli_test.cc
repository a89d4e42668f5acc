// Runs the skeinly-scan program on the fixture site and checks its output
// and exit status.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/run_command.h"
#include "support/temp_folder.h"

namespace {

using RunResult = skeinly::testing::CommandResult;

RunResult RunScan(const std::string& arguments) {
  return skeinly::testing::RunCommand(std::string("'") + SKEINLY_SCAN_BINARY +
                                      "' " + arguments + " 2>&1");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

const std::string kSite = std::string(SKEINLY_TEST_DATA) + "/scan/site";

TEST(SkeinlyScanCliTest, JsonOfTheFixtureSite) {
  RunResult run = RunScan("--json '" + kSite + "/index.htm'");
  EXPECT_EQ(run.status, 1);  // missing.htm and others are missing
  std::string expected =
      ReadFile(std::string(SKEINLY_TEST_DATA) + "/scan/expected/index.json");
  const std::string placeholder = "@SITE@";
  expected.replace(expected.find(placeholder), placeholder.size(), kSite);
  EXPECT_EQ(run.out, expected);
}

TEST(SkeinlyScanCliTest, ExitStatusAndFolderOption) {
  // Every local reference of sub/links.htm is found in its own folder.
  RunResult found = RunScan("'" + kSite + "/sub/links.htm'");
  EXPECT_EQ(found.status, 0) << found.out;
  EXPECT_NE(found.out.find("Every local reference was found."),
            std::string::npos);
  // Judged against the site's top folder, page.htm is still there but
  // ../index.htm is not.
  RunResult elsewhere =
      RunScan("--folder '" + kSite + "' '" + kSite + "/sub/links.htm'");
  EXPECT_EQ(elsewhere.status, 1) << elsewhere.out;
  EXPECT_NE(elsewhere.out.find("NotFound  ../index.htm"), std::string::npos)
      << elsewhere.out;

  for (const char* bad :
       {"", "--json", "--bogus x.htm", "a.htm b.htm", "--folder"}) {
    RunResult usage = RunScan(bad);
    EXPECT_EQ(usage.status, 2) << bad;
    EXPECT_NE(usage.out.find("usage: skeinly-scan"), std::string::npos) << bad;
  }
  RunResult unreadable = RunScan("'" + kSite + "/no-such.htm'");
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_NE(unreadable.out.find("cannot read"), std::string::npos);
  RunResult folder = RunScan("'" + kSite + "/sub'");
  EXPECT_EQ(folder.status, 2);
  RunResult no_folder =
      RunScan("--folder '" + kSite + "/none' '" + kSite + "/index.htm'");
  EXPECT_EQ(no_folder.status, 2) << no_folder.out;
  EXPECT_NE(no_folder.out.find("cannot read the folder"), std::string::npos);
  // The path in an error message is shown as the report shows texts.
  RunResult escaped = RunScan("'" + kSite + "/no\x1b[2J\xe2\x80\xaeTXT.htm'");
  EXPECT_EQ(escaped.status, 2);
  EXPECT_NE(escaped.out.find("no\\x1B[2J\\u202ETXT.htm"), std::string::npos)
      << escaped.out;
  EXPECT_EQ(escaped.out.find('\x1b'), std::string::npos);
}

// The file list holds regular files only: a name it holds is Found without a
// look at the disk, so a folder or a dangling link named like a document
// must be judged on the disk instead.
TEST(SkeinlyScanCliTest, OnlyRegularFilesCountAsListedDocuments) {
  namespace fs = std::filesystem;
  const skeinly::testing::TempFolder folder("skeinly-scan-cli");
  const fs::path site = folder.path();
  std::ofstream(site / "page.htm") << "page";
  fs::create_directory(site / "old.htm");
  fs::create_directory(site / "docs.html");
  std::ofstream(site / "docs.html" / "index.html") << "docs";
  fs::create_symlink("page.htm", site / "alias.htm");
  fs::create_symlink("gone.htm", site / "dangling.htm");
  std::ofstream(site / "index.htm")
      << R"(<A HREF="page.htm"><A HREF="old.htm"><A HREF="docs.html">)"
         R"(<A HREF="alias.htm"><A HREF="dangling.htm">)";

  RunResult run = RunScan("'" + (site / "index.htm").string() + "'");
  struct Case {
    const char* reference;
    const char* status;
  } cases[] = {
      {"page.htm", "Found"},
      {"old.htm", "NotFound"},  // a folder without an index page
      {"docs.html", "Found"},   // a folder, answered by its index page
      {"alias.htm", "Found"},   // a link to a file
      {"dangling.htm", "NotFound"},
  };
  for (const Case& c : cases) {
    std::string row = std::string(c.status);
    row.resize(10, ' ');
    row = "  " + row + c.reference + "\n";
    EXPECT_NE(run.out.find(row), std::string::npos) << c.reference << run.out;
  }
  EXPECT_NE(run.out.find("/old.htm (folder without an index page)"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.status, 1);
}

}  // namespace
