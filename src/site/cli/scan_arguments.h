#ifndef SKEINLY_SITE_CLI_SCAN_ARGUMENTS_H_
#define SKEINLY_SITE_CLI_SCAN_ARGUMENTS_H_

#include <chrono>
#include <string>
#include <vector>

#include "site/exit_policy.h"
#include "site/site_config.h"

namespace skeinly::site {

// The forms of the report; kText is for people on a terminal.
enum class ReportFormat {
  kText,
  kJson,
  kCsv,
  kHtml,
  kJunit,
  kSarif,
  kMarkdown
};

// The --format name of each form ("text", "json", ...).
const char* ReportFormatName(ReportFormat format);

// What one run of skeinly-scan is asked to do.
struct ScanArguments {
  // The documents to check, in order; "-" is standard input. Empty with
  // `site`.
  std::vector<std::string> files;
  std::string folder;  // judge the documents against it; empty: each one's
  std::string site;    // check this whole site folder
  std::string html;    // also write the HTML report there
  // Write the report there, not to standard output; empty or "-": standard
  // output.
  std::string output;
  // The reports may replace a file that is no report.
  bool force = false;
  ReportFormat format = ReportFormat::kText;
  bool remote = false;
  // How long a remote verdict of an earlier run is taken without asking
  // again; with no_cache none is read or kept.
  std::chrono::seconds cache_age{24 * 60 * 60};
  bool no_cache = false;
  bool quiet = false;        // nothing on standard output
  bool no_progress = false;  // no progress line, even on a terminal
  int jobs = 0;              // 0: as many as there are cores
  // What fails the run: --fail-on's kinds (also in `overrides`), else the
  // default until the site's configuration says otherwise.
  FailOn fail_on = FailOn::Default();
  // The site's configuration file named by --config; empty: the
  // skeinly.toml found from the checked folder up, unless no_config.
  std::string config;
  bool no_config = false;
  // The keys the command line sets, each replacing the configuration's
  // (its folder is empty: its paths are the configuration's folder's).
  SiteConfig overrides;
};

// What the command line asks for: a run, or an answer printed at once.
struct ParsedArguments {
  enum class Action {
    kRun,      // `arguments` hold the run
    kHelp,     // print `text` to standard output, exit 0
    kVersion,  // the same
    kError,    // print `text` to standard error, exit 2
  };
  Action action = Action::kError;
  ScanArguments arguments;
  // kHelp: the whole help; kVersion: "skeinly-scan VERSION\n"; kError: one
  // line "skeinly-scan: what is wrong (see skeinly-scan --help)\n" that
  // names the option or value at fault.
  std::string text;
};

// Reads skeinly-scan's arguments (without the program's name). Options take
// their value as "--opt value" or "--opt=value"; the last of a repeated
// option counts; after "--" every argument is a FILE.
ParsedArguments ParseScanArguments(const std::vector<std::string>& arguments);

// The program's version ("0.1"), as --version prints it and the reports
// name it.
std::string ScanVersion();

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_CLI_SCAN_ARGUMENTS_H_
