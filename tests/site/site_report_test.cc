#include "site/site_report.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scan/scan_report.h"
#include "scan/text_encoding.h"
#include "site/exit_policy.h"

namespace skeinly::site {
namespace {

// What comes before a document's path in its link: relative where the report
// lies in the site or beside it, so the two moved together keep their links.
TEST(HtmlSiteReportTest, DocumentLinksAreRelativeInsideAndBesideTheSite) {
  struct Case {
    const char* site;
    const char* report;
    std::optional<std::string> base;
  };
  const Case cases[] = {
      {"/w/site/", "/w/site/report.html", ""},
      {"/w/site/", "/w/site/out/checks/report.html", "../../"},
      {"/w/site/", "/w/report.html", "site/"},
      {"/w/my site/", "/w/report.html", "my%20site/"},
      {"/w/site/", "/w/./x/../report.html", "site/"},
      // A folder whose name only begins as the site's is not the site.
      {"/w/site/", "/w/site2/report.html", std::nullopt},
      {"/w/site/", "/w/reports/report.html", std::nullopt},
      {"/w/site/", "/elsewhere/report.html", std::nullopt},
      {"/site/", "/report.html", "site/"},
      {"/", "/tmp/report.html", "../"},
      {"/w/site/", "report.html", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RelativeDocumentBase(c.site, c.report), c.base)
        << c.site << " " << c.report;
  }
}

SiteReport SmallReport(const std::vector<std::string>& documents) {
  SiteReport report;
  report.site_folder = "/w/site/";
  report.readable = report.complete = true;
  report.documents = documents.size();
  report.folders = 1;
  Finding missing{FindingKind::kMissingFile, "gone.htm", "no such file", {}};
  for (const std::string& document : documents) {
    missing.places.push_back({document, 3, 7, "gone.htm", std::nullopt});
  }
  report.findings.push_back(missing);
  report.findings.push_back(
      {FindingKind::kMissingFile,
       "x.gif",
       "no such file",
       {{documents.front(), 1, 1, "x.gif", std::nullopt}}});
  report.findings.push_back(
      {FindingKind::kOrphan, "lonely.htm", "", {{"lonely.htm", 0, 0, "", {}}}});
  return report;
}

// The links of a document whose name a page would read as markup or as an
// address of its own stay one escaped path, relative or not.
TEST(HtmlSiteReportTest, DocumentLinksStayPathsWhateverTheName) {
  const SiteReport report = SmallReport(
      {"javascript:alert(1).htm", "\"><script>x()</script>.htm", "a b/c.htm"});
  struct Case {
    const char* report_path;
    std::vector<std::string> hrefs;
  };
  const Case cases[] = {
      {"/w/report.html",
       {"href=\"site/javascript%3Aalert%281%29.htm\"",
        "href=\"site/%22%3E%3Cscript%3Ex%28%29%3C/script%3E.htm\"",
        "href=\"site/a%20b/c.htm\""}},
      {"/w/site/report.html",
       {"href=\"javascript%3Aalert%281%29.htm\"", "href=\"a%20b/c.htm\""}},
      {"/elsewhere/report.html",
       {"href=\"file:///w/site/javascript%3Aalert%281%29.htm\"",
        "href=\"file:///w/site/a%20b/c.htm\""}},
      {"", {"href=\"file:///w/site/a%20b/c.htm\""}},
  };
  for (const Case& c : cases) {
    HtmlReportContext context;
    context.report_path = c.report_path;
    const std::string html = HtmlSiteReport(report, context);
    for (const std::string& href : c.hrefs) {
      EXPECT_NE(html.find(href), std::string::npos) << c.report_path << href;
    }
    EXPECT_EQ(html.find("<script>x()"), std::string::npos) << c.report_path;
  }
}

// The header says when, with which version and by what the report was made;
// the summary and each section count targets and places.
TEST(HtmlSiteReportTest, HeaderNamesItsMakingAndSectionsCountTargetsAndPlaces) {
  const SiteReport report = SmallReport({"index.htm", "about.htm"});
  HtmlReportContext context;
  context.made_at = 1798313400;  // 2026-12-26 19:30 UTC
  context.tool_version = "0.1";
  context.command_line =
      ShellQuoted({"skeinly-scan", "--site", "my site", "--html", "<b>.html"});
  const std::string html = HtmlSiteReport(report, context);
  EXPECT_NE(html.find("<p id=\"made\">Made 2026-12-26 19:30 UTC by Skeinly "
                      "0.1 with <code>skeinly-scan --site &#39;my site&#39; "
                      "--html &#39;&lt;b&gt;.html&#39;</code>.</p>"),
            std::string::npos)
      << html.substr(0, 2000);
  EXPECT_NE(html.find("<h2 id=\"missing-file\">Missing file: 2 targets, "
                      "3 places</h2>"),
            std::string::npos);
  EXPECT_NE(html.find("<h2 id=\"orphan\">Orphan: 1 file</h2>"),
            std::string::npos);
  EXPECT_NE(html.find("Missing file</a></td><td class=\"n missing\">2</td>"
                      "<td class=\"n\">3</td>"),
            std::string::npos);
  EXPECT_NE(html.find("Orphan</a></td><td class=\"n\">1</td>"
                      "<td class=\"n\"></td>"),
            std::string::npos);
  EXPECT_EQ(html.find("id=\"shown\""), std::string::npos);

  HtmlReportContext exported;
  exported.exported_from = "the site check window";
  exported.shown = HtmlReportContext::Shown{1, 5, "kind Orphan"};
  const std::string part = HtmlSiteReport(report, exported);
  EXPECT_NE(part.find("<p id=\"made\">Made by Skeinly, exported from the "
                      "site check window.</p>"),
            std::string::npos);
  EXPECT_NE(part.find("<p id=\"shown\">Showing 1 of 5 rows of the check "
                      "(filtered by kind Orphan)"),
            std::string::npos);
}

TEST(HtmlSiteReportTest, CommandLinesAreQuotedAsAShellReadsThem) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"skeinly-scan", "--site=public", "-o", "r.html"},
       "skeinly-scan --site=public -o r.html"},
      {{"skeinly-scan", "--site", "it's here", ""},
       "skeinly-scan --site 'it'\\''s here' ''"},
      {{"skeinly-scan", "--exclude", "drafts/*", "$HOME"},
       "skeinly-scan --exclude 'drafts/*' '$HOME'"},
  };
  for (const auto& [arguments, quoted] : cases) {
    EXPECT_EQ(ShellQuoted(arguments), quoted);
  }
}

