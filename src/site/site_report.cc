/*
 * Writes a site report as plain text, JSON, CSV or an HTML page. Each writer sends its text
 * through a ReportOut, which gathers it in a buffer and hands it to the caller's writer in pieces,
 * remembering whether one failed; the functions that return a string run the same writers and join
 * the pieces. Places are read through ForEachPlace, so held and full places come out alike. The
 * HTML writer alone reorders findings within a kind, and it links each document relative to the
 * report's own location where RelativeDocumentBase finds a way.
 */
#include "site/site_report.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/ascii.h"
#include "scan/path_rules.h"
#include "scan/scan_report.h"

namespace skeinly::site {

namespace {

// Limits the list in the text report and the bars in the HTML one; JSON lists every page.
constexpr std::size_t kChartPages = 10;

// "26,781": bytes as WEB Info shows them.
std::string Grouped(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Commas go in from the right, so the positions still to come stay valid: 1234567 gets one at 4,
  // then at 1, giving "1,234,567". The size is cast to int because a number under three digits
  // must start below zero, not wrap to a huge unsigned value.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return value < 0 ? "-" + digits : digits;
}

// "7.44": a transfer time to the hundredth, as WEB Info shows it.
std::string ShortSeconds(std::int64_t ten_thousandths) {
  // Adding 50 rounds to the nearest hundredth: 74,360 becomes 744 hundredths, written "7.44". The
  // remainder is padded to two digits, so 7.05 does not come out as 7.5.
  const std::int64_t hundredths = (ten_thousandths + 50) / 100;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld",
                static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

// Names as people count them: runs of digits compare by their value, so
// "slow/2" comes before "slow/19"; the bytes decide the rest.
bool NaturalLess(std::string_view a, std::string_view b) {
  // The two names have separate positions because runs of equal value can differ in length, as
  // "007" and "7" do.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t i_end = i;
      std::size_t j_end = j;
      while (i_end < a.size() && digit(a[i_end])) ++i_end;
      while (j_end < b.size() && digit(b[j_end])) ++j_end;
      // Leading zeros aside, a longer run is a larger number.
      std::size_t i_lead = i;
      // Stops one digit short of the run's end, so a run of zeros keeps one digit and "000"
      // compares as "0".
      std::size_t j_lead = j;
      while (i_lead + 1 < i_end && a[i_lead] == '0') ++i_lead;
      while (j_lead + 1 < j_end && b[j_lead] == '0') ++j_lead;
      const std::string_view x = a.substr(i_lead, i_end - i_lead);
      const std::string_view y = b.substr(j_lead, j_end - j_lead);
      // Comparing lengths and then digits avoids converting to an integer, so a run of any length
      // cannot overflow. In "slow/2" and "slow/19" the runs have 1 and 2 digits, so "slow/2" comes
      // first.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = i_end;
      j = j_end;
      continue;
    }
    // Compared as unsigned so that bytes of 128 and above sort after ASCII whether or not char is
    // signed.
    if (a[i] != b[j]) {
      return static_cast<unsigned char>(a[i]) <
             static_cast<unsigned char>(b[j]);
    }
    ++i;
    ++j;
  }
  // At least one name is used up here, so the one with nothing left comes first.
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  // Names that differ only in leading zeros get this far; their bytes settle it ("a01" before
  // "a1"), so two different names never compare as equal.
  return a < b;
}

// Keeps all four decimals, where ShortSeconds rounds to two: 74,360 gives "7.4360". The JSON
// report writes the result as a bare number, so it must stay free of units and grouping.
std::string Seconds(std::int64_t ten_thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%04lld",
                static_cast<long long>(ten_thousandths / 10000),
                static_cast<long long>(ten_thousandths % 10000));
  return text;
}

