// Runs skeinly-scan --site on small sites and checks its reports and exit
// statuses.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "site/ci_reports.h"
#include "site/site_fixture.h"
#include "site/site_report.h"
#include "support/run_command.h"

namespace {

// The default status of -1 is none of the statuses 0, 1 and 2 that the tests expect, so a result
// that was never filled cannot pass for a finished run.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Standard error goes to a file, so it is no terminal. `environment`:
// NAME=VALUE words for the run.
RunResult RunScan(const std::string& arguments, const std::string& err_file,
                  const std::string& environment = "") {
  // This is a shell line. Only the program's and the error file's paths are quoted here;
  // `arguments` goes in as it stands, so callers quote their own paths and can add redirections
  // such as " >/dev/full". An empty `environment` leaves just a leading space.
  skeinly::testing::CommandResult command =
      skeinly::testing::RunCommand(environment + " '" + SKEINLY_SCAN_BINARY +
                                   "' " + arguments + " 2>'" + err_file + "'");
  // The command's own result holds no error text, since the shell sent that to the file; it is
  // filled in below, once the run has ended.
  RunResult run{command.status, std::move(command.out), {}};
  std::ifstream in(err_file, std::ios::binary);
  // Inserting an empty file's buffer sets only the failbit of `content`; str() is still "", the
  // value that tests of silent runs compare with.
  std::stringstream content;
  content << in.rdbuf();
  run.err = content.str();
  return run;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own two folders.
// Tests fill site_ with the pages to check and keep whatever must not count as a page of it in
// scratch_. File names are joined to root() directly, so root() has to end in a slash.
class SiteCliTest : public ::testing::Test {
 protected:
  // Each run writes over the same err.txt. RunScan has copied its text into the result by then, so
  // a test may keep several results and compare them later.
  RunResult Run(const std::string& arguments,
                const std::string& environment = "") {
    return RunScan(arguments, scratch_.root() + "err.txt", environment);
  }
  skeinly::testing::TempSite site_;
  // Outside the site, so the error file is never a file of the check, and
  // private to this test, so parallel runs never read each other's.
  skeinly::testing::TempSite scratch_;
};

TEST_F(SiteCliTest, ExitStatusFollowsWhatIsMissing) {
  // A link to an http address that nobody asks does not fail the run, while a missing image, a
  // missing anchor and a name that differs only in case each do.
  struct Case {
    std::string index;
    int status;
  } cases[] = {
      {"<a href=\"page.htm\"><a href=\"http://example.com/\">", 0},
      {"<a href=\"page.htm\"><img src=\"gone.gif\" alt=x>", 1},
      {"<a href=\"page.htm#nowhere\">", 1},
      {"<a href=\"Page.htm\">", 1},  // works here only: fails by default
  };
  // It links back to index.htm and stays the same for all rows, so the index alone decides the
  // status.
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
  // The column is that of the reference itself, counted from 1: `<a href="` takes columns 1 to 9,
  // so gone.htm starts at 10.
  EXPECT_NE(readable.out.find("    index.htm:2:10  gone.htm"),
            std::string::npos);

  RunResult json = Run(site + " --json");
  // Both links count, hence 2. The comma at the end is part of the match, so 2 cannot be the start
  // of a longer number such as 20.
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
  // The match runs from the header over its line end into the first row, so it also fixes the
  // order: "a,b.htm" comes before gone.htm. Rows end in a carriage return and a newline, and only
  // the cells with a comma are quoted.
  EXPECT_NE(csv.out.find("kind,subject,document,line,column,reference,advice,"
                         "reference_kind\r\nmissing-file,\"a,b.htm\",index.htm,"
                         "1,10,\"a,b.htm\",no such file,link\r\n"),
            std::string::npos)
      << csv.out;

  // The path climbs out of the site's folder, so the report does not become a file of the site
  // being checked. The test removes it by hand at the end.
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

// A cell a spreadsheet would take for a formula (it starts with "=", "+",
// "-", "@", a tab or a carriage return) is written as text: a "'" before
// it, inside quotes. Python's csv module reads every row back whole.
TEST_F(SiteCliTest, CsvCellsAreNeverFormulas) {
  // One reference for each character that can open a formula; each becomes a link to a missing
  // file on its own line of the index.
  const char* const references[] = {"=1+2", "+1", "-1", "@1", "\t1", "\r1"};
  std::string index;
  for (const char* reference : references) {
    index += "<a href=\"" + std::string(reference) + "\">\n";
  }
  // This page exists and is linked, so it gives no finding itself. Its broken link is there to put
  // a name starting with "-" into the document column.
  site_.Write("index.htm", index + "<a href=\"-page.htm\">");
  site_.Write("-page.htm", "<a href=\"gone.htm\">");
  const std::string csv = scratch_.root() + "report.csv";
  // The shell sends the report straight to a file, so run.out stays empty and Python reads the
  // very bytes that were written.
  RunResult run = Run("--site '" + site_.root() + "' --csv > '" + csv + "'");
  EXPECT_EQ(run.status, 1);
  // Prints one JSON list per row: whether it has as many cells as the header, then cells 1, 2 and
  // 5, which are subject, document and reference. newline="" leaves carriage returns to the csv
  // module, and json.dumps shows a tab or a carriage return as a visible escape.
  skeinly::testing::CommandResult read = skeinly::testing::RunCommand(
      "python3 -c 'import csv, json, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline=\"\", "
      "encoding=\"utf-8\")))\n"
      "for row in rows:\n"
      "  print(json.dumps([len(row) == len(rows[0]), row[1], row[2], "
      "row[5]]))' '" +
      csv + "'");
  ASSERT_EQ(read.status, 0);
  // Rows come in the byte order of their subjects: "+", "-", "1", "1", "=", "@", "g". The
  // references "\t1" and "\r1" share the subject "1", which has lost the blank and needs no mark,
  // while their reference cells keep the blank and get the "'".
  EXPECT_EQ(read.out,
            "[true, \"subject\", \"document\", \"reference\"]\n"
            "[true, \"'+1\", \"index.htm\", \"'+1\"]\n"
            "[true, \"'-1\", \"index.htm\", \"'-1\"]\n"
            "[true, \"1\", \"index.htm\", \"'\\t1\"]\n"
            "[true, \"1\", \"index.htm\", \"'\\r1\"]\n"
            "[true, \"'=1+2\", \"index.htm\", \"'=1+2\"]\n"
            "[true, \"'@1\", \"index.htm\", \"'@1\"]\n"
            "[true, \"gone.htm\", \"'-page.htm\", \"gone.htm\"]\n");
}

// A report far larger than one piece written out: every place arrives once
// and the text ends whole; an output that cannot take it is an error.
TEST_F(SiteCliTest, LargeReportArrivesWhole) {
  constexpr int kLinks = 3000;
  std::string index;
  for (int i = 0; i < kLinks; ++i) {
    // Each link names a different file, so each is a subject with one place and the readable
    // report's limit of 100 places per subject never cuts anything.
    index += "<a href=\"gone" + std::to_string(i) + ".htm\">\n";
  }
  site_.Write("index.htm", index);
  const std::string site = "--site '" + site_.root() + "'";
  // `place` must occur once per finding and nowhere else. A CSV row holds the name twice, as
  // subject and as reference, so its text starts at the line end before the row; the readable one
  // needs two spaces, which the "Missing file: " heading does not have.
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
    // Makes sure the report is big enough for the test to mean something: 3000 places have to take
    // about 67 bytes each. A short report ends the test here.
    ASSERT_GT(run.out.size(), 200000u);
    std::size_t places = 0;
    for (std::size_t at = run.out.find(form.place); at != std::string::npos;
         at = run.out.find(form.place, at + 1)) {
      ++places;
    }
    // The exact number catches a piece that was lost as well as one written twice.
    EXPECT_EQ(places, static_cast<std::size_t>(kLinks));
    EXPECT_TRUE(run.out.ends_with(form.end));
    EXPECT_NE(run.out.find("gone2999.htm"), std::string::npos);

    // Writes to /dev/full fail with "no space left on device". Status 2 has to win over the 1 that
    // the broken links would give, or a script would take a cut report for a whole one.
    RunResult full = Run(site + form.option + " >/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("cannot write the report"), std::string::npos);
  }
}

// The readable and HTML reports show a subject's first 100 places and one
// line for the others, with the counts of every place; JSON and CSV keep
// every place.
TEST_F(SiteCliTest, ReportsForPeopleShowASubjectsFirstPlaces) {
  // Three more than the limit of 100, so the line for the others has to say 3.
  constexpr int kPlaces = 103;
  std::string index;
  for (int i = 0; i < kPlaces; ++i) index += "<a href=\"gone.htm\">\n";
  site_.Write("index.htm", index + "<a href=\"other.htm\">\n");
  const std::string site = "--site '" + site_.root() + "'";
  // Counts the places where `part` starts in `text`, moving on by one character after each hit.
  // `part` must not be empty, as an empty text is found at every position.
  auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + 1)) {
      ++n;
    }
    return n;
  };

