// skeinly-scan: checks one document's links and images from the command
// line, with the same scan and verdicts as the main window, or with --site
// every document of a site folder at once.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>

#include <unistd.h>

#include "platform/ascii.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/net/curl_remote_checker.h"
#include "platform/profile_file.h"
#include "scan/document_scan.h"
#include "scan/path_rules.h"
#include "scan/remote_verdicts.h"
#include "scan/scan_report.h"
#include "scan/text_buffer.h"
#include "settings/app_settings.h"
#include "settings/app_settings_remote.h"
#include "site/site_check.h"
#include "site/site_remote.h"
#include "site/site_report.h"

namespace {

// Runs one check per call in two stages: the arguments are parsed into options, then either a
// whole site or a single document is checked. Both paths judge the local references first, then
// ask the remote ones if wanted, and only then write the report, so that the report and the exit
// status rest on the same verdicts. Reports go to standard output, while errors and progress go to
// standard error, so piped output stays clean. Each failure to parse, read or write ends with
// status 2, before any verdict can decide the status.
constexpr int kAllFound = 0;
constexpr int kSomeMissing = 1;
constexpr int kUsageOrReadError = 2;

// A path as an error message shows it: a file name's control characters
// must not reach the terminal from standard error either.
std::string Shown(const std::string& path) {
  return skeinly::scan::TerminalSafeText(path);
}

constexpr char kUsage[] =
    "usage: skeinly-scan [--json] [--remote] [--folder DIR] FILE\n"
    "       skeinly-scan --site DIR [--json | --csv] [--html FILE] [--jobs N]\n"
    "                    [--remote]\n"
    "Lists every distinct link and image of the HTML document FILE with its\n"
    "status (Found, NotFound, NoURL), judged against DIR (default: FILE's\n"
    "folder). With --remote, each distinct http and https reference is also\n"
    "asked once over the network, with the limits of the settings file's\n"
    "[RemoteChecks] section. Exit status: 0 when every local reference is\n"
    "found (and, with --remote, no remote one is broken), 1 when some is\n"
    "missing or broken, 2 on a usage or read error.\n"
    "With --site, checks every document (*.ht*) under DIR and its subfolders\n"
    "and reports what is broken: missing files and anchors, folders without\n"
    "an index page, empty targets, references that work only on this disk or\n"
    "leave the site, images without ALT or size, orphans, page weights.\n"
    "--json and --csv choose the report's form, --html also writes a\n"
    "self-contained HTML report to FILE, --jobs sets how many documents are\n"
    "read at once (default: the cores available), --remote also asks each\n"
    "distinct http and https reference of the site once. Exit status: 0 when\n"
    "nothing is missing, 1 when a file, anchor or index page is missing, a\n"
    "target is empty or (with --remote) a remote link is broken, 2 when the\n"
    "site cannot be read.\n";

// An empty string or zero jobs means "not given". ParseArguments relies on this to refuse mixed
// modes, and main picks the site check by a non-empty `site`.
struct Options {
  bool json = false;
  bool remote = false;
  bool csv = false;
  std::string folder;
  std::string file;
  std::string site;
  std::string html;
  int jobs = 0;
};

// A positive count, or nullopt.
std::optional<int> ParseJobs(std::string_view text) {
  // Four characters at most keep the value at 9999 or below, so the sum cannot overflow: "0012"
  // gives 12, "12345" is refused.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // "0" and "000" pass the digit test and are refused here, which leaves 0 free to mean that
  // --jobs was not given.
  if (value <= 0) return std::nullopt;
  return value;
}

// One pass from left to right fills the options, then the combinations are checked for the chosen
// mode. Any usage error gives nullopt, for which main prints the usage. When an option with a
// value is repeated, the last one wins.
std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  bool have_file = false;
  bool only_operands = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // After "--" every argument is an operand, so a document named "--json" can still be checked
    // with `skeinly-scan -- --json`. A second "--" is then an operand too.
    if (!only_operands && arg == "--") {
      only_operands = true;
    } else if (!only_operands && arg == "--json") {
      options.json = true;
    } else if (!only_operands && arg == "--remote") {
      options.remote = true;
    } else if (!only_operands && arg == "--csv") {
      options.csv = true;
    } else if (!only_operands &&
               (arg == "--site" || arg == "--html" || arg == "--jobs")) {
      // The value is the next argument, even one starting with "-"; moving `i` past it keeps the
      // loop from reading it again as an option.
      if (i + 1 >= argc) return std::nullopt;
      std::string value = argv[++i];
      // An empty value would look like an option not given: `--site ""` would silently switch to
      // the single-document mode.
      if (value.empty()) return std::nullopt;
      if (arg == "--site") {
        options.site = value;
      } else if (arg == "--html") {
        options.html = value;
      } else if (std::optional<int> jobs = ParseJobs(value)) {
        options.jobs = *jobs;
      } else {
        return std::nullopt;
      }
    } else if (!only_operands && arg == "--folder") {
      // Unlike the options above, an empty folder is accepted here and acts as if none was given:
      // main then takes the document's own folder.
      if (i + 1 >= argc) return std::nullopt;
      options.folder = argv[++i];
    } else if (!only_operands && arg.starts_with("--folder=")) {
      // 9 is the length of "--folder=", so "--folder=docs" leaves "docs".
      options.folder = std::string(arg.substr(9));
    } else if (!only_operands && arg.size() > 1 && arg[0] == '-') {
      // Unknown options end here. A lone "-" is too short for this test and goes on as a file
      // name.
      return std::nullopt;
    } else if (!have_file) {
      options.file = std::string(arg);
      // Kept apart from `file`, since an empty operand also counts as one: a second operand is
      // still refused, and the empty name is caught after the loop.
      have_file = true;
    } else {
      return std::nullopt;
    }
  }
  if (!options.site.empty()) {
    // A site check takes no document and no --folder, and standard output can carry just one form.
    // --html goes with any form because it has its own file.
    if (have_file || !options.folder.empty() || (options.json && options.csv)) {
      return std::nullopt;
    }
    return options;
  }
  if (options.csv || !options.html.empty() || options.jobs != 0) {
    return std::nullopt;
  }
  if (!have_file || options.file.empty()) return std::nullopt;
  return options;
}

