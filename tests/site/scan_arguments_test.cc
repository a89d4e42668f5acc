/*
 * Tests how the command line of skeinly-scan is read into a ParsedArguments: an action, with the
 * arguments of a run or the text to print. A case is written as one line, which Split cuts into
 * words for ParseScanArguments. An accepted line is compared through Summary, which turns the
 * arguments back into one line, and a refused one by its exact message. Summary leaves out what
 * has its default value, so an expected summary also states that none of the other settings it
 * looks at were touched.
 */
#include "site/cli/scan_arguments.h"

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::site {
namespace {

using Action = ParsedArguments::Action;

// Cuts at white space only and knows no quoting, so a case cannot hold an argument with a blank
// inside. Reading words from a stream never gives an empty one, hence the word '' stands for an
// empty argument.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
  return words;
}

// What a run's arguments hold, as one line that a case can state.
std::string Summary(const ScanArguments& a) {
  // The order of the parts is fixed here and is not that of the command line: "--json --remote
  // a.htm" gives "file=a.htm json remote". Each part ends in a blank, and the last blank is cut
  // off at the end.
  std::string out;
  for (const std::string& file : a.files) out += "file=" + file + " ";
  if (!a.folder.empty()) out += "folder=" + a.folder + " ";
  if (!a.site.empty()) out += "site=" + a.site + " ";
  if (!a.html.empty()) out += "html=" + a.html + " ";
  if (!a.output.empty()) out += "output=" + a.output + " ";
  if (a.format != ReportFormat::kText) {
    out += std::string(ReportFormatName(a.format)) + " ";
  }
  if (a.jobs != 0) out += "jobs=" + std::to_string(a.jobs) + " ";
  // An age equal to the default of 24 hours is not shown. Others are shown in seconds, so 12h
  // reads 43200s and 7d reads 604800s.
  if (a.cache_age != std::chrono::hours(24)) {
    out += "cache-age=" + std::to_string(a.cache_age.count()) + "s ";
  }
  // The first entry spells out std::pair because the element type of the list is deduced from it;
  // the braces after it then convert to that type.
  for (const auto& [flag, name] : {std::pair{a.remote, "remote"},
                                   {a.force, "force"},
                                   {a.no_cache, "no-cache"},
                                   {a.quiet, "quiet"},
                                   {a.no_progress, "no-progress"}}) {
    if (flag) out += std::string(name) + " ";
  }
  // Says only that the kinds differ from the default, not which they are. "--fail-on=default"
  // therefore leaves no trace in the summary.
  if (!(a.fail_on == FailOn::Default())) out += "fail-on-changed ";
  if (!a.config.empty()) out += "config=" + a.config + " ";
  if (a.no_config) out += "no-config ";
  // The fields read from here on are optional, so a value given as zero is told from one not
  // given: "--retries 0" shows as "retries=0", while leaving the option out shows nothing.
  const SiteConfig& o = a.overrides;
  auto list = [&out](const char* name,
                     const std::optional<std::vector<std::string>>& values) {
    if (!values) return;
    out += std::string(name) + "=";
    for (const std::string& v : *values) out += v + ",";
    // Turns the comma after the last value into the blank that ends a part:
    // "exclude=drafts/,*.bak," becomes "exclude=drafts/,*.bak ".
    out.back() = ' ';
  };
  list("exclude", o.exclude);
  list("exclude-url", o.exclude_urls);
  list("documents", o.documents);
  list("entry-page", o.entry_pages);
  list("site-url", o.site_urls);
  if (o.remote.accept) {
    out += "accept=";
    // A single status is held as a range whose ends are equal, so 403 reads "403-403".
    for (const platform::StatusRange& r : *o.remote.accept) {
      out += std::to_string(r.first) + "-" + std::to_string(r.last) + ",";
    }
    out.back() = ' ';
  }
  if (o.remote.timeout) {
    // The option is given in seconds but held in milliseconds: "--timeout 5" reads
    // "timeout=5000ms".
    out += "timeout=" + std::to_string(o.remote.timeout->count()) + "ms ";
  }
  if (o.remote.retries)
    out += "retries=" + std::to_string(*o.remote.retries) + " ";
  if (o.remote.per_host) {
    out += "per-host=" + std::to_string(*o.remote.per_host) + " ";
  }
  if (o.remote.in_all)
    out += "in-all=" + std::to_string(*o.remote.in_all) + " ";
  if (o.remote.user_agent) out += "user-agent=" + *o.remote.user_agent + " ";
  if (o.remote.headers) {
    for (const platform::HostHeader& h : *o.remote.headers) {
      // A header given without a host has the pattern "*", so "X-Token:abc" reads "*:X-Token=abc".
      out += "header=" + h.host_pattern + ":" + h.name + "=" + h.value + " ";
    }
  }
  // pop_back on an empty string is undefined, and arguments that are all at their defaults give an
  // empty one.
  if (!out.empty()) out.pop_back();
  return out;
}

// A value may follow an equals sign or be the next word, and -j also takes it attached, as in -j4.
// Where an option with a single value is repeated, the last one counts, so "--folder d --folder e"
// gives e; --exclude instead collects its values. After "--" everything is a FILE, even "--json",
// and a lone "-" is a FILE as well.
TEST(ScanArgumentsTest, FormsOfARun) {
  const struct {
    const char* line;
    const char* summary;
  } cases[] = {
      {"a.htm", "file=a.htm"},
      {"a.htm b.htm -", "file=a.htm file=b.htm file=-"},
      {"--json --remote a.htm", "file=a.htm json remote"},
      {"--folder d a.htm", "file=a.htm folder=d"},
      {"--folder=d a.htm", "file=a.htm folder=d"},
      {"--folder d --folder e a.htm", "file=a.htm folder=e"},  // the last
      {"-- --json -x", "file=--json file=-x"},
      {"--site s", "site=s"},
      {"--site=s --jobs=2", "site=s jobs=2"},
      {"--site s -j 3", "site=s jobs=3"},
      {"--site s -j4", "site=s jobs=4"},
      {"--site s --csv --html r.html --force", "site=s html=r.html csv force"},
      {"--site s --json -q --no-progress", "site=s json quiet no-progress"},
      {"--site s --fail-on orphan", "site=s fail-on-changed"},
      {"--fail-on=default a.htm", "file=a.htm"},
      {"a.htm --json", "file=a.htm json"},  // options after a FILE too
      {"--format json a.htm", "file=a.htm json"},
      {"--remote --cache-age 12h a.htm", "file=a.htm cache-age=43200s remote"},
      {"--cache-age=30m --cache-age 7d a.htm", "file=a.htm cache-age=604800s"},
      {"--cache-age 0s a.htm", "file=a.htm cache-age=0s"},
      {"--remote --no-cache a.htm", "file=a.htm remote no-cache"},
      {"--format=text a.htm -o r.txt", "file=a.htm output=r.txt"},
      {"--site s --format sarif -o r.sarif --force",
       "site=s output=r.sarif sarif force"},
      {"--site s --format=junit --output=r.xml", "site=s output=r.xml junit"},
      {"--site s --format markdown -o -", "site=s output=- markdown"},
      {"--site s --format html --html r.html -o other.html",
       "site=s html=r.html output=other.html html"},
      {"--site s --csv --format csv", "site=s csv"},  // they agree
      {"--site s --config c.toml", "site=s config=c.toml"},
      {"--no-config a.htm", "file=a.htm no-config"},
      {"--site s --exclude drafts/ --exclude=*.bak",
       "site=s exclude=drafts/,*.bak"},
      {"--site s --exclude-url ^mailto: --documents *.html",
       "site=s exclude-url=^mailto: documents=*.html"},
      {"--site s --entry-page 404.html --site-url https://example.org/",
       "site=s entry-page=404.html site-url=https://example.org/"},
      {"--accept 403,500-599 a.htm", "file=a.htm accept=403-403,500-599"},
      {"--timeout 5 --retries 0 --per-host 1 --in-all=256 a.htm",
       "file=a.htm timeout=5000ms retries=0 per-host=1 in-all=256"},
      {"--user-agent=bot/1 --header X-Token:abc a.htm",
       "file=a.htm user-agent=bot/1 header=*:X-Token=abc"},
      // The kinds given are the configuration's too, so they win over it.
      {"--site s --fail-on all", "site=s fail-on-changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedArguments parsed = ParseScanArguments(Split(c.line));
    // Prints the parser's own message when a line that should run is refused, and stops before
    // arguments that mean nothing are compared.
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.text;
    EXPECT_EQ(Summary(parsed.arguments), c.summary);
  }
  // The summary showed only that the kinds changed; this compares the kinds themselves with what
  // ParseFailOn makes of the same word.
  EXPECT_EQ(
      ParseScanArguments(Split("--site s --fail-on orphan")).arguments.fail_on,
      *ParseFailOn("orphan").fail_on);
}

// An unknown option is named without its value, so "--bogus=1" is reported as '--bogus'. A missing
// value, an empty one after the equals sign and an empty word all get the same message. Number
// limits are tried just outside: --jobs takes 1 to 9999, so 0 and 10000 are refused, and --retries
// takes up to 10, so 11 is. Where the value itself is at fault, as with --fail-on, the option's
// name goes before the reason.
TEST(ScanArgumentsTest, MistakesAreNamedInOneLine) {
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"", "name a FILE to check, or --site DIR"},
      {"--json", "name a FILE to check, or --site DIR"},
      {"--bogus a.htm", "unknown option '--bogus'"},
      {"--bogus=1 a.htm", "unknown option '--bogus'"},
      {"--bogus= a.htm", "unknown option '--bogus'"},
      {"-x a.htm", "unknown option '-x'"},
      {"--sit s", "unknown option '--sit'"},
      {"--folder", "option --folder needs a value"},
      {"--site", "option --site needs a value"},
      {"--site=", "option --site needs a value"},
      {"--site ''", "option --site needs a value"},
      {"--site s --html", "option --html needs a value"},
      {"--json=yes a.htm", "option --json takes no value"},
      {"--site s --jobs 0",
       "--jobs wants a whole number from 1 to 9999, not \"0\""},
      {"--site s --jobs=two",
       "--jobs wants a whole number from 1 to 9999, not \"two\""},
      {"--site s --jobs 10000",
       "--jobs wants a whole number from 1 to 9999, not \"10000\""},
      {"--fail-on broken a.htm", "--fail-on: unknown finding kind \"broken\""},
      {"--fail-on= a.htm", "option --fail-on needs a value"},
      {"--site= a.htm", "option --site needs a value"},
      {"--fail-on none,orphan a.htm",
       "--fail-on: \"none\" cannot be combined with other kinds"},
      {"--site s a.htm", "--site checks a whole site: give no FILE with it"},
      {"--site s --folder d",
       "--folder is for a FILE; --site names the site's folder"},
      {"--csv a.htm", "--csv needs --site DIR"},
      {"--html r.html a.htm", "--html needs --site DIR"},
      {"--jobs 2 a.htm", "--jobs needs --site DIR"},
      {"--site s --json --csv", "--json and --csv cannot be combined"},
      {"--site s --force", "--force needs --output FILE or --html FILE"},
      {"--site s --format yaml",
       "--format wants text, json, csv, html, junit, sarif or markdown, not "
       "\"yaml\""},
      {"--site s --format", "option --format needs a value"},
      {"--site s -o", "option --output needs a value"},
      {"--site s --output ''", "option --output needs a value"},
      {"--site s --json --format csv",
       "--json and --format csv cannot be combined"},
      {"--format sarif a.htm", "--format sarif needs --site DIR"},
      {"--cache-age 12 a.htm",
       "--cache-age wants a number and s, m, h or d (such as 12h), not "
       "\"12\""},
      {"--cache-age 1w a.htm",
       "--cache-age wants a number and s, m, h or d (such as 12h), not "
       "\"1w\""},
      {"--cache-age 3651d a.htm",
       "--cache-age wants a number and s, m, h or d (such as 12h), not "
       "\"3651d\""},
      {"--cache-age= a.htm", "option --cache-age needs a value"},
      {"--no-cache --cache-age 1h a.htm",
       "--cache-age and --no-cache cannot be combined"},
      {"--site s --html r.html -o r.html",
       "--output and --html name the same file"},
      {"- a.htm -", "standard input (-) can be read only once"},
      {"a.htm ''", "a FILE cannot be an empty name"},
      {"--config c.toml --no-config a.htm",
       "--config and --no-config cannot be combined"},
      {"--config= a.htm", "option --config needs a value"},
      {"--exclude d/ a.htm", "--exclude needs --site DIR"},
      {"--site s --exclude ''", "--exclude: a path cannot be empty"},
      {"--site s --exclude-url (",
       "--exclude-url: \"(\" is no regular expression"},
      {"--site s --documents a/*.html",
       "--documents: a document pattern is a file name pattern such as "
       "*.html"},
      {"--site s --site-url example.org",
       "--site-url: \"example.org\" is no http or https address of a folder "
       "(such as https://www.example.org/)"},
      {"--accept 403,abc a.htm",
       "--accept wants statuses from 100 to 599 and ranges such as "
       "403,500-599, not \"403,abc\""},
      {"--accept 600 a.htm",
       "--accept wants statuses from 100 to 599 and ranges such as "
       "403,500-599, not \"600\""},
      {"--timeout 0 a.htm",
       "--timeout wants a whole number from 1 to 600, not \"0\""},
      {"--retries 11 a.htm",
       "--retries wants a whole number from 0 to 10, not \"11\""},
      {"--per-host x a.htm",
       "--per-host wants a whole number from 1 to 16, not \"x\""},
      {"--in-all= a.htm", "option --in-all needs a value"},
      {"--header NoColon a.htm", "--header \"NoColon\": wants NAME: VALUE"},
      {"--header Bad\\Name:x a.htm",
       "--header \"Bad\\Name:x\": \"Bad\\Name\" is no header name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedArguments parsed = ParseScanArguments(Split(c.line));
    EXPECT_EQ(parsed.action, Action::kError);
    // The program's name in front, the pointer to --help and the single line end are common to all
    // mistakes, so a case states only the part between. The comparison is exact: changing the
    // wording of a message means changing its case here.
    EXPECT_EQ(parsed.text, std::string("skeinly-scan: ") + c.problem +
                               " (see skeinly-scan --help)\n");
  }
}

// A request for help is honoured wherever it stands, even after an option that would otherwise be
// refused, as in "--bogus -h".
TEST(ScanArgumentsTest, HelpAndVersionWinOverEverythingElse) {
  for (const char* line : {"--help", "-h", "a.htm --help", "--bogus -h"}) {
    SCOPED_TRACE(line);
    const ParsedArguments parsed = ParseScanArguments(Split(line));
    EXPECT_EQ(parsed.action, Action::kHelp);
    EXPECT_TRUE(
        parsed.text.starts_with("usage: skeinly-scan [OPTIONS] FILE...\n"))
        << parsed.text;
    // Three line ends in a row would be two blank lines together, which a section left empty or
    // joined carelessly would produce.
    EXPECT_EQ(parsed.text.find("\n\n\n"), std::string::npos);
  }
  const ParsedArguments version = ParseScanArguments({"--version"});
  EXPECT_EQ(version.action, Action::kVersion);
  // The version is joined to the text before and after it by the compiler, which works only while
  // SKEINLY_VERSION is a string literal.
  EXPECT_EQ(version.text, "skeinly-scan " SKEINLY_VERSION "\n");
}

// The help names every option and every finding kind, so nothing can be
// added that --help does not tell.
TEST(ScanArgumentsTest, HelpTellsEveryOptionAndKind) {
  const std::string help = ParseScanArguments({"--help"}).text;
  // This list is kept by hand, so a new option is covered only once it is added here. Some entries
  // include the name of the value, such as "--jobs N", and so fix how the help writes it. The
  // kinds below come from kAllFindingKinds and need no such care.
  for (const char* option :
       {"--json", "--remote", "--fail-on KINDS", "--quiet", "--no-progress",
        "--folder DIR", "--site DIR", "--csv", "--html FILE", "--force",
        "--format FORM", "-o,--output FILE", "--cache-age AGE", "--no-cache",
        "--jobs N", "--version", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (FindingKind kind : kAllFindingKinds) {
    // The blank in front makes the name count only where a word begins, not as the tail of a
    // longer one.
    EXPECT_NE(help.find(std::string(" ") + FindingKindName(kind)),
              std::string::npos)
        << FindingKindName(kind);
  }
  // The lambda is called on the spot, and the vector it returns lives until the loop ends, because
  // the loop binds its range to a reference.
  for (const std::string& line : [&help] {
         std::vector<std::string> lines;
         std::istringstream in(help);
         for (std::string l; std::getline(in, l);) lines.push_back(l);
         return lines;
       }()) {
    // Keeps the help readable on a terminal 80 columns wide. The size counts bytes, so a character
    // outside ASCII would count more than once in UTF-8.
    EXPECT_LE(line.size(), 80u) << line;
  }
}

}  // namespace
}  // namespace skeinly::site
