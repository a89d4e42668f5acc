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

// Standard output and standard error apart.
struct Streams {
  int status = -1;
  std::string out;
  std::string err;
};

Streams RunApart(const std::string& arguments) {
  const skeinly::testing::TempFolder scratch("skeinly-scan-err");
  const std::string err_file = scratch.path() + "/err";
  RunResult run =
      skeinly::testing::RunCommand(std::string("'") + SKEINLY_SCAN_BINARY +
                                   "' " + arguments + " 2>'" + err_file + "'");
  return {run.status, run.out, ReadFile(err_file)};
}

// Help and version on standard output with status 0; a mistake, or a FILE
// that cannot be read, in one line on standard error with the system's
// reason, status 2 and nothing on standard output.
TEST(SkeinlyScanCliTest, AnswersAndErrorsGoWhereScriptsLookForThem) {
  const std::string hint = " (see skeinly-scan --help)\n";
  const struct {
    std::string arguments;
    int status;
    std::string out_start;  // standard output begins with it
    std::string err;        // standard error is exactly this
  } cases[] = {
      {"--help", 0, "usage: skeinly-scan [OPTIONS] FILE...\n", ""},
      {"--version", 0, "skeinly-scan " SKEINLY_VERSION "\n", ""},
      {"", 2, "", "skeinly-scan: name a FILE to check, or --site DIR" + hint},
      {"--bogus x.htm", 2, "", "skeinly-scan: unknown option '--bogus'" + hint},
      {"--folder", 2, "", "skeinly-scan: option --folder needs a value" + hint},
      {"'" + kSite + "/no-such.htm'", 2, "",
       "skeinly-scan: cannot read the document " + kSite +
           "/no-such.htm: No such file or directory\n"},
      {"'" + kSite + "/index.htm/x.htm'", 2, "",
       "skeinly-scan: cannot read the document " + kSite +
           "/index.htm/x.htm: Not a directory\n"},
      {"'" + kSite + "/sub'", 2, "",
       "skeinly-scan: cannot read the document " + kSite +
           "/sub: it is a folder (--site DIR checks a whole site)\n"},
      {"/dev/null", 2, "",
       "skeinly-scan: cannot read the document /dev/null: not a regular "
       "file; - reads a document from standard input\n"},
      {"--folder '" + kSite + "/none' '" + kSite + "/index.htm'", 2, "",
       "skeinly-scan: cannot read the folder " + kSite +
           "/none: No such file or directory\n"},
      {"--site '" + kSite + "/index.htm'", 2, "",
       "skeinly-scan: cannot read the folder " + kSite +
           "/index.htm: Not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Streams run = RunApart(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.starts_with(c.out_start)) << run.out;
    if (c.out_start.empty()) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
  }
}

// Several FILEs are checked in one run, each reported in turn (one JSON
// array with --json); one that cannot be read is named and makes the status
// 2 while the others are still checked; "-" is standard input.
TEST(SkeinlyScanCliTest, SeveralDocumentsAndStandardInput) {
  const std::string index = "'" + kSite + "/index.htm'";
  const std::string links = "'" + kSite + "/sub/links.htm'";
  const Streams alone_index = RunApart(index);
  const Streams alone_links = RunApart(links);
  ASSERT_EQ(alone_index.status, 1);
  ASSERT_EQ(alone_links.status, 0);

  const Streams both = RunApart(links + " " + index);
  EXPECT_EQ(both.status, 1);  // the worse of the two
  EXPECT_EQ(both.out, alone_links.out + "\n" + alone_index.out);

  const Streams json_index = RunApart("--json " + index);
  const Streams json_links = RunApart("--json " + links);
  const Streams json_both = RunApart("--json " + links + " " + index);
  auto without_newline = [](std::string text) {
    text.pop_back();
    return text;
  };
  EXPECT_EQ(json_both.out, "[" + without_newline(json_links.out) + ",\n" +
                               without_newline(json_index.out) + "]\n");

  const Streams one_missing = RunApart(links + " '" + kSite + "/gone.htm'");
  EXPECT_EQ(one_missing.status, 2);
  EXPECT_EQ(one_missing.out, alone_links.out);
  EXPECT_NE(one_missing.err.find("gone.htm: No such file or directory"),
            std::string::npos)
      << one_missing.err;

  // Standard input, judged against --folder or the current folder.
  const std::string piped = "< '" + kSite + "/index.htm' ";
  const Streams stdin_folder = RunApart("--folder '" + kSite + "' - " + piped);
  EXPECT_EQ(stdin_folder.status, 1);
  std::string expected = alone_index.out;
  expected.replace(0, expected.find('\n'), "Document: -");
  EXPECT_EQ(stdin_folder.out, expected);
  auto in_site = [](const std::string& arguments) {
    return skeinly::testing::RunCommand("cd '" + kSite + "' && '" +
                                        SKEINLY_SCAN_BINARY + "' " + arguments)
        .out;
  };
  std::string relative = in_site("index.htm");
  relative.replace(0, relative.find('\n'), "Document: -");
  EXPECT_EQ(in_site("- " + piped), relative);

  // --quiet: the status alone, whatever the form.
  for (const std::string form : {"", "--json "}) {
    const Streams quiet = RunApart("--quiet " + form + links + " " + index);
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out, "") << form;
    EXPECT_EQ(quiet.err, "");
  }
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
