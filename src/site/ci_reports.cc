/*
 * Renders a finished SiteReport as JUnit XML, SARIF or Markdown. Each writer starts from its fixed
 * opening, visits the places of the findings through ForEachPlace and asks options.fail_on whether
 * a kind fails. Subjects, references and document names are escaped as they are put out, by Xml,
 * scan::JsonString or MarkdownCell, so a new text field needs the same step. The result is built
 * in one string and returned to the caller, who does the writing.
 */
#include "site/ci_reports.h"

#include <algorithm>
#include <map>
#include <vector>

#include "scan/scan_report.h"
#include "scan/text_encoding.h"
#include "site/site_report.h"

namespace skeinly::site {

namespace {

// Text for an XML attribute or element: UTF-8, markup escaped, and what
// XML 1.0 cannot hold (C0 controls but tab and line ends, U+FFFE, U+FFFF)
// as U+FFFD.
std::string Xml(std::string_view bytes) {
  // Comes first because the byte tests below for U+FFFE and U+FFFF work on UTF-8 sequences.
  const std::string text = scan::Utf8FromBytes(bytes);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        // Goes on with the next byte of the for loop, past the control character tests below the
        // switch.
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      default:
        break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += "\xEF\xBF\xBD";
    } else if (u == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      // U+FFFE is EF BF BE and U+FFFF is EF BF BF in UTF-8. One replacement stands for the three
      // bytes: i += 2 here and the loop's ++i step over them. The bound i + 2 < size keeps the
      // look ahead inside the text.
      out += "\xEF\xBF\xBD";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// "Missing file: img/a.gif (no such file)": what a finding says wherever it
// occurs.
std::string FindingWords(const Finding& finding) {
  std::string words = FindingKindTitle(finding.kind);
  words += ": " + finding.subject;
  if (!finding.advice.empty()) words += " (" + finding.advice + ")";
  return words;
}

std::string PlaceWords(const PlaceView& place) {
  std::string words(place.document);
  // With a line the result reads "a.html:12:5  img/x.gif"; without one it is the document's name
  // alone, and the reference is left out too.
  if (place.line > 0) {
    words += ":" + std::to_string(place.line) + ":" +
             std::to_string(place.column) + "  ";
    words += place.reference;
  }
  return words;
}

// The places of a document's test case.
struct DocumentCase {
  // The pointers lead into report.findings, so a case is usable as long as the report is.
  std::vector<std::pair<const Finding*, PlaceView>> failures;
  std::vector<std::pair<const Finding*, PlaceView>> warnings;
};

}  // namespace

std::string JunitSiteReport(const SiteReport& report,
                            const CiReportOptions& options) {
  // The map joins the documents read with those that findings name, one case each, and gives the
  // name order of the output.
  std::map<std::string, DocumentCase> cases;
  // operator[] creates an empty case, so that a document without findings still shows up as a
  // passed test.
  for (const PageWeight& weight : report.weights) cases[weight.document];
  std::size_t failures = 0;
  for (const Finding& finding : report.findings) {
    const bool fails = options.fail_on.Fails(finding.kind);
    ForEachPlace(report, finding, [&](const PlaceView& place) {
      DocumentCase& one = cases[std::string(place.document)];
      (fails ? one.failures : one.warnings).push_back({&finding, place});
      // Counts places, not documents: three broken links on one page add 3 to failures but 1 to
      // tests, so failures can exceed tests.
      failures += fails ? 1 : 0;
    });
  }
  // Built after the findings are walked, since the totals are attributes and stand before the test
  // cases. Both opening tags share them because there is a single suite.
  const std::string counts = " tests=\"" + std::to_string(cases.size()) +
                             "\" failures=\"" + std::to_string(failures) +
                             "\" errors=\"0\" skipped=\"0\"";
  std::string out(kJunitReportOpening);
  out += "<testsuites name=\"skeinly-scan\"" + counts + ">\n";
  out += "<testsuite name=\"" + Xml(report.site_folder) + "\"" + counts + ">\n";
  for (const auto& [document, one] : cases) {
    out += "<testcase classname=\"skeinly-scan\" name=\"" + Xml(document) +
           "\" file=\"" + Xml(document) + "\"";
    if (one.failures.empty() && one.warnings.empty()) {
      out += "/>\n";
      continue;
    }
    out += ">\n";
    for (const auto& [finding, place] : one.failures) {
      out += "<failure type=\"";
      out += FindingKindName(finding->kind);
      out += "\" message=\"" + Xml(FindingWords(*finding)) + "\">" +
             Xml(PlaceWords(place)) + "</failure>\n";
    }
    if (!one.warnings.empty()) {
      out += "<system-out>";
      for (const auto& [finding, place] : one.warnings) {
        out += Xml(FindingWords(*finding) + " at " + PlaceWords(place)) + "\n";
      }
      out += "</system-out>\n";
    }
    out += "</testcase>\n";
  }
  out += "</testsuite>\n</testsuites>\n";
  return out;
}

std::string SarifSiteReport(const SiteReport& report,
                            const CiReportOptions& options) {
  // The returned texts carry their own quotation marks and go into the JSON as they are.
  auto level = [&](FindingKind kind) {
    return options.fail_on.Fails(kind) ? "\"error\"" : "\"warning\"";
  };
  std::string out(kSarifReportOpening);
  // kSarifReportOpening stops inside the driver object, so the version and the rules continue it.
  // The "]}}" after the loop closes the rules, the driver and the tool.
  out += ", \"version\": " + scan::JsonString(options.tool_version);
  out += ",\n  \"rules\": [";
  for (std::size_t i = 0; i < kAllFindingKinds.size(); ++i) {
    const FindingKind kind = kAllFindingKinds[i];
    out += i == 0 ? "\n   " : ",\n   ";
    out += "{\"id\": \"";
    out += FindingKindName(kind);
    out += "\", \"shortDescription\": {\"text\": \"";
    out += FindingKindTitle(kind);
    out += "\"}, \"defaultConfiguration\": {\"level\": ";
    out += level(kind);
    out += "}}";
  }
  out += "]}},\n  \"columnKind\": \"unicodeCodePoints\",";
  out += "\n  \"originalUriBaseIds\": {\"SITE\": {\"uri\": " +
         scan::JsonString("file://" + UriPath(report.site_folder)) + "}},";
  out += "\n  \"results\": [";
  // Lives outside the loop over findings because the comma depends on whether a result was written
  // before, whichever finding it came from.
  bool first = true;
  for (const Finding& finding : report.findings) {
    // ruleIndex is a position in the rules array above. Both come from the order of
    // kAllFindingKinds, so the rules must go on being written in that order, with none skipped.
    const auto rule = static_cast<std::size_t>(
        std::find(kAllFindingKinds.begin(), kAllFindingKinds.end(),
                  finding.kind) -
        kAllFindingKinds.begin());
    ForEachPlace(report, finding, [&](const PlaceView& place) {
      out += first ? "\n   " : ",\n   ";
      first = false;
      out += "{\"ruleId\": \"";
      out += FindingKindName(finding.kind);
      out += "\", \"ruleIndex\": " + std::to_string(rule) +
             ", \"level\": " + level(finding.kind) +
             ", \"message\": {\"text\": " +
             scan::JsonString(FindingWords(finding)) +
             "}, \"locations\": [{\"physicalLocation\": "
             "{\"artifactLocation\": {\"uri\": " +
             scan::JsonString(UriPath(place.document)) +
             ", \"uriBaseId\": \"SITE\"}";
      if (place.line > 0) {
        out += ", \"region\": {\"startLine\": " + std::to_string(place.line) +
               ", \"startColumn\": " + std::to_string(place.column) + "}";
      }
      // Closes the physical location, the location, the list of locations and the result; the
      // region, if there was one, is closed already.
      out += "}}]}";
    });
  }
  out += "]}]}\n";
  return out;
}

namespace {

// Text for a Markdown table cell: on one line, and nothing in it read as
// markup (emphasis, links, HTML, code, the cell's end).
std::string MarkdownCell(std::string_view bytes) {
  const std::string text = scan::Utf8FromBytes(bytes);
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      // A line end inside a cell would end the table row.
      out += ' ';
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\xEF\xBF\xBD";
    } else if (std::string_view("\\`*_{}[]<>()#+!|~&").find(c) !=
               std::string_view::npos) {
      // The character stays visible behind a backslash: "a|b" becomes "a\|b" and does not start a
      // new cell.
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string MarkdownSiteReport(const SiteReport& report,
                               const CiReportOptions& options) {
  // Counts findings, while the JUnit report counts places: one missing image used on five pages is
  // 1 here.
  std::size_t failing = 0;
  for (const Finding& finding : report.findings) {
    if (options.fail_on.Fails(finding.kind)) ++failing;
  }
  std::string out(kMarkdownReportOpening);
  out += "### Site check: " + std::to_string(report.documents) +
         " documents in " + std::to_string(report.folders) + " folders\n\n";
  if (!report.complete) out += "The check was cancelled; this is partial.\n\n";
  if (failing > 0) {
    out += ":x: **" + std::to_string(failing) +
           " finding(s) fail the check.**\n\n";
  } else if (report.findings.empty()) {
    out += ":white_check_mark: Nothing to report.\n";
    return out;
  } else {
    out += ":white_check_mark: Nothing fails the check; warnings below.\n\n";
  }
  out += "| Kind | Findings | Fails |\n|---|---:|---|\n";
  for (FindingKind kind : kAllFindingKinds) {
    const std::size_t count = report.Count(kind);
    if (count == 0) continue;
    out += "| ";
    out += FindingKindTitle(kind);
    out += " | " + std::to_string(count) + " | ";
    out += options.fail_on.Fails(kind) ? "yes" : "no";
    out += " |\n";
  }
  // Two passes over the same order of kinds: the failing ones first, then the warnings.
  for (const bool fails : {true, false}) {
    for (FindingKind kind : kAllFindingKinds) {
      if (options.fail_on.Fails(kind) != fails || report.Count(kind) == 0) {
        continue;
      }
      out += "\n#### ";
      out += FindingKindTitle(kind);
      out +=
          "\n\n| Subject | Document | Line:column | Reference | What to "
          "do |\n|---|---|---|---|---|\n";
      // Both counters start anew for each kind but run on across its findings, so the limit holds
      // for the whole table and not for one finding.
      std::size_t rows = 0;
      std::size_t left = 0;
      for (const Finding& finding : report.findings) {
        if (finding.kind != kind) continue;
        ForEachPlace(report, finding, [&](const PlaceView& place) {
          // The return leaves the lambda, not the walk, so the remaining places are still counted.
          // With 53 places the table gets 50 rows and left ends at 3.
          if (rows == kMarkdownPlacesPerKind) {
            ++left;
            return;
          }
          ++rows;
          out += "| " + MarkdownCell(finding.subject) + " | " +
                 MarkdownCell(place.document) + " | " +
                 (place.line > 0 ? std::to_string(place.line) + ":" +
                                       std::to_string(place.column)
                                 : "") +
                 " | " + MarkdownCell(place.reference) + " | " +
                 MarkdownCell(finding.advice) + " |\n";
        });
      }
      if (left > 0) {
        // The blank line made by the leading line end closes the table; without it this sentence
        // would be read as another row.
        out += "\nand " + std::to_string(left) + " more place(s).\n";
      }
    }
  }
  return out;
}

}  // namespace skeinly::site