std::string FolderOf(const std::string& file) {
  std::size_t slash = file.rfind('/');
  // Three cases: "b.htm" gives ".", "/b.htm" gives "/" (cutting at the slash would leave nothing),
  // and "a/b.htm" gives "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file.substr(0, slash);
}

// The names the file list would show under the HTML type filter "*.ht*":
// regular files only (links followed), since a listed name is Found without
// a further look at the disk; nullopt when the folder cannot be listed.
std::optional<std::vector<std::string>> HtmlFileNames(
    skeinly::platform::FileSystem& fs, const std::string& folder) {
  std::optional<std::vector<std::string>> listing = fs.ListFolder(folder);
  if (!listing) return std::nullopt;
  std::vector<std::string> names;
  for (std::string& name : *listing) {
    // The folded copy serves the search alone; the name is kept as the disk spells it. A last
    // ".ht" at position 0 is not enough, so ".htaccess" stays out while "a.htm" is taken.
    std::size_t dot = skeinly::platform::FoldedName(name).rfind(".ht");
    // Only whether a length exists matters here, not its value: an empty file has length 0 and is
    // still listed.
    if (dot != std::string::npos && dot > 0 &&
        fs.FileLength(skeinly::scan::DocumentPath(folder, name))) {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Shows "remote references: D of T" on standard error while the checks run,
// only when it is a terminal.
class ProgressLine : public skeinly::platform::RemoteCheckObserver {
 public:
  ProgressLine() : shown_(isatty(STDERR_FILENO) == 1) {}
  ~ProgressLine() override {
    // Returns to the line's start and erases it, so later messages do not run into the progress
    // text. Nothing is sent if no progress was drawn.
    if (shown_ && drawn_) std::fputs("\r\033[K", stderr);
  }
  void Checked(std::string_view, const skeinly::platform::RemoteResult&,
               const skeinly::platform::RemoteProgress& progress) override {
    if (!shown_) return;
    std::fprintf(stderr, "\rremote references: %d of %d", progress.done,
                 progress.total);
    drawn_ = true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

// Asks each of `urls` (distinct addresses) once, with the limits of the
// settings file; the verdicts land in `verdicts`.
void CheckRemoteAddresses(const std::vector<std::string>& urls,
                          skeinly::scan::RemoteVerdicts& verdicts) {
  skeinly::platform::ProfileFile settings(skeinly::app::SettingsFilePath());
  skeinly::platform::RemoteLimits limits =
      skeinly::app::LoadRemoteLimits(settings);
  // Nothing sets this flag, so the checks are not cancelled from here.
  std::atomic<bool> never{false};
  std::vector<skeinly::platform::RemoteResult> results;
  {
    // The inner block ends the progress line's life, and so clears it, before the caller prints a
    // report or an error.
    ProgressLine progress;
    results = skeinly::platform::RealRemoteChecker().Check(urls, limits,
                                                           &progress, never);
  }
  for (std::size_t i = 0; i < urls.size(); ++i) {
    // Results are matched to addresses by position, so the checker must give one result per
    // address, in the order of `urls`.
    verdicts.Store(urls[i], results[i]);
  }
}

bool WriteOut(const std::string& text) {
  // The flush is part of the test: a full disk may show only when the buffered bytes are really
  // written.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// The whole-site check: the report on standard output, the HTML report
// to its file; a progress line on standard error when that is a terminal.
int CheckSite(const Options& options) {
  skeinly::platform::FileSystem& fs = skeinly::platform::RealFileSystem();
  skeinly::site::SiteCheckOptions check_options;
  check_options.site_folder = options.site;
  check_options.jobs = options.jobs;
  check_options.keep_for_recheck = false;  // one check, never again
  skeinly::site::SiteCheck check(check_options, fs,
                                 skeinly::platform::RealFolderReader());
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::atomic<bool> cancel{false};
  skeinly::site::SiteReport report =
      check.Run(cancel, [&](const skeinly::site::SiteProgress& progress) {
        // A total of zero gives nothing worth drawing, so the line is skipped.
        if (!terminal || progress.documents_total == 0) return;
        std::fprintf(stderr, "\r%zu of %zu documents", progress.documents_done,
                     progress.documents_total);
      });
  // Erased before any message below, including the one for an unreadable folder.
  if (terminal) std::fputs("\r\033[K", stderr);
  if (!report.readable) {
    std::fprintf(stderr, "skeinly-scan: cannot read the folder %s\n",
                 Shown(options.site).c_str());
    return kUsageOrReadError;
  }
  if (options.remote) {
    skeinly::scan::RemoteVerdicts verdicts;
    CheckRemoteAddresses(skeinly::site::RemoteAddresses(report), verdicts);
    // Must come before both reports and the exit status, since all of them read the verdicts from
    // `report`.
    skeinly::site::ApplyRemoteVerdicts(report, verdicts);
  }
  // The HTML file is written first: if that fails, standard output has received nothing.
  if (!options.html.empty() &&
      !fs.WriteFile(options.html, skeinly::site::HtmlSiteReport(report))) {
    std::fprintf(stderr, "skeinly-scan: cannot write %s\n",
                 Shown(options.html).c_str());
    return kUsageOrReadError;
  }
  // Written as it is made: the report of a large site is never held whole.
  const skeinly::site::ReportWriter write = [](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  };
  // ParseArguments refused --json together with --csv, so the order of these tests decides
  // nothing.
  const bool written =
      options.json  ? skeinly::site::WriteJsonSiteReport(report, write)
      : options.csv ? skeinly::site::WriteCsvSiteReport(report, write)
                    : skeinly::site::WriteReadableSiteReport(report, write);
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "skeinly-scan: cannot write the report: %s\n",
                 std::strerror(errno));
    return kUsageOrReadError;
  }
  return report.AnyMissing() || skeinly::site::AnyRemoteBroken(report)
             ? kSomeMissing
             : kAllFound;
}

}  // namespace

int main(int argc, char** argv) {
  // The options hold their own copies of the arguments, taken before the Qt application is given
  // argc and argv.
  std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return kUsageOrReadError;
  }
  if (!options->site.empty()) {
    // Picture formats beyond the built-in ones are read through Qt's
    // plugins, which want an application object.
    QCoreApplication application(argc, argv);
    return CheckSite(*options);
  }
  // Must be set before the listing and the scan below, which both use the folder.
  if (options->folder.empty()) options->folder = FolderOf(options->file);

  skeinly::platform::FileSystem& fs = skeinly::platform::RealFileSystem();
  skeinly::scan::TextBuffer editor1(fs);
  // Loaded before the folder is listed, so a wrong document path is reported as such and not as an
  // unreadable folder.
  if (!editor1.LoadFile(options->file)) {
    std::fprintf(stderr, "skeinly-scan: cannot read the document %s\n",
                 Shown(options->file).c_str());
    return kUsageOrReadError;
  }
  // Every verdict is judged in the folder: one that cannot be read would
  // report the whole site missing.
  std::optional<std::vector<std::string>> file_names =
      HtmlFileNames(fs, options->folder);
  if (!file_names) {
    std::fprintf(stderr, "skeinly-scan: cannot read the folder %s\n",
                 Shown(options->folder).c_str());
    return kUsageOrReadError;
  }
  skeinly::scan::ScanResult result = skeinly::scan::ScanLoadedDocument(
      options->folder, *file_names, options->file, editor1, fs);
  skeinly::scan::RemoteVerdicts verdicts;
  if (options->remote) {
    // Links and images are handed over together, so an address used as both can be asked once.
    CheckRemoteAddresses(verdicts.Unchecked({&result.links, &result.images}),
                         verdicts);
  }
  // Without --remote the reports get a null pointer, not an empty table, so they can tell "not
  // asked" from "no verdict".
  const skeinly::scan::RemoteVerdicts* remote =
      options->remote ? &verdicts : nullptr;
  std::string report = options->json
                           ? skeinly::scan::JsonReport(result, remote)
                           : skeinly::scan::TableReport(result, remote);
  if (!WriteOut(report)) {
    std::fprintf(stderr, "skeinly-scan: cannot write the report: %s\n",
                 std::strerror(errno));
    return kUsageOrReadError;
  }
  bool broken = options->remote &&
                skeinly::scan::BrokenRemoteReferences(result, verdicts) > 0;
  // A missing local reference or a broken remote one is enough for status 1; without --remote,
  // `broken` stays false and the local ones alone decide.
  return skeinly::scan::MissingLocalReferences(result) == 0 && !broken
             ? kAllFound
             : kSomeMissing;
}