  RunResult readable = Run(site);
  EXPECT_EQ(readable.status, 1);
  // The two spaces and the line end match only the lines of places; the heading has a single space
  // before the name.
  EXPECT_EQ(count(readable.out, "  gone.htm\n"), 100u);
  EXPECT_NE(readable.out.find("    index.htm:100:10  gone.htm\n"
                              "    and 3 more places\n"),
            std::string::npos)
      << readable.out;
  EXPECT_EQ(readable.out.find("index.htm:101:"), std::string::npos);
  EXPECT_NE(readable.out.find("    index.htm:104:10  other.htm\n"),
            std::string::npos);
  // Without the final "s" the text would also match "1 more place", so a second such line, under
  // other.htm, could not slip through.
  EXPECT_EQ(count(readable.out, "more place"), 1u);

  const std::string html = scratch_.root() + "report.html";
  RunResult with_html = Run(site + " --html '" + html + "'");
  EXPECT_EQ(with_html.status, 1);
  // Reads the file anew on each call, because a later run writes another report over it.
  auto read_html = [&html] {
    std::ifstream in(html, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string page = read_html();
  // A row for a place has a link in its second cell. The row for the others starts that cell with
  // "and", so it is not counted.
  EXPECT_EQ(count(page, "<td>gone.htm</td><td><a href="), 100u);
  EXPECT_NE(page.find("<tr class=\"more\"><td>gone.htm</td><td>and "
                      "3 more places</td>"),
            std::string::npos);
  // The totals take in the places left out: 103 of gone.htm and 1 of other.htm.
  EXPECT_NE(page.find("Missing file: 2 targets, 104 places"),
            std::string::npos);

  // The last row sends JSON to standard output and HTML to the file in the same run. It replaces
  // the page read above, and the check after the loop depends on that.
  struct Form {
    std::string option;
    std::string place;  // once per place of gone.htm
  } forms[] = {
      {" --json", "\"reference\": \"gone.htm\""},
      {" --csv", "\r\nmissing-file,gone.htm,"},
      {" --json --html '" + html + "'", "\"reference\": \"gone.htm\""},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.option);
    RunResult run = Run(site + form.option);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(count(run.out, form.place), static_cast<std::size_t>(kPlaces));
    EXPECT_EQ(count(run.out, "more place"), 0u);
  }
  // The HTML report beside a JSON one shows every place too.
  EXPECT_EQ(count(read_html(), "<td>gone.htm</td><td><a href="),
            static_cast<std::size_t>(kPlaces));
  std::remove(html.c_str());
}

// The window system's and the network's libraries are loaded only by a run
// that asks remote addresses (the dynamic loader names each file it opens).
TEST_F(SiteCliTest, LoadsTheNetworkLibraryOnlyForRemoteChecks) {
  // The index has local references only, so a check of it has no reason to load the network
  // library.
  site_.Write("index.htm", "<a href=\"page.htm\"><img src=\"p.gif\">");
  site_.Write("page.htm", "<p>");
  site_.Write("p.gif", skeinly::testing::GifBytes(2, 2));
  // Nothing listens on port 1 of the loopback address: refused at once.
  site_.Write("remote.htm", "<a href=\"http://127.0.0.1:1/\">r</a>");
  // The quotes are already part of the text, so the rows can put it into a command as it is.
  const std::string index = "'" + site_.root() + "index.htm'";
  const std::string site = "--site '" + site_.root() + "'";
  // `network` says whether libcurl must turn up among the loaded files. The rows for the whole
  // site use --fail-on none, which keeps their status at 0 whatever the check finds.
  struct Case {
    std::string arguments;
    int status;
    bool network;
  } cases[] = {
      {index, 0, false},
      {"--json " + index, 0, false},
      {site + " --fail-on none", 0, false},
      {site + " --csv --jobs 2 --fail-on none", 0, false},
      // No http reference, nothing to ask: the checker is not even started.
      {"--remote " + index, 0, false},
      {"--remote '" + site_.root() + "remote.htm'", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // With this variable the glibc loader writes a line to standard error for the files it
    // handles, so run.err becomes the list to search.
    RunResult run = Run(c.arguments, "LD_DEBUG=files");
    EXPECT_EQ(run.status, c.status) << run.err;
    // Proves that the loader's list is there at all. Without it the searches for absent libraries
    // below would pass on an empty text.
    EXPECT_NE(run.err.find("libc.so"), std::string::npos);
    EXPECT_EQ(run.err.find("libQt6"), std::string::npos);
    // Compares two truth values, so the row fails both when the library is loaded needlessly and
    // when a remote check runs without it.
    EXPECT_EQ(run.err.find("libcurl") != std::string::npos, c.network);
  }
}

// skeinly.toml is found from the checked folder up; the command line's
// options replace its keys; a bad value stops the run with one line.
TEST_F(SiteCliTest, SiteConfigurationAndWhatReplacesIt) {
  // Three links, each under a different key: one into the excluded folder, one to a missing file,
  // and one to an address that site-url turns into the local sub/a.htm.
  site_.Write("index.htm",
              "<a href=\"drafts/x.htm\"><a href=\"gone.htm\">"
              "<a href=\"https://www.example.org/sub/a.htm\">");
  // Its broken link shows up in a report only when the file's `exclude` is not in force, so
  // "nowhere.htm" tells the rows whether it was.
  site_.Write("drafts/x.htm", "<a href=\"nowhere.htm\">");
  site_.Write("sub/a.htm", "a");
  site_.Write("skeinly.toml",
              "exclude = [\"drafts/\"]\n"
              "site-url = \"https://www.example.org/\"\n"
              "entry-pages = [\"sub/a.htm\"]\n"
              "fail-on = \"none\"\n");
  // Sets nothing but fail-on. Named with --config it stands in for the site's own file, so drafts/
  // is checked again and nowhere.htm appears.
  scratch_.Write("all.toml", "fail-on = \"all\"\n");
  scratch_.Write("bad.toml", "[remote]\nretries = 99\n");
  const std::string root = site_.root();
  // `shown` and `not_shown` are searched for in the report, and the status tells which fail-on was
  // in force. An option replaces its own key only: with --exclude-url ^gone the file's `exclude`
  // still hides drafts/, so even --fail-on all finds nothing and gives 0.
  struct Case {
    std::string arguments;
    int status;
    std::vector<std::string> shown;
    std::vector<std::string> not_shown;
  } cases[] = {
      {"--site '" + root + "'",
       0,
       {"gone.htm"},
       {"nowhere.htm", "Remote, not checked"}},
      {"--site '" + root + "' --fail-on default", 1, {"gone.htm"}, {}},
      // Read from the folder above: a.htm is an entry page there.
      {"--site '" + root + "sub' --fail-on orphan", 0, {}, {"Orphan"}},
      {"--no-config --site '" + root + "' --fail-on default",
       1,
       {"nowhere.htm", "Remote, not checked"},
       {}},
      {"--config '" + scratch_.root() + "all.toml' --site '" + root + "'",
       1,
       {"nowhere.htm"},
       {}},
      {"--site '" + root + "' --exclude-url ^gone --fail-on all",
       0,
       {},
       {"gone.htm"}},
      {"--site '" + root + "' --exclude sub/ --fail-on orphan",
       0,
       {},
       {"a.htm"}},
      {"'" + root + "index.htm'", 0, {"gone.htm"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    RunResult run = Run(c.arguments, "LD_DEBUG=files");
    EXPECT_EQ(run.status, c.status) << run.out;
    for (const std::string& text : c.shown) {
      EXPECT_NE(run.out.find(text), std::string::npos) << text << run.out;
    }
    for (const std::string& text : c.not_shown) {
      EXPECT_EQ(run.out.find(text), std::string::npos) << text << run.out;
    }
    // The file's reader is built in: no library of it is loaded.
    EXPECT_NE(run.err.find("libc.so"), std::string::npos);
    // The program opens skeinly.toml itself, so the loader's list does not name it; the word would
    // appear there only for a library with it in its name or path.
    EXPECT_EQ(run.err.find("toml"), std::string::npos);
  }
  RunResult bad =
      Run("--config '" + scratch_.root() + "bad.toml' --site '" + root + "'");
  // A bad value counts as an error of the run, not as a finding: status 2 and no report, even
  // though the site has a broken link.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "skeinly-scan: " + scratch_.root() +
                         "bad.toml:2: remote.retries: wants a whole number "
                         "from 0 to 10\n");
}

TEST_F(SiteCliTest, UsageAndUnreadableSite) {
  // Each row is wrong in one way: no folder, no jobs, two forms at once, a folder together with a
  // document, and a form that one document alone does not take. The folder x is never created, so
  // the mistake has to be found before the folder is read.
  for (const std::string& arguments :
       {std::string("--site"), std::string("--site x --jobs 0"),
        std::string("--site x --json --csv"), std::string("--site x file.htm"),
        std::string("--csv file.htm")}) {
    SCOPED_TRACE(arguments);
    RunResult run = Run(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("skeinly-scan: ")) << run.err;
    // The hint marks a mistake in the command line. The unreadable folder below is none, and its
    // message ends without the hint.
    EXPECT_TRUE(run.err.ends_with(" (see skeinly-scan --help)\n")) << run.err;
  }
  RunResult gone = Run("--site '" + site_.root() + "no-such-folder'");
  EXPECT_EQ(gone.status, 2);
  EXPECT_EQ(gone.err, "skeinly-scan: cannot read the folder " + site_.root() +
                          "no-such-folder: No such file or directory\n");
}

// The kinds a --json report counts more than zero of.
std::set<std::string> KindsCounted(const std::string& json) {
  std::set<std::string> kinds;
  // Takes the text from the "counts" key to the next closing brace, which is enough as long as
  // that object holds only numbers. If the key is absent, substr throws because `begin` is npos,
  // so a run without a JSON report fails the test and does not look like a clean site.
  const std::size_t begin = json.find("\"counts\": {");
  const std::size_t end = json.find('}', begin);
  static const std::regex count("\"([a-z-]+)\": ([0-9]+)");
  // Kept in a variable because the regex iterators point into it for the whole loop. For example,
  // "missing-file": 2, "orphan": 0 gives the set {missing-file}.
  const std::string counts = json.substr(begin, end - begin);
  for (std::sregex_iterator it(counts.begin(), counts.end(), count), last;
       it != last; ++it) {
    if ((*it)[2] != "0") kinds.insert((*it)[1]);
  }
  return kinds;
}

// The exit status under each --fail-on form, on a site holding one kind of
// finding (two for a document that cannot be read).
TEST_F(SiteCliTest, ExitPolicyPerKindAndForm) {
  // The kinds that give status 1 without --fail-on. A row whose kind is not listed here, such as
  // orphan, expects 0.
  const std::set<std::string> fail_by_default = {
      "missing-file", "missing-anchor",  "folder-without-index",
      "empty-target", "works-only-here", "unreadable",
      "remote-broken"};
  // A row may cause no other kind than its own. So each index links to page.htm in some way, which
  // keeps that page from being an orphan, and each image row has just one flaw: no alt, no size,
  // or a size of 5 by 5 for a GIF of 1 by 1.
  const struct {
    std::string kind;  // the row's kind; "" for a clean site
    std::string index;
    std::vector<std::pair<std::string, std::string>> files;
  } rows[] = {
      {"", "<a href=\"page.htm\">", {}},
      {"missing-file", "<a href=\"page.htm\"><a href=\"gone.htm\">", {}},
      {"missing-anchor", "<a href=\"page.htm#nowhere\">", {}},
      {"folder-without-index",
       "<a href=\"page.htm\"><a href=\"sub/\">",
       {{"sub/notes.txt", "x"}}},
      {"empty-target",
       "<a href=\"page.htm\"><a href=\"empty.txt\">",
       {{"empty.txt", ""}}},
      {"works-only-here", "<a href=\"Page.htm\">", {}},
      {"leaves-site",
       "<a href=\"page.htm\"><a href=\"file:///etc/passwd\">",
       {}},
      {"image-without-alt",
       "<a href=\"page.htm\"><img src=\"a.gif\" height=1 width=1>",
       {{"a.gif", skeinly::testing::GifBytes(1, 1)}}},
      {"image-without-size",
       "<a href=\"page.htm\"><img src=\"a.gif\" alt=x>",
       {{"a.gif", skeinly::testing::GifBytes(1, 1)}}},
      {"image-size-differs",
       "<a href=\"page.htm\"><img src=\"a.gif\" alt=x height=5 width=5>",
       {{"a.gif", skeinly::testing::GifBytes(1, 1)}}},
      {"orphan", "<a href=\"page.htm\">", {{"old.htm", "x"}}},
      {"unreadable", "<a href=\"page.htm\"><a href=\"loop.htm\">", {}},
      {"remote-not-checked",
       "<a href=\"page.htm\"><a href=\"mailto:ann@example.org\">",
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    // A new site for each row; files left from an earlier row, such as old.htm, would add findings
    // to the next.
    skeinly::testing::TempSite site;
    site.Write("index.htm", row.index);
    site.Write("page.htm", "<a href=\"index.htm\">");
    for (const auto& [name, bytes] : row.files) site.Write(name, bytes);
    // A symbolic link to itself: the name exists, but opening it fails because the link never
    // ends.
    if (row.kind == "unreadable") site.Link("loop.htm", "loop.htm");
    const std::string check = "--site '" + site.root() + "'";
    // The clean site needs a truly empty set; a set made from its empty kind would hold one empty
    // string.
    const std::set<std::string> expected =
        row.kind.empty() ? std::set<std::string>() : std::set{row.kind};
    // The statuses below mean something only if the site has exactly this kind, so a mismatch ends
    // the test.
    ASSERT_EQ(KindsCounted(Run(check + " --json").out), expected);

    // A kind this site has no finding of. It is orphan except in the orphan row, and naming it
    // alone must give 0.
    const std::string absent = row.kind == "orphan" ? "leaves-site" : "orphan";
    const bool fails_by_default = fail_by_default.contains(row.kind);
    // The clean row has no kind to name, so `absent` takes its place and every form expects 0. The
    // last form puts a kind without findings first, which shows that one match anywhere in a list
    // is enough.
    const struct {
      std::string form;
      int status;
    } forms[] = {
        {"", fails_by_default ? 1 : 0},
        {"--fail-on default", fails_by_default ? 1 : 0},
        {"--fail-on none", 0},
        {"--fail-on all", row.kind.empty() ? 0 : 1},
        {"--fail-on " + (row.kind.empty() ? absent : row.kind),
         row.kind.empty() ? 0 : 1},
        {"--fail-on=" + absent, 0},
        {"--fail-on '" + absent + ", " +
             (row.kind.empty() ? absent : row.kind) + "'",
         row.kind.empty() ? 0 : 1},
    };
    for (const auto& form : forms) {
      SCOPED_TRACE(form.form);
      // With --quiet nothing is printed, so the exit status alone carries the result.
      const RunResult run = Run(check + " --quiet " + form.form);
      EXPECT_EQ(run.status, form.status) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
}

// --html writes over an earlier report or nothing, never over a document of
// the site, and over another file only with --force; a refusal says why
// before anything is checked.
TEST_F(SiteCliTest, HtmlReportNeverReplacesWhatTheAuthorWouldLose) {
  namespace fs = std::filesystem;
  site_.Write("index.htm", "<a href=\"page.htm\"><img src=\"img/a.gif\">");
  site_.Write("page.htm", "<a href=\"index.htm\">");
  site_.Write("img/a.gif", skeinly::testing::GifBytes(1, 1));
  site_.Write("page.html.orig", "<p>the page as it was</p>");
  const std::string out = scratch_.root();
  scratch_.Write("notes.txt", "my notes");
  scratch_.Write("page-copy.htm", "a page");
  // A hard link is a second name of the same file and works only within one file system, so both
  // temporary folders must be on the same one.
  ASSERT_EQ(
      ::link((site_.root() + "page.htm").c_str(), (out + "hard.htm").c_str()),
      0);
  // A relative target would be looked up from the link's own folder, so this needs root() to be an
  // absolute path.
  fs::create_symlink(site_.root() + "page.htm", out + "link.htm");
  // A real run makes the earlier report that a row below replaces without --force.
  ASSERT_EQ(
      Run("--site '" + site_.root() + "' --html '" + out + "earlier.html'")
          .status,
      0);
  auto content = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::string document =
      "it is a document of the site being checked; "
      "the report would replace it";
  const std::string force =
      "it exists and is not a report of skeinly-scan; "
      "--force replaces it";
  const std::string hard =
      "it has other names (hard links), which the report would replace too";
  // The rows share their files, so their order matters. The forced writes to notes.txt and a.gif
  // come last, because they turn these files into reports, which the rows expecting a refusal
  // could no longer use. report.html stands twice: first as a new file, then as an earlier report.
  const struct {
    std::string target;
    bool force;
    std::string refusal;  // empty: written
  } cases[] = {
      {site_.root() + "index.htm", false, document},
      {site_.root() + "index.htm", true, document},
      {site_.root() + "sub/../page.htm", true, document},
      // Not a document by the check's patterns, but the window lists it.
      {site_.root() + "page.html.orig", true, document},
      {out + "link.htm", true, document},  // a link to a document
      {out + "hard.htm", true, hard},      // another name of one
      {site_.root() + "img/a.gif", false, force},
      {out + "notes.txt", false, force},
      {out + "page-copy.htm", false, force},
      {out, true, "it is a folder"},
      {"/dev/null", true, "it is not a regular file"},
      {out + "earlier.html", false, ""},
      {out + "new.html", false, ""},
      {site_.root() + "report.html", false, ""},  // a new file in the site
      {site_.root() + "report.html", false, ""},  // and then an earlier report
      {out + "notes.txt", true, ""},
      {site_.root() + "img/a.gif", true, ""},
  };
  // "sub/../page.htm" leads to the page only if the folder sub exists.
  site_.MakeFolder("sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + (c.force ? " --force" : ""));
    // Looked up before the run, since the run may create the file. A folder and /dev/null exist
    // too but are not regular files, so their content is not read.
    const bool existed = fs::exists(c.target);
    const std::string before =
        existed && fs::is_regular_file(c.target) ? content(c.target) : "";
    const RunResult run = Run("--site '" + site_.root() + "' --html '" +
                              c.target + "'" + (c.force ? " --force" : ""));
    if (c.refusal.empty()) {
      EXPECT_EQ(run.err, "");
      EXPECT_TRUE(
          content(c.target).starts_with(skeinly::site::kHtmlReportOpening));
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");  // refused before the check
    EXPECT_EQ(run.err, "skeinly-scan: will not write the report to " +
                           c.target + ": " + c.refusal + "\n");
    // A refusal must leave the target as it was, byte for byte.
    if (existed && fs::is_regular_file(c.target)) {
      EXPECT_EQ(content(c.target), before);
    }
  }
  // The rows reached this page by a path through sub, a symbolic link and a hard link, two of them
  // with --force and none successfully.
  EXPECT_EQ(content(site_.root() + "page.htm"), "<a href=\"index.htm\">");
}

// --output takes every form instead of standard output, through the same
// guard as --html: a second run may replace its own earlier report of any
// form but text, which carries no mark of ours.
TEST_F(SiteCliTest, OutputFileForEveryForm) {
  site_.Write("index.htm", "<a href=\"gone.htm\">");
  auto content = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::string refused =
      ": it exists and is not a report of skeinly-scan; --force replaces it\n";
  // `replaced_again` says whether a second run may write over the first one's file without
  // --force. The text form's opening, "Site: ", is the one that does not allow it.
  const struct {
    std::string form;
    std::string opening;
    bool replaced_again;
  } forms[] = {
      {"--format html", std::string(skeinly::site::kHtmlReportOpening), true},
      {"--json", std::string(skeinly::site::kJsonReportOpening), true},
      {"--format csv", std::string(skeinly::site::kCsvReportOpening), true},
      {"--format junit", std::string(skeinly::site::kJunitReportOpening), true},
      {"--format sarif", std::string(skeinly::site::kSarifReportOpening), true},
      {"--format markdown", std::string(skeinly::site::kMarkdownReportOpening),
       true},
      {"", "Site: ", false},
  };
  const std::string site = "--site '" + site_.root() + "' ";
  for (const auto& form : forms) {
    SCOPED_TRACE(form.form);
    // The name has no extension, so only the options can decide the form. It is removed first
    // because the rows share it and a leftover would change what the first run meets.
    const std::string target = scratch_.root() + "report";
    std::remove(target.c_str());
    const RunResult first = Run(site + form.form + " -o '" + target + "'");
    // Status 1 comes from the broken link; writing to a file does not change it.
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.err, "");
    EXPECT_TRUE(content(target).starts_with(form.opening)) << content(target);

    const RunResult again = Run(site + form.form + " --output=" + target);
    // A replaced report gives the check's own status again, a refused one gives 2.
    EXPECT_EQ(again.status, form.replaced_again ? 1 : 2);
    EXPECT_EQ(again.err, form.replaced_again
                             ? ""
                             : "skeinly-scan: will not write the report to " +
                                   target + refused);
    EXPECT_EQ(Run(site + form.form + " --force -o " + target).status, 1);
    // "-" is standard output, and --quiet does not silence a file.
    EXPECT_TRUE(Run(site + form.form + " -o -").out.starts_with(form.opening));
    // Removed once more, as the quiet run has no --force and would be refused over a text report.
    std::remove(target.c_str());
    EXPECT_EQ(Run(site + form.form + " -q -o " + target).out, "");
    EXPECT_TRUE(content(target).starts_with(form.opening));
  }
  // One document at a time: the table to the file, never over the document.
  const std::string table = scratch_.root() + "table.txt";
  const std::string index = site_.root() + "index.htm";
  EXPECT_EQ(Run("'" + index + "' -o '" + table + "'").status, 1);
  EXPECT_NE(content(table).find("gone.htm"), std::string::npos);
  // Even --force does not let the report replace the document being checked, and the refusal reads
  // the same as for a whole site.
  const RunResult over = Run("'" + index + "' --force -o '" + index + "'");
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.err, "skeinly-scan: will not write the report to " + index +
                          ": it is a document of the site being checked; the "
                          "report would replace it\n");
  EXPECT_EQ(content(index), "<a href=\"gone.htm\">");
}

}  // namespace
