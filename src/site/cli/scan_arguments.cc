/*
 * Turns the command line into a ParsedArguments: the settings to run with, or the text to print
 * for help, the version or an error. Declare binds the options to the members of a Typed, CLI11
 * fills them, Conflict checks what belongs together, and ReadOverrides turns the configuration's
 * keys into overrides. Numbers, ages and lists of kinds or statuses are bound as text and parsed
 * here, so that errors are in this program's words. The checking functions return an empty string
 * for success, and the first problem found ends the parse.
 */
#include "site/cli/scan_arguments.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "platform/ascii.h"
#include "site/site_findings.h"

#ifndef SKEINLY_VERSION
#error "SKEINLY_VERSION must name the program's version"
#endif

namespace skeinly::site {

namespace {

constexpr char kProgram[] = "skeinly-scan";

constexpr char kUsage[] =
    "usage: skeinly-scan [OPTIONS] FILE...\n"
    "       skeinly-scan --site DIR [OPTIONS]\n"
    "\n"
    "Lists every distinct link and image of each HTML document FILE with its\n"
    "status (Found, NotFound, NoURL), judged against its folder as the main\n"
    "window judges a clicked document. With --site, checks every document\n"
    "under DIR and its subfolders and reports what is broken, every\n"
    "place it occurs, and the pages' weights.\n";

// The options that take a value.
constexpr std::string_view kValueOptions[] = {
    "--fail-on",    "--folder",   "--site",        "--html",
    "--jobs",       "--output",   "--format",      "--cache-age",
    "--config",     "--exclude",  "--exclude-url", "--documents",
    "--entry-page", "--site-url", "--accept",      "--timeout",
    "--retries",    "--per-host", "--in-all",      "--user-agent",
    "--header"};

// The forms ChooseFormat looks through for --format: one that is absent here is refused as
// unknown, even if ReportFormatName has a name for it.
constexpr ReportFormat kFormats[] = {
    ReportFormat::kText,    ReportFormat::kJson,  ReportFormat::kCsv,
    ReportFormat::kHtml,    ReportFormat::kJunit, ReportFormat::kSarif,
    ReportFormat::kMarkdown};

// The usage and what the program does come first, as a reader of --help
// looks for them there.
class HelpFormatter : public CLI::Formatter {
 public:
  // Empty because kUsage already holds the description; otherwise the help could show one twice.
  std::string make_description(const CLI::App*) const override { return ""; }
  std::string make_usage(const CLI::App*, std::string) const override {
    return kUsage;
  }
};

// The kinds FailOn::Default fails on (or those it does not), as lines of
// at most 76 columns, each indented by four blanks.
std::string KindList(bool failing) {
  const FailOn defaults = FailOn::Default();
  std::string lines;
  // Three blanks, since each name brings a blank of its own and so makes the fourth.
  std::string line = "   ";
  for (FindingKind kind : kAllFindingKinds) {
    if (defaults.Fails(kind) != failing) continue;
    const std::string name = std::string(" ") + FindingKindName(kind) + ",";
    // The name counts with its blank and comma. At 60 columns, a name of 16 still fits and makes
    // 76; one of 17 moves to the next line.
    if (line.size() + name.size() > 76) {
      lines += line + "\n";
      line = "   ";
    }
    line += name;
  }
  // Names are added with a comma behind them, so a wrapped line keeps its last comma and only the
  // end of the list loses one.
  line.pop_back();  // the last comma
  return lines + line + "\n";
}

// The lists of kinds are made from FailOn::Default and follow it by themselves. The rest is fixed
// text and has to be kept in step by hand with the options, forms and defaults it names.
std::string Footer() {
  return "FORM of the report: text (the default) and json for FILE and "
         "--site;\n"
         "csv, html, junit (JUnit XML), sarif (SARIF 2.1.0) and markdown (a\n"
         "pull-request comment) need --site.\n"
         "\n"
         "With --remote, verdicts the servers gave (not timeouts or failed\n"
         "connections) are kept in $XDG_CACHE_HOME/skeinly/remote-verdicts\n"
         "and taken for --cache-age AGE (such as 30m, 12h, 7d).\n"
         "\n"
         "Documents are the names *.html, *.htm, *.xhtml and *.shtml (letter\n"
         "case aside) unless --documents or the site's skeinly.toml names\n"
         "others. skeinly.toml is read from DIR or the nearest folder above\n"
         "it; the options given here replace its keys.\n"
         "\n"
         "FILE - reads a document from standard input, judged against "
         "--folder\n"
         "(default: the current folder).\n"
         "\n"
         "Finding kinds for --fail-on KINDS (comma-separated, or default, "
         "all,\n"
         "none; default,orphan adds one):\n"
         "  fail by default:\n" +
         KindList(true) + "  warnings, failing only when named:\n" +
         KindList(false) +
         "A document checked without --site tells missing-file,\n"
         "folder-without-index and the remote kinds.\n"
         "\n"
         "Exit status: 0 when nothing of a failing kind was found, 1 when\n"
         "something was, 2 on a usage error or when a document, folder or\n"
         "report could not be read or written.";
}

// "--jobs needs --site DIR" becomes "skeinly-scan: --jobs needs --site DIR (see skeinly-scan
// --help)" and a line end, so problems are passed in without a full stop.
std::string Hinted(std::string_view problem) {
  return std::string(kProgram) + ": " + std::string(problem) + " (see " +
         kProgram + " --help)\n";
}

ParsedArguments Error(std::string_view problem) {
  ParsedArguments parsed;
  parsed.action = ParsedArguments::Action::kError;
  parsed.text = Hinted(problem);
  return parsed;
}

// CLI11's words for a value that is missing or not wanted, in ours; its
// other messages name the option already.
std::string ProblemOf(const CLI::ParseError& error) {
  const std::string what = error.what();
  constexpr std::string_view kOverride =
      " was given a disallowed flag override";
  // The words before the phrase are the flag's name without dashes: "json was given a disallowed
  // flag override" becomes "option --json takes no value".
  if (const std::size_t at = what.find(kOverride); at != std::string::npos) {
    return "option --" + what.substr(0, at) + " takes no value";
  }
  // Handles messages of the shape "--jobs: ... missing": what stands before the first ": " is the
  // option, giving "option --jobs needs a value". Both tests must hold, as other messages contain
  // a colon too.
  if (const std::size_t colon = what.find(": ");
      colon != std::string::npos && what.ends_with(" missing")) {
    return "option " + what.substr(0, colon) + " needs a value";
  }
  return what;
}

// A whole number from `low` to `high`, or nullopt.
std::optional<int> ParseBounded(std::string_view text, int low, int high) {
  // Four digits at most keep the value at 9999 or below, so the int cannot overflow. Leading zeros
  // count as digits: "0020" is 20, "00020" is refused. A sign or a blank fails the digit test
  // below.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// An age: a whole number and its unit, s, m, h or d (at most ten years), or
// nullopt.
std::optional<std::chrono::seconds> ParseAge(std::string_view text) {
  // One digit and a unit at least, eight digits and a unit at most. Even 99999999 days are about
  // 8.6 * 10^12 seconds, so the product below stays far inside 64 bits.
  if (text.size() < 2 || text.size() > 9) return std::nullopt;
  const char unit = text.back();
  text.remove_suffix(1);
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // An unknown unit gets the scale 0, which the next test refuses. "12h" gives 12 * 3600 = 43200
  // seconds.
  const std::int64_t scale = unit == 's'   ? 1
                             : unit == 'm' ? 60
                             : unit == 'h' ? 3600
                             : unit == 'd' ? 86400
                                           : 0;
  // The limit is 315360000 seconds: "3650d" is accepted and "3651d" is not.
  if (scale == 0 || value * scale > 3650LL * 86400) return std::nullopt;
  return std::chrono::seconds(value * scale);
}

// The values as typed, before the checks that need several of them.
struct Typed {
  // Options that need no parsing are bound straight to its members; the checks add the parsed
  // ones, and the whole is moved into the result at the end.
  ScanArguments arguments;
  bool json = false;
  bool csv = false;
  std::string format;
  // This and the other _given members are set from CLI11's counts after the parse. They tell an
  // option that was left out from one given with an empty text.
  bool format_given = false;
  std::string cache_age;
  bool cache_age_given = false;
  std::string jobs;
  std::string fail_on;
  bool jobs_given = false;
  bool fail_on_given = false;
  // The configuration's keys, as typed.
  std::vector<std::string> exclude;
  // These lists and texts stay unchecked until ReadOverrides copies those that were given into the
  // overrides.
  std::vector<std::string> exclude_urls;
  std::vector<std::string> documents;
  std::vector<std::string> entry_pages;
  std::vector<std::string> site_urls;
  std::vector<std::string> headers;
  std::string accept;
  std::string timeout;
  std::string retries;
  std::string per_host;
  std::string in_all;
  std::string user_agent;
};

// CLI11 keeps references to the members of typed and writes to them while parsing, so typed must
// stay alive and in place until the parse is over. The strings and lambdas local to this function
// are needed only while the options are being added.
void Declare(CLI::App& app, Typed& typed) {
  ScanArguments& a = typed.arguments;
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(22);
  app.formatter(formatter);
  app.footer(Footer());
  // Unknown options then do not make CLI11 throw; ParseScanArguments finds them in app.remaining()
  // and words the error itself.
  app.allow_extras();
  // Holds for options added after this line, so it must come before them. "--jobs 2 --jobs 4"
  // gives 4; the options that collect values set TakeAll for themselves.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", std::string(kProgram) + " " SKEINLY_VERSION,
                       "Print the version and exit");
  app.add_option("FILE", a.files,
                 "The documents to check (- for standard input)")
      ->type_name("")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

  // Without disable_flag_override, "--json=false" would be taken as a value for the flag. With it
  // CLI11 reports an error, which ProblemOf rewords.
  auto flag = [&app](const char* names, bool& value, const char* words) {
    return app.add_flag(names, value, words)->disable_flag_override();
  };
  app.add_option("--format", typed.format,
                 "text, json, csv, html, junit, sarif, markdown (see below)")
      ->type_name("FORM");
  app.add_option("-o,--output", a.output,
                 "Write the report to FILE, not to standard output")
      ->type_name("FILE");
  flag("--force", a.force,
       "Let -o and --html replace a file that is no earlier report");
  flag("--json", typed.json, "The same as --format json");
  flag("--remote", a.remote,
       "Also ask each distinct http and https address once");
  app.add_option("--cache-age", typed.cache_age,
                 "Take remote verdicts up to AGE old from the cache (1d)")
      ->type_name("AGE");
  flag("--no-cache", a.no_cache,
       "Neither take remote verdicts from the cache nor keep them");
  app.add_option("--fail-on", typed.fail_on,
                 "Which finding kinds make the exit status 1 (see below)")
      ->type_name("KINDS");
  flag("-q,--quiet", a.quiet, "Print nothing; the exit status tells");
  flag("--no-progress", a.no_progress,
       "No progress line on standard error, even on a terminal");

  const std::string one = "One document at a time";
  app.add_option("--folder", a.folder,
                 "Judge the documents in DIR, not each in its own folder")
      ->type_name("DIR")
      ->group(one);

  const std::string whole = "The whole site";
  app.add_option("--site", a.site, "Check every document under DIR")
      ->type_name("DIR")
      ->group(whole);
  flag("--csv", typed.csv, "The same as --format csv: a row per place")
      ->group(whole);
  app.add_option("--html", a.html, "Also write the HTML report to FILE")
      ->type_name("FILE")
      ->group(whole);
  app.add_option("-j,--jobs", typed.jobs,
                 "Read N documents at once (default: the cores available)")
      ->type_name("N")
      ->group(whole);
  // An option bound to a vector would go on taking the arguments after its first value. With
  // allow_extra_args(false) each occurrence takes one, so in "--exclude a b" the b is left to be a
  // FILE. TakeAll then keeps the values of repeated occurrences, against the default set above.
  auto many = [&app, &whole](const char* name, std::vector<std::string>& into,
                             const char* type, const char* words) {
    app.add_option(name, into, words)
        ->type_name(type)
        ->group(whole)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
  };
  many("--exclude", typed.exclude, "GLOB",
       "Leave out the files and folders GLOB names (repeatable)");
  many("--exclude-url", typed.exclude_urls, "REGEX",
       "Check no reference REGEX is found in (repeatable)");
  many("--documents", typed.documents, "PATTERN",
       "The names that are documents (repeatable; see below)");
  many("--entry-page", typed.entry_pages, "PATTERN",
       "A page that is never an orphan (repeatable)");
  many("--site-url", typed.site_urls, "URL",
       "Check links below URL as the site's own files (repeatable)");

  const std::string config = "The site's configuration (skeinly.toml)";
  app.add_option("--config", a.config,
                 "Read FILE, not the skeinly.toml of the site or above it")
      ->type_name("FILE")
      ->group(config);
  flag("--no-config", a.no_config, "Read no configuration file")->group(config);

  const std::string remote = "Remote checks (with --remote)";
  // Binds plain text even for numbers; ReadOverrides checks the ranges and names the option in its
  // error.
  auto value = [&app, &remote](const char* name, std::string& into,
                               const char* type, const char* words) {
    app.add_option(name, into, words)->type_name(type)->group(remote);
  };
  value("--accept", typed.accept, "CODES",
        "Take these statuses as reachable too (such as 403,500-599)");
  value("--timeout", typed.timeout, "SECONDS",
        "Give each request up to SECONDS (default 20)");
  value("--retries", typed.retries, "N",
        "Ask again up to N times after a 429, a 5xx or a time-out");
  value("--per-host", typed.per_host, "N",
        "Ask one host at most N addresses at once (default 4)");
  value("--in-all", typed.in_all, "N",
        "Ask at most N addresses at once in all (default 32)");
  value("--user-agent", typed.user_agent, "TEXT",
        "Name the requests' User-Agent TEXT");
  app.add_option("--header", typed.headers,
                 "Send the header \"NAME: VALUE\" to every host (repeatable)")
      ->type_name("HEADER")
      ->group(remote)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
}

// The configuration's keys the command line gives, checked as the file's
// are; an error names the option.
std::string ReadOverrides(Typed& typed, const CLI::App& app) {
  // The overrides are optional values, and a key is set only when its option was given. An unset
  // key therefore means that the command line says nothing about it.
  SiteConfig& over = typed.arguments.overrides;
  auto given = [&app](const char* name) {
    return app.get_option(name)->count() > 0;
  };
  // Checks the values of one repeatable option with the function given and returns the first
  // problem behind the option's name. The list is stored after the last value has passed, so a
  // refused option leaves the key unset.
  auto strings = [&](const char* name, const std::vector<std::string>& values,
                     std::string (*problem)(std::string_view),
                     std::optional<std::vector<std::string>>& into) {
    if (!given(name)) return std::string();
    for (const std::string& value : values) {
      if (std::string wrong = problem(value); !wrong.empty()) {
        return std::string(name) + ": " + wrong;
      }
    }
    into = values;
    return std::string();
  };
  // The braced list runs the five calls before the loop looks at a result. With several wrong
  // options, the one reported is the first in this order, not the first typed.
  for (std::string problem :
       {strings("--exclude", typed.exclude, GlobProblem, over.exclude),
        strings("--exclude-url", typed.exclude_urls, UrlPatternProblem,
                over.exclude_urls),
        strings("--documents", typed.documents, DocumentPatternProblem,
                over.documents),
        strings("--entry-page", typed.entry_pages, GlobProblem,
                over.entry_pages),
        strings("--site-url", typed.site_urls, SiteUrlProblem,
                over.site_urls)}) {
    if (!problem.empty()) return problem;
  }
  if (given("--accept")) {
    std::vector<platform::StatusRange> ranges;
    std::string_view rest = typed.accept;
    // Cuts at the commas: "403,500-599" yields "403" and then "500-599". Without a further comma
    // substr takes the whole rest, and the loop ends after that piece.
    while (true) {
      const std::size_t comma = rest.find(',');
      std::optional<platform::StatusRange> range =
          ParseStatusRange(rest.substr(0, comma));
      if (!range) {
        return "--accept wants statuses from 100 to 599 and ranges such as "
               "403,500-599, not \"" +
               typed.accept + "\"";
      }
      ranges.push_back(*range);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    over.remote.accept = std::move(ranges);
  }
  // One row of the table below: an option, its typed text, its limits and where the number goes.
  // The references point to members of typed and to the local timeout, so a row is not to be kept
  // beyond this call.
  struct Number {
    const char* name;
    const std::string& text;
    int low;
    int high;
    std::optional<int>& into;
  };
  // Read as a plain number like its neighbours in the table, then turned into seconds after the
  // loop, because the override holds a duration.
  std::optional<int> timeout;
  for (const Number& n :
       {Number{"--timeout", typed.timeout, 1, kLongestTimeoutSeconds, timeout},
        Number{"--retries", typed.retries, 0, kMostRetries,
               over.remote.retries},
        Number{"--per-host", typed.per_host, 1, kMostPerHost,
               over.remote.per_host},
        Number{"--in-all", typed.in_all, 1, kMostInAll, over.remote.in_all}}) {
    if (!given(n.name)) continue;
    // Writing through n works although n is const, since into is a reference. A refused text
    // leaves nullopt there, which the next test turns into the error.
    n.into = ParseBounded(n.text, n.low, n.high);
    if (!n.into) {
      return std::string(n.name) + " wants a whole number from " +
             std::to_string(n.low) + " to " + std::to_string(n.high) +
             ", not \"" + n.text + "\"";
    }
  }
  if (timeout) over.remote.timeout = std::chrono::seconds(*timeout);
  if (given("--user-agent")) {
    // A header is one line in HTTP: a line end in the text would start another one.
    if (typed.user_agent.find_first_of("\r\n") != std::string::npos) {
      return "--user-agent wants a text of one line";
    }
    over.remote.user_agent = typed.user_agent;
  }
  if (given("--header")) {
    std::vector<platform::HostHeader> headers;
    for (const std::string& header : typed.headers) {
      // Splits at the first colon, so the value may hold more of them: "X-Id: a:b" gives the name
      // "X-Id" and the value "a:b". Without a colon the name is the whole text, but then the error
      // below is returned before the name is used.
      const std::size_t colon = header.find(':');
      const std::string name = header.substr(0, colon);
      const std::string value =
          colon == std::string::npos
              ? std::string()
              : std::string(platform::TrimAsciiSpace(
                    std::string_view(header).substr(colon + 1)));
      std::string wrong = colon == std::string::npos
                              ? "wants NAME: VALUE"
                              : HeaderProblem(name, value);
      if (!wrong.empty()) return "--header \"" + header + "\": " + wrong;
      // The "*" stands where a host would be named: a header from the command line goes to every
      // host.
      headers.push_back({"*", name, value});
    }
    over.remote.headers = std::move(headers);
  }
  // Comes after the checks of the values, so a malformed pattern is reported before the missing
  // --site.
  if (typed.arguments.site.empty()) {
    for (const char* name : {"--exclude", "--exclude-url", "--documents",
                             "--entry-page", "--site-url"}) {
      if (given(name)) return std::string(name) + " needs --site DIR";
    }
  }
  return "";
}

// The report's form from --format, --json and --csv; an error when they
// disagree or the name is unknown.
std::string ChooseFormat(Typed& typed) {
  // Pairs the option as typed with the form it asks for, so that an error can quote it. Naming one
  // form twice is fine, as in "--json --format json"; "--json --csv" is refused.
  std::vector<std::pair<std::string, ReportFormat>> chosen;
  if (typed.json) chosen.push_back({"--json", ReportFormat::kJson});
  if (typed.csv) chosen.push_back({"--csv", ReportFormat::kCsv});
  if (typed.format_given) {
    const auto* known = std::find_if(
        std::begin(kFormats), std::end(kFormats),
        [&](ReportFormat f) { return typed.format == ReportFormatName(f); });
    if (known == std::end(kFormats)) {
      return "--format wants text, json, csv, html, junit, sarif or "
             "markdown, not \"" +
             typed.format + "\"";
    }
    chosen.push_back({"--format " + typed.format, *known});
  }
  for (const auto& [name, format] : chosen) {
    if (format != chosen.front().second) {
      return chosen.front().first + " and " + name + " cannot be combined";
    }
  }
  // With none of the three options given, the form ScanArguments starts with stays in place.
  if (!chosen.empty()) typed.arguments.format = chosen.front().second;
  return "";
}

// The checks that need several values: what belongs together, and the
// values CLI11 takes as text.
std::string Conflict(Typed& typed) {
  // Must run first, because the checks below read the chosen form from a.format.
  if (std::string problem = ChooseFormat(typed); !problem.empty()) {
    return problem;
  }
  ScanArguments& a = typed.arguments;
  if (!a.site.empty()) {
    if (!a.files.empty())
      return "--site checks a whole site: give no FILE with it";
    if (!a.folder.empty())
      return "--folder is for a FILE; --site names the site's folder";
  } else {
    if (a.format != ReportFormat::kText && a.format != ReportFormat::kJson) {
      // A form that needs a site came from --csv or from --format, since --json is allowed here.
      // When both were given, --csv is the one named.
      return (typed.csv ? std::string("--csv") : "--format " + typed.format) +
             " needs --site DIR";
    }
    if (!a.html.empty()) return "--html needs --site DIR";
    if (typed.jobs_given) return "--jobs needs --site DIR";
    if (a.files.empty()) return "name a FILE to check, or --site DIR";
  }
  if (a.force && a.html.empty() && a.output.empty()) {
    return "--force needs --output FILE or --html FILE";
  }
  // The test for an empty name matters: with neither option given, the two are equal empty
  // strings.
  if (!a.html.empty() && a.html == a.output) {
    return "--output and --html name the same file";
  }
  // The first reading uses standard input up, so a second "-" would find nothing left.
  if (std::count(a.files.begin(), a.files.end(), "-") > 1) {
    return "standard input (-) can be read only once";
  }
  if (std::find(a.files.begin(), a.files.end(), "") != a.files.end()) {
    return "a FILE cannot be an empty name";
  }
  // Reached only with --site, as the branch above has refused --jobs without it.
  if (typed.jobs_given) {
    std::optional<int> jobs = ParseBounded(typed.jobs, 1, 9999);
    if (!jobs) {
      return "--jobs wants a whole number from 1 to 9999, not \"" + typed.jobs +
             "\"";
    }
    a.jobs = *jobs;
  }
  if (typed.cache_age_given) {
    if (a.no_cache) return "--cache-age and --no-cache cannot be combined";
    std::optional<std::chrono::seconds> age = ParseAge(typed.cache_age);
    if (!age) {
      return "--cache-age wants a number and s, m, h or d (such as 12h), "
             "not \"" +
             typed.cache_age + "\"";
    }
    a.cache_age = *age;
  }
  if (typed.fail_on_given) {
    FailOnParse fail_on = ParseFailOn(typed.fail_on);
    if (!fail_on.fail_on) return "--fail-on: " + fail_on.error;
    a.fail_on = *fail_on.fail_on;
    // Stored a second time among the overrides, so that they show the option was given; a.fail_on
    // alone cannot tell a chosen value from its default.
    a.overrides.fail_on = a.fail_on;
  }
  if (a.no_config && !a.config.empty()) {
    return "--config and --no-config cannot be combined";
  }
  return "";
}

}  // namespace

// These names are also what --format accepts, as ChooseFormat compares the typed text with them.
// Changing one changes the command line too.
const char* ReportFormatName(ReportFormat format) {
  switch (format) {
    case ReportFormat::kText:
      return "text";
    case ReportFormat::kJson:
      return "json";
    case ReportFormat::kCsv:
      return "csv";
    case ReportFormat::kHtml:
      return "html";
    case ReportFormat::kJunit:
      return "junit";
    case ReportFormat::kSarif:
      return "sarif";
    case ReportFormat::kMarkdown:
      return "markdown";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new form lacks its case.
  return "text";
}

std::string ScanVersion() { return SKEINLY_VERSION; }

// Goes from spelling to meaning: values left empty after "=", the parse by CLI11, unknown options,
// empty values, then the checks of Conflict and ReadOverrides. Later steps rely on the earlier
// ones, and the error returned is the first one met.
ParsedArguments ParseScanArguments(const std::vector<std::string>& arguments) {
  // CLI11 would take the next argument as the value of "--site=".
  for (const std::string& argument : arguments) {
    // What follows "--" is a FILE, even if it looks like an option.
    if (argument == "--") break;
    // For an empty argument size() - 1 wraps to the largest value and substr gives an empty
    // string; the ends_with test then lets the argument pass.
    const std::string name = argument.substr(0, argument.size() - 1);
    if (argument.ends_with("=") &&
        std::find(std::begin(kValueOptions), std::end(kValueOptions), name) !=
            std::end(kValueOptions)) {
      return Error("option " + name + " needs a value");
    }
  }
  CLI::App app;
  app.name(kProgram);
  Typed typed;
  Declare(app, typed);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // CLI11 reports help and version by exceptions too, and both derive from ParseError, so their
  // handlers must stand before that one.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CLI11 ends each group of options with two blank lines; one is enough.
    std::string help = app.help();
    // Each round removes one line end from a run of three or more and searches again, until no run
    // is longer than two. Four in a row take two rounds.
    for (std::size_t at; (at = help.find("\n\n\n")) != std::string::npos;) {
      help.erase(at, 1);
    }
    return {ParsedArguments::Action::kHelp, {}, help};
  } catch (const CLI::CallForVersion& version) {
    return {ParsedArguments::Action::kVersion,
            {},
            std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return Error(ProblemOf(error));
  }
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;  // the end of the options, kept by CLI11
    // Only the name is quoted: "--colour=red" is reported as '--colour'.
    return Error("unknown option '" + extra.substr(0, extra.find('=')) + "'");
  }
  // Catches an empty value given as an argument of its own, as in --site "", which the loop at the
  // top does not see. Left alone, an empty a.site or a.html would look to Conflict as if the
  // option had not been given.
  for (const std::string_view name :
       {"--site", "--folder", "--html", "--output", "--format", "--cache-age",
        "--config", "--accept", "--timeout", "--retries", "--per-host",
        "--in-all"}) {
    const CLI::Option* option = app.get_option(std::string(name));
    // Looks at the last value, the one the TakeLast policy keeps.
    if (option->count() > 0 && option->results().back().empty()) {
      return Error("option " + std::string(name) + " needs a value");
    }
  }
  // Must be set before Conflict, which decides by these flags whether to parse the texts at all.
  typed.jobs_given = app.get_option("--jobs")->count() > 0;
  typed.fail_on_given = app.get_option("--fail-on")->count() > 0;
  typed.format_given = app.get_option("--format")->count() > 0;
  typed.cache_age_given = app.get_option("--cache-age")->count() > 0;
  if (std::string problem = Conflict(typed); !problem.empty()) {
    return Error(problem);
  }
  // Runs after Conflict, so options that do not go together are reported before a bad value of a
  // configuration key. It leaves alone the fail_on key that Conflict may have set in the same
  // overrides.
  if (std::string problem = ReadOverrides(typed, app); !problem.empty()) {
    return Error(problem);
  }
  return {ParsedArguments::Action::kRun, std::move(typed.arguments), {}};
}

}  // namespace skeinly::site
