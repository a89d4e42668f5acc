// Runs skeinly-scan --site on small sites and checks its reports and exit
// statuses.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "site/site_fixture.h"
#include "support/run_command.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Standard error goes to a file, so it is no terminal.
RunResult RunScan(const std::string& arguments, const std::string& err_file) {
  skeinly::testing::CommandResult command =
      skeinly::testing::RunCommand(std::string("'") + SKEINLY_SCAN_BINARY +
                                   "' " + arguments + " 2>'" + err_file + "'");
  RunResult run{command.status, std::move(command.out), {}};
  std::ifstream in(err_file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  run.err = content.str();
  return run;
}

class SiteCliTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& arguments) {
    return RunScan(arguments, scratch_.root() + "err.txt");
  }
  skeinly::testing::TempSite site_;
  // Outside the site, so the error file is never a file of the check, and
  // private to this test, so parallel runs never read each other's.
  skeinly::testing::TempSite scratch_;
};

TEST_F(SiteCliTest, ExitStatusFollowsWhatIsMissing) {
  struct Case {
    std::string index;
    int status;
  } cases[] = {
      {"<a href=\"page.htm\"><a href=\"http://example.com/\">", 0},
      {"<a href=\"page.htm\"><img src=\"gone.gif\" alt=x>", 1},
      {"<a href=\"page.htm#nowhere\">", 1},
      {"<a href=\"Page.htm\">", 0},  // works here: said, but not missing
  };
  site_.Write("page.htm", "<a href=\"index.htm\">");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    site_.Write("index.htm", c.index);
    RunResult run = Run("--site '" + site_.root() + "'");
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(run.err, "");  // no progress line off a terminal
  }
}

TEST_F(SiteCliTest, ReportForms) {
  site_.Write("index.htm", "<a href=\"a,b.htm\">\n<a href=\"gone.htm\">");
  const std::string site = "--site '" + site_.root() + "' --jobs 2";

  RunResult readable = Run(site);
  EXPECT_EQ(readable.status, 1);
  EXPECT_NE(readable.out.find("Missing file: gone.htm"), std::string::npos)
      << readable.out;
  EXPECT_NE(readable.out.find("    index.htm:2:10  gone.htm"),
            std::string::npos);

  RunResult json = Run(site + " --json");
  EXPECT_NE(json.out.find("\"counts\": {\"missing-file\": 2,"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("{\"subject\": \"gone.htm\", \"advice\": \"no such "
                          "file\", \"places\": [{\"document\": "
                          "\"index.htm\", \"line\": 2, \"column\": 10, "
                          "\"reference\": \"gone.htm\", \"reference_kind\": "
                          "\"link\"}]}"),
            std::string::npos);

  RunResult csv = Run(site + " --csv");
  EXPECT_NE(csv.out.find("kind,subject,document,line,column,reference,advice,"
                         "reference_kind\r\nmissing-file,\"a,b.htm\",index.htm,"
                         "1,10,\"a,b.htm\",no such file,link\r\n"),
            std::string::npos)
      << csv.out;

  const std::string html = site_.root() + "../skeinly-report.html";
  RunResult with_html = Run(site + " --html '" + html + "'");
  EXPECT_EQ(with_html.status, 1);
  std::ifstream in(html);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_NE(content.str().find("<table class=\"findings\" "
                               "data-kind=\"missing-file\">"),
            std::string::npos);
  std::remove(html.c_str());
}

// A report far larger than one piece written out: every place arrives once
// and the text ends whole; an output that cannot take it is an error.
TEST_F(SiteCliTest, LargeReportArrivesWhole) {
  constexpr int kLinks = 3000;
  std::string index;
  for (int i = 0; i < kLinks; ++i) {
    index += "<a href=\"gone" + std::to_string(i) + ".htm\">\n";
  }
  site_.Write("index.htm", index);
  const std::string site = "--site '" + site_.root() + "'";
  struct Form {
    std::string option;
    std::string place;  // once per place
    std::string end;
  } forms[] = {
      {" --json", "\"reference\": \"gone", "]}\n"},
      {" --csv", "\r\nmissing-file,gone", "no such file,link\r\n"},
      {"", "  gone", "\n"},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.option);
    RunResult run = Run(site + form.option);
    EXPECT_EQ(run.status, 1);
    ASSERT_GT(run.out.size(), 200000u);
    std::size_t places = 0;
    for (std::size_t at = run.out.find(form.place); at != std::string::npos;
         at = run.out.find(form.place, at + 1)) {
      ++places;
    }
    EXPECT_EQ(places, static_cast<std::size_t>(kLinks));
    EXPECT_TRUE(run.out.ends_with(form.end));
    EXPECT_NE(run.out.find("gone2999.htm"), std::string::npos);

    RunResult full = Run(site + form.option + " >/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("cannot write the report"), std::string::npos);
  }
}

TEST_F(SiteCliTest, UsageAndUnreadableSite) {
  for (const std::string& arguments :
       {std::string("--site"), std::string("--site x --jobs 0"),
        std::string("--site x --json --csv"), std::string("--site x file.htm"),
        std::string("--csv file.htm")}) {
    SCOPED_TRACE(arguments);
    RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
  RunResult gone = Run("--site '" + site_.root() + "no-such-folder'");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("cannot read the folder"), std::string::npos);
}

}  // namespace