std::string Html(std::string_view bytes) {
  // Made valid UTF-8 first, since file names and references may hold arbitrary bytes. Both kinds
  // of quote are escaped below, so the result fits inside an attribute value as well as between
  // tags.
  const std::string text = scan::Utf8FromBytes(bytes);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // HTML does not allow most control characters, even as references, so each is shown as the
        // replacement character. Line breaks fall under this too; only a tab is kept.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += "&#xFFFD;";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// What the page uses a place's reference for, after the reference, where
// it is not a plain link or image.
std::string KindNote(const PlaceView& place) {
  if (!place.reference_kind) return {};
  const std::string_view note =
      scan::HtmlReferenceKindNote(*place.reference_kind);
  if (note.empty()) return {};
  return " <span class=\"use\">(" + std::string(note) + ")</span>";
}

// A file URL for an absolute path.
std::string FileUrl(std::string_view path) { return "file://" + UriPath(path); }

// The link to a document of the site (its path relative to the site
// folder): after `relative_base` when there is one, else a file URL. A
// relative link never starts with "/" (it would name the root of the
// machine, or a host with "//"); UriPath has already escaped every ":" that
// could make it a scheme.
std::string DocumentHref(const SiteReport& report,
                         const std::optional<std::string>& relative_base,
                         std::string_view document) {
  // No base and an empty base differ: an empty one means the report lies in the site folder
  // itself, so the document's path is already the link.
  if (!relative_base)
    return FileUrl(report.site_folder + std::string(document));
  std::string href = *relative_base + UriPath(document);
  // An empty link would lead back to the report page, while "./" names its folder.
  if (href.empty() || href.starts_with('/')) href.insert(0, "./");
  return href;
}

// "2027-01-03 19:30 UTC".
std::string UtcMinute(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // The conversion fails when the year does not fit in the tm fields; the text is then empty.
  if (::gmtime_r(&time, &parts) == nullptr) return {};
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
  return text;
}

// The header's line saying when, by which version and by what the report
// was made, and how much of the check it holds.
std::string MadeLine(const HtmlReportContext& context) {
  std::string out = "<p id=\"made\">Made";
  if (context.made_at) out += " " + Html(UtcMinute(*context.made_at));
  out += " by Skeinly";
  if (!context.tool_version.empty()) out += " " + Html(context.tool_version);
  // A command line takes precedence: the source of an export is named only when there is none.
  if (!context.command_line.empty()) {
    out += " with <code>" + Html(context.command_line) + "</code>";
  } else if (!context.exported_from.empty()) {
    out += ", exported from " + Html(context.exported_from);
  }
  out += ".</p>\n";
  if (context.shown) {
    const HtmlReportContext::Shown& shown = *context.shown;
    std::string words = ShownRowsWords(shown.shown, shown.total);
    // Turns "showing 3 of 10 rows" into the start of a sentence. It relies on ShownRowsWords
    // beginning with a lower-case "s".
    words[0] = 'S';
    out += "<p id=\"shown\">" + Html(words) + " of the check";
    if (!shown.filter.empty())
      out += " (filtered by " + Html(shown.filter) + ")";
    out += "; the counts are of the rows shown.</p>\n";
  }
  return out;
}

// Collects a report's text and hands it to a writer in pieces, so a report
// written out is never held whole. After a writer fails, nothing more is
// handed to it.
class ReportOut {
 public:
  explicit ReportOut(const ReportWriter& write) : write_(write) {
    // The extra room lets a short text that crosses the limit be added without growing the buffer.
    buffer_.reserve(kPiece + 4096);
  }

  ReportOut& operator+=(std::string_view text) {
    buffer_ += text;
    // Checked only after the whole text is in, so a piece can be larger than kPiece. The limit
    // decides when to hand over, not how much.
    if (buffer_.size() >= kPiece) Flush();
    return *this;
  }
  // Does not check the size: single characters wait for the next string or for Finish.
  ReportOut& operator+=(char c) {
    buffer_ += c;
    return *this;
  }

  // scan::JsonString, scan::TerminalSafeText and CsvField of `bytes`, made
  // and handed on a piece at a time: a long subject or reference is never
  // held twice more.
  void Json(std::string_view bytes) {
    // grown_ is passed along so that the buffer can be flushed between the pieces of a long value.
    scan::AppendJsonString(buffer_, bytes, grown_);
  }
  void Terminal(std::string_view bytes) {
    scan::AppendTerminalSafeText(buffer_, bytes, grown_);
  }
  // A CSV field as a spreadsheet reads it back as text: a cell that starts
  // with "=", "+", "-", "@", a tab or a carriage return would be taken for a
  // formula, so it gets a leading "'" (which spreadsheets show as a text
  // mark), inside quotes. Those bytes and the ones that need quotes are
  // ASCII, which the text keeps as they are.
  void Csv(std::string_view bytes) {
    // Only the first byte matters, because a spreadsheet decides from the start of a cell whether
    // it is a formula.
    const bool formula =
        !bytes.empty() &&
        std::string_view("=+-@\t\r").find(bytes[0]) != std::string_view::npos;
    if (!formula && bytes.find_first_of(",\"\r\n") == std::string::npos) {
      scan::ForEachUtf8Piece(bytes, [&](std::string_view text) {
        buffer_ += text;
        grown_();
      });
      return;
    }
    // The mark goes inside the quotes: =A1 is written as "'=A1". A field that is quoted only for a
    // comma or a line break gets no mark.
    buffer_ += formula ? "\"'" : "\"";
    scan::ForEachUtf8Piece(bytes, [&](std::string_view text) {
      for (char c : text) {
        // A quote inside a quoted field is written twice, as CSV readers expect: say "hi" becomes
        // "say ""hi""".
        if (c == '"') buffer_ += '"';
        buffer_ += c;
      }
      grown_();
    });
    buffer_ += '"';
  }

  // Hands over what is left; false when any piece could not be written.
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;

  void Flush() {
    // The buffer is emptied even after a failure, so the rest of the report does not pile up in
    // memory while the writers run on to their end.
    if (ok_ && !buffer_.empty()) ok_ = write_(buffer_);
    buffer_.clear();
  }

  // Held by reference, so the caller's writer must outlive this object.
  const ReportWriter& write_;
  std::string buffer_;
  bool ok_ = true;
  // Holds this object's address, so a ReportOut must stay where it was built: in a copy, this
  // would still check and flush the buffer of the object it was copied from.
  const std::function<void()> grown_ = [this] {
    if (buffer_.size() >= kPiece) Flush();
  };
};

// The line that stands for the places a check left out of a finding.
std::string MorePlacesWords(std::size_t count) {
  return "and " + std::to_string(count) +
         (count == 1 ? " more place" : " more places");
}

// The whole text of a report written through `write_report`.
template <typename WriteReport>
std::string Whole(const SiteReport& report, WriteReport write_report) {
  std::string text;
  // The writer's result can be ignored, because appending to the string always reports success.
  write_report(report, [&](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

}  // namespace

// Works byte by byte, so a UTF-8 character becomes one escape per byte: "é" (C3 A9) gives
// "%C3%A9". "/" is kept because the path's folders must remain folders. ":" is escaped, and
// DocumentHref depends on that.
std::string UriPath(std::string_view path) {
  std::string out;
  for (char c : path) {
    unsigned char u = static_cast<unsigned char>(c);
    if (platform::IsAsciiLetter(c) || (u >= '0' && u <= '9') || c == '/' ||
        c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string ReadableSiteReport(const SiteReport& report) {
  return Whole(report, WriteReadableSiteReport);
}

std::string JsonSiteReport(const SiteReport& report) {
  return Whole(report, WriteJsonSiteReport);
}

std::string CsvSiteReport(const SiteReport& report) {
  return Whole(report, WriteCsvSiteReport);
}

// Goes from the summary to the details: totals, a count for each kind that occurs, each finding
// with its places, then the heaviest pages. Text from the site goes through the terminal-safe
// conversion, since file names and references may hold control sequences.
bool WriteReadableSiteReport(const SiteReport& report,
                             const ReportWriter& write) {
  ReportOut out(write);
  out += "Site: " + scan::TerminalSafeText(report.site_folder) + "\n";
  // Ends here because nothing was checked; going on would print zero counts and "Nothing to
  // report".
  if (!report.readable) {
    out += "The site folder cannot be read.\n";
    return out.Finish();
  }
  out += std::to_string(report.documents) + " document(s) in " +
         std::to_string(report.folders) + " folder(s)";
  out += report.complete ? ".\n" : "; the check was cancelled.\n";
  for (FindingKind kind : kAllFindingKinds) {
    std::size_t count = report.Count(kind);
    if (count == 0) continue;
    out += "  " + std::to_string(count) + "  " + FindingKindTitle(kind) + "\n";
  }
  for (const Finding& finding : report.findings) {
    out += "\n";
    out += FindingKindTitle(finding.kind);
    out += ": ";
    out.Terminal(finding.subject);
    if (!finding.advice.empty()) {
      out += " (";
      out.Terminal(finding.advice);
      out += ")";
    }
    out += "\n";
    ForEachPlace(report, finding, [&](const PlaceView& place) {
      out += "    ";
      out.Terminal(place.document);
      if (place.line > 0) {
        out += ":" + std::to_string(place.line) + ":" +
               std::to_string(place.column) + "  ";
        out.Terminal(place.reference);
      }
      out += "\n";
    });
    if (finding.more_places > 0) {
      out += "    " + MorePlacesWords(finding.more_places) + "\n";
    }
  }
  if (!report.weights.empty()) {
    out += "\nHeaviest pages (bytes with images, seconds at 28,800 bit/s):\n";
    // Taking the first entries is enough because the weights are stored heaviest first.
    for (std::size_t i = 0; i < report.weights.size() && i < kChartPages; ++i) {
      const PageWeight& w = report.weights[i];
      out += "  " + std::to_string(w.TotalBytes()) + "  " +
             Seconds(w.transfer_time) + " s  " +
             scan::TerminalSafeText(w.document) + "\n";
    }
  }
  if (report.findings.empty()) out += "\nNothing to report.\n";
  return out.Finish();
}

// The text continues kJsonReportOpening, which has to leave an object open with at least one
// member in it, as the next part starts with a comma. The last "]}" closes the weights and that
// object.
bool WriteJsonSiteReport(const SiteReport& report, const ReportWriter& write) {
  ReportOut out(write);
  out += kJsonReportOpening;
  out += ", \"site\": " + scan::JsonString(report.site_folder);
  out += ", \"complete\": ";
  out += report.complete ? "true" : "false";
  out += ", \"documents\": " + std::to_string(report.documents);
  out += ", \"folders\": " + std::to_string(report.folders);
  out += ",\n \"counts\": {";
  bool first = true;
  // The counts are numbers of findings, not of places.
  for (FindingKind kind : kAllFindingKinds) {
    out += first ? "" : ", ";
    first = false;
    out += "\"";
    out += FindingKindName(kind);
    out += "\": " + std::to_string(report.Count(kind));
  }
  out += "},\n \"findings\": {";
  first = true;
  // Each kind gets a key, with an empty list when nothing was found, so a reader can look one up
  // without testing for it. Findings are picked by kind, so this does not depend on how they are
  // sorted.
  for (FindingKind kind : kAllFindingKinds) {
    out += first ? "\n  \"" : ",\n  \"";
    first = false;
    out += FindingKindName(kind);
    out += "\": [";
    bool first_finding = true;
    for (const Finding& finding : report.findings) {
      if (finding.kind != kind) continue;
      out += first_finding ? "\n   " : ",\n   ";
      first_finding = false;
      out += "{\"subject\": ";
      out.Json(finding.subject);
      out += ", \"advice\": ";
      out.Json(finding.advice);
      out += ", \"places\": [";
      bool first_place = true;
      ForEachPlace(report, finding, [&](const PlaceView& place) {
        out += first_place ? "" : ", ";
        first_place = false;
        out += "{\"document\": ";
        out.Json(place.document);
        out += ", \"line\": " + std::to_string(place.line);
        out += ", \"column\": " + std::to_string(place.column);
        out += ", \"reference\": ";
        out.Json(place.reference);
        // The key is left out, not written as null, when the place has no reference kind.
        if (place.reference_kind) {
          out += ", \"reference_kind\": \"";
          out += scan::HtmlReferenceKindName(*place.reference_kind);
          out += '"';
        }
        out += "}";
      });
      out += "]}";
    }
    out += "]";
  }
  out += "},\n \"weights\": [";
  for (std::size_t i = 0; i < report.weights.size(); ++i) {
    const PageWeight& w = report.weights[i];
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"document\": " + scan::JsonString(w.document);
    out += ", \"document_bytes\": " + std::to_string(w.document_bytes);
    out += ", \"images_bytes\": " + std::to_string(w.images_bytes);
    out += ", \"images\": " + std::to_string(w.images_count);
    out += ", \"linked_bytes\": " + std::to_string(w.linked_bytes);
    out += ", \"seconds\": " + Seconds(w.transfer_time) + "}";
  }
  out += "]}\n";
  return out.Finish();
}

bool WriteCsvSiteReport(const SiteReport& report, const ReportWriter& write) {
  ReportOut out(write);
  out += kCsvReportOpening;
  // Writes one row per place and repeats the finding's subject and advice in each, so every row
  // can be read alone. A place without a line still gets its row, with 0 for line and column.
  for (const Finding& finding : report.findings) {
    ForEachPlace(report, finding, [&](const PlaceView& place) {
      out += FindingKindName(finding.kind);
      out += ",";
      out.Csv(finding.subject);
      out += ",";
      out.Csv(place.document);
      out += "," + std::to_string(place.line) + "," +
             std::to_string(place.column) + ",";
      out.Csv(place.reference);
      out += ",";
      out.Csv(finding.advice);
      out += ",";
      if (place.reference_kind) {
        out += scan::HtmlReferenceKindName(*place.reference_kind);
      }
      // Rows end in CR LF, the line ending RFC 4180 gives for CSV.
      out += "\r\n";
    });
  }
  return out.Finish();
}

// Recognises a report by the exact text WriteHtmlSiteReport begins with. Changing that opening
// means that HTML reports already saved are no longer recognised.
bool IsSiteReport(std::string_view text) {
  return text.starts_with(kHtmlReportOpening);
}

// Finds what to put before a document's path to reach it from the report. There are three
// outcomes: a report in or below the site climbs up with "../", one beside the site folder goes
// down into it, and one elsewhere gets nullopt, for which DocumentHref writes file URLs.
std::optional<std::string> RelativeDocumentBase(std::string_view site_folder,
                                                std::string_view report_path) {
  if (!site_folder.starts_with('/') || !report_path.starts_with('/')) {
    return std::nullopt;
  }
  // Both paths are normalised so that "." or ".." steps do not spoil the text comparisons below,
  // which also count on `site` having no "/" at its end, except for the root.
  const std::string site = scan::NormalizePath(site_folder);
  const std::string report = scan::NormalizePath(report_path);
  const std::size_t slash = report.rfind('/');
  const std::string folder = slash == 0 ? "/" : report.substr(0, slash);
  // The "/" test keeps "/w/site2" from passing as a folder below "/w/site". Reading that character
  // is in range, because a folder that starts with `site` and differs from it must be longer.
  if (site == "/" || folder == site ||
      (folder.starts_with(site) && folder[site.size()] == '/')) {
    std::string base;
    if (folder.size() > site.size()) {
      // One step up for the first folder below the site and one more for each "/" after it: with
      // the site at "/w/site" and the report in "/w/site/out/a", `below` is "out/a" and the base
      // "../../". The root already ends in its "/", so only that one character is cut.
      const std::string_view below =
          std::string_view(folder).substr(site == "/" ? 1 : site.size() + 1);
      base = "../";
      for (char c : below) {
        if (c == '/') base += "../";
      }
    }
    return base;
  }
  const std::size_t site_slash = site.rfind('/');
  const std::string parent = site_slash == 0 ? "/" : site.substr(0, site_slash);
  // With the site at "/w/site" and the report in "/w", the base is "site/". The name is escaped
  // here because DocumentHref escapes only the document's part.
  if (folder == parent) return UriPath(site.substr(site_slash + 1)) + "/";
  return std::nullopt;
}

std::string ShownRowsWords(std::size_t shown, std::size_t total) {
  return "showing " + std::to_string(shown) + " of " + std::to_string(total) +
         (total == 1 ? " row" : " rows");
}

// Joins the arguments into one line that a POSIX shell splits back into the same arguments.
std::string ShellQuoted(const std::vector<std::string>& arguments) {
  std::string out;
  for (const std::string& argument : arguments) {
    // Works as a test for the first argument because even an empty one adds two quotes to the
    // text.
    if (!out.empty()) out += ' ';
    const bool plain =
        !argument.empty() &&
        std::all_of(argument.begin(), argument.end(), [](char c) {
          // Only characters without a special meaning inside a word are listed. Anything else,
          // such as a space, "*", "$" or "~", puts the whole argument in quotes.
          return platform::IsAsciiLetter(c) || (c >= '0' && c <= '9') ||
                 std::string_view("-_./=:,+@%").find(c) !=
                     std::string_view::npos;
        });
    if (plain) {
      out += argument;
      continue;
    }
    out += '\'';
    for (char c : argument) {
      if (c == '\'') {
        // Nothing can be escaped between single quotes, so the quoting is closed, an escaped quote
        // added and the quoting opened again: it's becomes 'it'\''s'.
        out += "'\\''";
      } else {
        out += c;
      }
    }
    out += '\'';
  }
  return out;
}

std::string HtmlSiteReport(const SiteReport& report,
                           const HtmlReportContext& context) {
  std::string text;
  (void)WriteHtmlSiteReport(report, context, [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

// Builds one page that needs no other file: style, chart and script are inline, and the content
// policy blocks loading anything else except data: images. Paths, references and advice pass
// through Html before they enter the markup, and a new column must do the same. kHtmlReportOpening
// has to stay the first thing written, since IsSiteReport looks for it there.
bool WriteHtmlSiteReport(const SiteReport& report,
                         const HtmlReportContext& context,
                         const ReportWriter& write) {
  // Without a report path nothing is known about where the page will lie, so documents get file
  // URLs.
  const std::optional<std::string> relative_base =
      context.report_path.empty()
          ? std::nullopt
          : RelativeDocumentBase(report.site_folder, context.report_path);
  ReportOut out(write);
  out += std::string(kHtmlReportOpening) +
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
         "'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
         "img-src data:\">\n<title>Site check: " +
         Html(report.site_folder) +
         "</title>\n<style>\n"
         "body{font:14px/1.4 sans-serif;margin:1.5em;color:#222}\n"
         "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.6em}\n"
         "table{border-collapse:collapse;margin:.4em 0}\n"
         "th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left;"
         "vertical-align:top}\n"
         "th{background:#eee}th[data-sort]{cursor:pointer}\n"
         "td.n{text-align:right}.missing{color:#a00;font-weight:bold}\n"
         "#filter{margin:.5em 0;padding:.2em;width:20em}\n"
         "svg text{font:12px sans-serif}\n"
         "</style></head><body>\n<h1>Site check: " +
         Html(report.site_folder) + "</h1>\n" + MadeLine(context) + "<p>" +
         std::to_string(report.documents) + " documents in " +
         std::to_string(report.folders) + " folders" +
         (report.complete ? "."
                          : "; the check was cancelled, the report is "
                            "partial.") +
         "</p>\n<p class=\"help\">The pages are read as a browser reads "
         "HTML. Links: a, area and link href; script, iframe, frame, embed, "
         "audio, video, track src, and source src outside picture; object "
         "data; a meta refresh's address; url() and @import of style "
         "attributes and elements. Images: img src, img and source srcset, "
         "video poster, input type=image src, every background. Nothing in a "
         "comment, a script, a style (but its url() and @import), a textarea, "
         "a title or an end tag counts. Style sheets (*.css) are checked "
         "too.</p>\n";
  // The counts.
  out +=
      "<h2>Summary</h2>\n<table id=\"summary\"><tr><th>Kind</th>"
      "<th>Targets</th><th>Places</th></tr>\n";
  for (FindingKind kind : kAllFindingKinds) {
    const KindCount count = CountOf(report, kind);
    out += "<tr><td>";
    // Linked only when there are targets, because the headings that carry these ids are written
    // only for kinds that occur.
    if (count.targets > 0) {
      out += "<a href=\"#";
      out += FindingKindName(kind);
      out += "\">";
    }
    out += FindingKindTitle(kind);
    out += count.targets > 0 ? "</a>" : "";
    out += "</td><td class=\"n";
    out += (count.targets > 0 && IsMissing(kind)) ? " missing" : "";
    out += "\">" + std::to_string(count.targets) + "</td><td class=\"n\">";
    // A kind whose findings are files themselves has no places.
    out += count.targets > 0 && count.places == 0
               ? std::string()
               : std::to_string(count.places);
    out += "</td></tr>\n";
  }
  out += "</table>\n";
  // The heaviest pages as bars.
  if (!report.weights.empty()) {
    const std::size_t bars = std::min(kChartPages, report.weights.size());
    // The first page sets the scale, as the weights come heaviest first. The lower bound of 1
    // prevents a division by zero when every page weighs nothing.
    const double heaviest =
        std::max<double>(1.0, double(report.weights[0].TotalBytes()));
    const int row = 22;
    out +=
        "<h2>Heaviest pages</h2>\n<svg id=\"weights\" role=\"img\" "
        "aria-label=\"Heaviest pages by bytes with images\" width=\"760\" "
        "height=\"" +
        std::to_string(bars * row + 4) + "\">\n";
    for (std::size_t i = 0; i < bars; ++i) {
      const PageWeight& w = report.weights[i];
      // The heaviest page gets 361 units and one half its weight 181; the added 1 keeps a page of
      // 0 bytes visible. The label starts 6 units after the bar, which leaves about 390 of the 760
      // for text beside the longest one.
      const int width =
          static_cast<int>(360.0 * double(w.TotalBytes()) / heaviest) + 1;
      // Rows are 22 units apart and bars 16 high: the second bar starts at y 24 and its text
      // baseline is at 37. Ten bars make a drawing 224 high, by the formula above.
      const std::string y = std::to_string(i * row + 2);
      out += "<rect x=\"0\" y=\"" + y + "\" width=\"" + std::to_string(width) +
             "\" height=\"" + std::to_string(row - 6) +
             "\" fill=\"#4a7ab7\"></rect>";
      out += "<text x=\"" + std::to_string(width + 6) + "\" y=\"" +
             std::to_string(i * row + 15) + "\">" + Html(w.document) + " — " +
             Grouped(w.TotalBytes()) + " bytes, " +
             ShortSeconds(w.transfer_time) + " s</text>\n";
    }
    out += "</svg>\n";
  }
  // The findings, a table per kind.
  out +=
      "<p><input id=\"filter\" type=\"search\" hidden "
      "placeholder=\"Filter the tables\" aria-label=\"Filter the "
      "tables\"></p>\n";
  for (FindingKind kind : kAllFindingKinds) {
    if (report.Count(kind) == 0) continue;
    out += "<h2 id=\"";
    out += FindingKindName(kind);
    out += "\">";
    out += FindingKindTitle(kind);
    out += ": " + KindCountWords(CountOf(report, kind)) + "</h2>\n";
    out += "<table class=\"findings\" data-kind=\"";
    out += FindingKindName(kind);
    out +=
        "\"><thead><tr><th data-sort=\"text\">Subject</th>"
        "<th data-sort=\"text\">Document</th>"
        "<th data-sort=\"number\">Line</th>"
        "<th data-sort=\"number\">Column</th>"
        "<th data-sort=\"text\">Reference</th>"
        "<th data-sort=\"text\">What to do</th></tr></thead><tbody>\n";
    // Pointers, so that the rows can be put in another order without copying findings or touching
    // the report.
    std::vector<const Finding*> ordered;
    for (const Finding& finding : report.findings) {
      if (finding.kind == kind) ordered.push_back(&finding);
    }
    // Puts "slow/2" before "slow/19", as the page's script does when a column is sorted, where the
    // report itself has byte order. Findings with the same subject keep their order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Finding* a, const Finding* b) {
                       return NaturalLess(a->subject, b->subject);
                     });
    for (const Finding* found : ordered) {
      const Finding& finding = *found;
      ForEachPlace(report, finding, [&](const PlaceView& place) {
        // For a place without a line both number cells stay empty. The script reads an empty cell
        // as 0, so such rows come first when those columns are sorted upwards.
        out += "<tr><td>" + Html(finding.subject) + "</td><td><a href=\"" +
               Html(DocumentHref(report, relative_base, place.document)) +
               "\">" + Html(place.document) + "</a></td><td class=\"n\">" +
               (place.line > 0 ? std::to_string(place.line) : "") +
               "</td><td class=\"n\">" +
               (place.line > 0 ? std::to_string(place.column) : "") +
               "</td><td>" + Html(place.reference) + KindNote(place) +
               "</td><td>" + Html(finding.advice) + "</td></tr>\n";
      });
      if (finding.more_places > 0) {
        // Every cell is there, so the table still sorts by any column.
        out += "<tr class=\"more\"><td>" + Html(finding.subject) + "</td><td>" +
               MorePlacesWords(finding.more_places) +
               "</td><td class=\"n\"></td><td class=\"n\"></td><td></td><td>" +
               Html(finding.advice) + "</td></tr>\n";
      }
    }
    out += "</tbody></table>\n";
  }
  if (report.findings.empty()) out += "<p>Nothing to report.</p>\n";
  // The filter box is written hidden and shown by the script, so a browser without scripts shows
  // no dead control. Filtering hides rows whose text lacks the words, ignoring case. Sorting takes
  // the cell at the heading's own position, so each row needs as many cells as the header and in
  // the same order. The rows are copied to an array first, because the table's own list changes
  // while they are moved.
  out +=
      "<script>\n"
      "(function(){\n"
      "var filter=document.getElementById('filter');filter.hidden=false;\n"
      "var tables=document.querySelectorAll('table.findings');\n"
      "filter.addEventListener('input',function(){\n"
      " var q=filter.value.toLowerCase();\n"
      " tables.forEach(function(t){t.querySelectorAll('tbody tr')"
      ".forEach(function(r){\n"
      "  r.hidden=q!==''&&r.textContent.toLowerCase().indexOf(q)<0;});});\n"
      "});\n"
      "tables.forEach(function(t){\n"
      " t.querySelectorAll('th').forEach(function(th,col){\n"
      "  th.tabIndex=0;th.setAttribute('aria-sort','none');\n"
      "  var sort=function(){\n"
      "   var up=th.getAttribute('aria-sort')!=='ascending';\n"
      "   t.querySelectorAll('th').forEach(function(o){"
      "o.setAttribute('aria-sort','none');});\n"
      "   th.setAttribute('aria-sort',up?'ascending':'descending');\n"
      "   var body=t.tBodies[0];var "
      "rows=Array.prototype.slice.call(body.rows);\n"
      "   var num=th.dataset.sort==='number';\n"
      "   rows.sort(function(a,b){var x=a.cells[col].textContent,"
      "y=b.cells[col].textContent;\n"
      "    var "
      "c=num?(Number(x)-Number(y)):x.localeCompare(y,undefined,{numeric:true});"
      "return up?c:-c;});\n"
      "   rows.forEach(function(r){body.appendChild(r);});};\n"
      "  th.addEventListener('click',sort);\n"
      "  th.addEventListener('keydown',function(e){"
      "if(e.key==='Enter'||e.key===' '){e.preventDefault();sort();}});\n"
      " });\n"
      "});\n"
      "})();\n"
      "</script>\n</body></html>\n";
  return out.Finish();
}

}  // namespace skeinly::site