// The manual describes every kind the reports name, and says which fail by
// default as --fail-on decides it.
// A subject and a reference of a megabyte are handed on in pieces as they
// are converted, and read as the whole text reads: a windows-1252 subject
// stays windows-1252 in every piece, a UTF-8 reference is never parted
// inside a character, and a CSV cell's quotes and formula mark are those of
// the whole cell.
TEST(SiteReportWritersTest, LongTextsArriveInPiecesAsWhole) {
  std::string subject = "=";
  std::string reference;
  while (reference.size() < (std::size_t{1} << 20)) {
    subject += "a,\"b\xE9";
    reference += "caf\xC3\xA9\xE2\x80\xAE\"/";
  }
  SiteReport report;
  report.site_folder = "/web/";
  report.readable = true;
  report.complete = true;
  report.findings.push_back({FindingKind::kMissingFile,
                             subject,
                             "no such file",
                             {{"index.htm", 1, 10, reference, {}}}});
  auto csv_cell = [](std::string_view bytes, bool formula) {
    std::string cell = formula ? "\"'" : "\"";
    for (char c : scan::Utf8FromBytes(bytes)) {
      if (c == '"') cell += '"';
      cell += c;
    }
    return cell + "\"";
  };
  struct Form {
    const char* name;
    bool (*write)(const SiteReport&, const ReportWriter&);
    std::vector<std::string> parts;
  } forms[] = {
      {"json",
       WriteJsonSiteReport,
       {"{\"subject\": " + scan::JsonString(subject) + ", ",
        "\"reference\": " + scan::JsonString(reference) + "}"}},
      {"csv",
       WriteCsvSiteReport,
       {"\r\nmissing-file," + csv_cell(subject, true) + ",index.htm,1,10," +
        csv_cell(reference, false) + ",no such file,\r\n"}},
      {"readable",
       WriteReadableSiteReport,
       {"Missing file: " + scan::TerminalSafeText(subject) + " (no such ",
        "    index.htm:1:10  " + scan::TerminalSafeText(reference) + "\n"}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    std::string joined;
    EXPECT_TRUE(form.write(report, [&](std::string_view piece) {
      EXPECT_LE(piece.size(), std::size_t{200} << 10);
      joined += piece;
      return true;
    }));
    for (const std::string& part : form.parts) {
      EXPECT_NE(joined.find(part), std::string::npos);
    }
  }
}

// The HTML report of many findings is handed on in pieces of about 64 KB
// as it is made, and a writer that refuses a piece is asked nothing more.
TEST(SiteReportWritersTest, HtmlReportArrivesInPieces) {
  SiteReport report;
  report.site_folder = "/web/";
  report.readable = true;
  report.complete = true;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "gone" + std::to_string(i) + ".htm";
    report.findings.push_back({FindingKind::kMissingFile,
                               name,
                               "no such file",
                               {{"index.htm", 1, 10, name, {}}}});
  }
  std::size_t pieces = 0;
  std::size_t bytes = 0;
  EXPECT_TRUE(WriteHtmlSiteReport(report, {}, [&](std::string_view piece) {
    EXPECT_LE(piece.size(), std::size_t{70} << 10);
    ++pieces;
    bytes += piece.size();
    return true;
  }));
  EXPECT_GT(pieces, 3u);
  EXPECT_EQ(bytes, HtmlSiteReport(report).size());
  int asked = 0;
  EXPECT_FALSE(WriteHtmlSiteReport(report, {}, [&](std::string_view) {
    ++asked;
    return false;
  }));
  EXPECT_EQ(asked, 1);
}

TEST(FindingKindsTest, TheManualDescribesEveryKind) {
  std::ifstream in(SKEINLY_SCAN_MANUAL);
  std::stringstream text;
  text << in.rdbuf();
  const std::string manual = text.str();
  const std::size_t from = manual.find("\n.SH FINDING KINDS\n");
  ASSERT_NE(from, std::string::npos);
  const std::string section =
      manual.substr(from, manual.find("\n.SH ", from + 1) - from);
  for (FindingKind kind : kAllFindingKinds) {
    std::string name = FindingKindName(kind);
    for (std::size_t at = name.find('-'); at != std::string::npos;
         at = name.find('-', at + 2)) {
      name.insert(at, "\\");
    }
    const bool fails = FailOn::Default().Fails(kind);
    EXPECT_NE(
        section.find("\n.TP\n.B " + name + (fails ? " \\fR(fails)\n" : "\n")),
        std::string::npos)
        << name;
  }
}

}  // namespace
}  // namespace skeinly::site
