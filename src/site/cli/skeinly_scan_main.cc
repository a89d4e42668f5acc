// skeinly-scan: checks documents' links and images from the command line,
// with the same scan and verdicts as the main window, or with --site every
// document of a site folder at once.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/ascii.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/net/curl_remote_checker.h"
#include "platform/pictures/real_picture_sizes.h"
#include "platform/profile_file.h"
#include "platform/remote_cache.h"
#include "platform/xdg_paths.h"
#include "scan/document_scan.h"
#include "scan/path_rules.h"
#include "scan/remote_verdicts.h"
#include "scan/scan_report.h"
#include "settings/app_settings.h"
#include "settings/app_settings_remote.h"
#include "site/ci_reports.h"
#include "site/cli/read_failure.h"
#include "site/cli/report_target.h"
#include "site/cli/scan_arguments.h"
#include "site/exit_policy.h"
#include "site/site_check.h"
#include "site/site_config.h"
#include "site/site_remote.h"
#include "site/site_report.h"

namespace {

using skeinly::site::ReportFormat;
using skeinly::site::ScanArguments;

constexpr int kClean = 0;
constexpr int kFails = 1;
constexpr int kCannotRun = 2;
// The places the readable and HTML reports show of one subject; the others
// are one "and N more places" line.
constexpr std::size_t kPlacesPerSubject = 100;

// A path as an error message shows it: a file name's control characters
// must not reach the terminal from standard error either.
std::string Shown(const std::string& path) {
  return skeinly::scan::TerminalSafeText(path);
}

void Complain(const std::string& message) {
  std::fprintf(stderr, "skeinly-scan: %s\n", message.c_str());
}

bool ShowsProgress(const ScanArguments& arguments) {
  return !arguments.quiet && !arguments.no_progress &&
         ::isatty(STDERR_FILENO) == 1;
}

std::string FolderOf(const std::string& file) {
  if (file == "-") return ".";
  std::size_t slash = file.rfind('/');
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
// only when asked to.
class ProgressLine : public skeinly::platform::RemoteCheckObserver {
 public:
  explicit ProgressLine(bool shown) : shown_(shown) {}
  ~ProgressLine() override {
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
// settings file, but those the cache holds a verdict on within the age
// asked for; the verdicts land in `verdicts`, the definite ones in the
// cache. A cache that cannot be written is said, and the run goes on.
// The site's remote settings replace the settings file's; its accepted
// statuses count for the cached verdicts too.
void CheckRemoteAddresses(const std::vector<std::string>& urls,
                          const ScanArguments& arguments,
                          const skeinly::site::RemoteSettings& site,
                          bool show_progress,
                          skeinly::scan::RemoteVerdicts& verdicts) {
  const std::vector<skeinly::platform::StatusRange> accept =
      site.accept.value_or(std::vector<skeinly::platform::StatusRange>{});
  skeinly::platform::RemoteCache cache(
      skeinly::platform::RemoteCachePath(
          skeinly::platform::ProcessXdgEnvironment()),
      arguments.cache_age, std::chrono::system_clock::now());
  std::vector<std::string> asked;
  if (!arguments.no_cache) cache.Load();
  for (const std::string& url : urls) {
    const std::string key = skeinly::platform::RemoteKey(url);
    const skeinly::platform::RemoteResult* known =
        arguments.no_cache ? nullptr : cache.Find(key);
    if (known != nullptr) {
      verdicts.Store(url, skeinly::platform::AcceptedResult(*known, accept));
    } else {
      asked.push_back(url);
    }
  }
  if (asked.empty()) return;
  skeinly::platform::ProfileFile settings(
      skeinly::settings::SettingsFilePath());
  skeinly::platform::RemoteLimits limits =
      skeinly::settings::LoadRemoteLimits(settings);
  skeinly::site::ApplyToRemote(site, limits);
  std::atomic<bool> never{false};
  std::vector<skeinly::platform::RemoteResult> results;
  {
    ProgressLine progress(show_progress);
    results = skeinly::platform::RealRemoteChecker().Check(asked, limits,
                                                           &progress, never);
  }
  for (std::size_t i = 0; i < asked.size(); ++i) {
    verdicts.Store(asked[i],
                   skeinly::platform::AcceptedResult(results[i], accept));
    cache.Put(skeinly::platform::RemoteKey(asked[i]), results[i]);
  }
  if (!arguments.no_cache && !cache.Save()) {
    Complain("cannot keep the remote verdicts in " +
             Shown(skeinly::platform::RemoteCachePath(
                 skeinly::platform::ProcessXdgEnvironment())));
  }
}

bool WriteOut(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int CannotWriteReport() {
  Complain(std::string("cannot write the report: ") + std::strerror(errno));
  return kCannotRun;
}

bool ToStandardOutput(const ScanArguments& arguments) {
  return arguments.output.empty() || arguments.output == "-";
}

// True when the report files asked for may be written while the documents
// of `folder` are checked; else says why not.
bool MayWriteReports(const ScanArguments& arguments,
                     const std::string& folder) {
  std::vector<std::string> targets;
  if (!arguments.html.empty()) targets.push_back(arguments.html);
  if (!ToStandardOutput(arguments)) targets.push_back(arguments.output);
  for (const std::string& target : targets) {
    const std::string refusal =
        skeinly::site::ReportTargetRefusal(target, folder, arguments.force);
    if (!refusal.empty()) {
      Complain("will not write the report to " + Shown(target) + ": " +
               refusal);
      return false;
    }
  }
  return true;
}

// What the HTML report written to `path` says of itself; an empty `path`
// (standard output) links documents by file URLs.
skeinly::site::HtmlReportContext HtmlContext(const std::string& command_line,
                                             const std::string& path) {
  skeinly::site::HtmlReportContext context;
  if (!path.empty() && path != "-") {
    context.report_path = path.starts_with('/')
                              ? path
                              : skeinly::platform::CurrentFolder() + "/" + path;
  }
  context.made_at = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  context.tool_version = skeinly::site::ScanVersion();
  context.command_line = command_line;
  return context;
}

// Writes a report that is held whole to --output, or to standard output
// unless --quiet; the exit status for a report that cannot be written, or
// nullopt.
std::optional<int> DeliverReport(const ScanArguments& arguments,
                                 std::string_view text,
                                 skeinly::platform::FileSystem& fs) {
  if (!ToStandardOutput(arguments)) {
    if (!fs.WriteFile(arguments.output, text)) {
      Complain("cannot write " + Shown(arguments.output));
      return kCannotRun;
    }
    return std::nullopt;
  }
  if (arguments.quiet) return std::nullopt;
  if (!WriteOut(text) || std::fflush(stdout) != 0) return CannotWriteReport();
  return std::nullopt;
}

// The site report in the form asked for: the readable, JSON, CSV and HTML
// ones written (to standard output or the file) as they are made, the
// others held whole.
std::optional<int> DeliverSiteReport(const ScanArguments& arguments,
                                     const std::string& command_line,
                                     const skeinly::site::SiteReport& report,
                                     skeinly::platform::FileSystem& fs) {
  const skeinly::site::CiReportOptions ci{arguments.fail_on,
                                          skeinly::site::ScanVersion()};
  switch (arguments.format) {
    case ReportFormat::kJunit:
      return DeliverReport(arguments,
                           skeinly::site::JunitSiteReport(report, ci), fs);
    case ReportFormat::kSarif:
      return DeliverReport(arguments,
                           skeinly::site::SarifSiteReport(report, ci), fs);
    case ReportFormat::kMarkdown:
      return DeliverReport(arguments,
                           skeinly::site::MarkdownSiteReport(report, ci), fs);
    case ReportFormat::kHtml:
    case ReportFormat::kText:
    case ReportFormat::kJson:
    case ReportFormat::kCsv:
      break;
  }
  const skeinly::site::HtmlReportContext html_context =
      HtmlContext(command_line, ToStandardOutput(arguments) ? std::string()
                                                            : arguments.output);
  const auto streamed = [&](const skeinly::site::ReportWriter& write) {
    switch (arguments.format) {
      case ReportFormat::kJson:
        return skeinly::site::WriteJsonSiteReport(report, write);
      case ReportFormat::kCsv:
        return skeinly::site::WriteCsvSiteReport(report, write);
      case ReportFormat::kHtml:
        return skeinly::site::WriteHtmlSiteReport(report, html_context, write);
      default:
        return skeinly::site::WriteReadableSiteReport(report, write);
    }
  };
  if (!ToStandardOutput(arguments)) {
    // Written into the new file as it is made, never held whole.
    if (!skeinly::platform::WriteFileAtomicallyFrom(arguments.output,
                                                    streamed)) {
      Complain("cannot write " + Shown(arguments.output));
      return kCannotRun;
    }
    return std::nullopt;
  }
  if (arguments.quiet) return std::nullopt;
  // Written as it is made: the report of a large site is never held whole.
  if (!streamed(WriteOut) || std::fflush(stdout) != 0) {
    return CannotWriteReport();
  }
  return std::nullopt;
}

// The whole-site check: the report on standard output or to --output, the
// HTML report to its file; a progress line on standard error when that is a
// terminal.
int CheckSite(const ScanArguments& arguments, const std::string& command_line,
              const skeinly::site::SiteConfig& config) {
  if (!MayWriteReports(arguments, arguments.site)) return kCannotRun;
  skeinly::platform::FileSystem& fs = skeinly::platform::RealFileSystem();
  skeinly::site::SiteCheckOptions check_options;
  check_options.site_folder = arguments.site;
  check_options.jobs = arguments.jobs;
  check_options.keep_for_recheck = false;  // one check, never again
  // Every reader of the report below reads held places.
  check_options.held_places = true;
  // Reports for people show a subject's first places; JSON, CSV and the CI
  // formats hold every one.
  if (arguments.format == ReportFormat::kText ||
      arguments.format == ReportFormat::kHtml) {
    check_options.places_per_subject = kPlacesPerSubject;
  }
  skeinly::site::ApplyToCheck(config, check_options);
  skeinly::site::SiteCheck check(check_options, fs,
                                 skeinly::platform::RealFolderReader(),
                                 skeinly::platform::RealPictureSizes());
  const bool progress = ShowsProgress(arguments);
  std::atomic<bool> cancel{false};
  skeinly::site::SiteReport report =
      check.Run(cancel, [&](const skeinly::site::SiteProgress& at) {
        if (!progress || at.documents_total == 0) return;
        std::fprintf(stderr, "\r%zu of %zu documents", at.documents_done,
                     at.documents_total);
      });
  if (progress) std::fputs("\r\033[K", stderr);
  if (!report.readable) {
    Complain("cannot read the folder " + Shown(arguments.site) + ": " +
             skeinly::site::FolderReadFailure(arguments.site));
    return kCannotRun;
  }
  if (arguments.remote) {
    skeinly::scan::RemoteVerdicts verdicts;
    CheckRemoteAddresses(skeinly::site::RemoteAddresses(report), arguments,
                         config.remote, progress, verdicts);
    skeinly::site::ApplyRemoteVerdicts(report, verdicts);
  }
  const skeinly::site::HtmlReportContext html_context =
      HtmlContext(command_line, arguments.html);
  if (!arguments.html.empty() &&
      !skeinly::platform::WriteFileAtomicallyFrom(
          arguments.html, [&](const skeinly::platform::ContentSink& sink) {
            return skeinly::site::WriteHtmlSiteReport(report, html_context,
                                                      sink);
          })) {
    Complain("cannot write " + Shown(arguments.html));
    return kCannotRun;
  }
  if (std::optional<int> failed =
          DeliverSiteReport(arguments, command_line, report, fs)) {
    return *failed;
  }
  return skeinly::site::Fails(report, arguments.fail_on) ? kFails : kClean;
}

// One document read, or why it could not be.
struct LoadedDocument {
  std::string path;
  std::string folder;
  std::optional<std::string> bytes;
  std::string failure;  // the error message when bytes is empty
};

std::optional<std::string> ReadStandardInput() {
  std::string bytes;
  char buffer[65536];
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    bytes.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(stdin)) return std::nullopt;
  return bytes;
}

LoadedDocument LoadDocument(const std::string& file,
                            const ScanArguments& arguments,
                            skeinly::platform::FileSystem& fs) {
  LoadedDocument document{
      file,
      arguments.folder.empty() ? FolderOf(file) : arguments.folder,
      std::nullopt,
      {}};
  if (file == "-") {
    document.bytes = ReadStandardInput();
    if (!document.bytes) {
      document.failure =
          std::string("cannot read standard input: ") + std::strerror(errno);
    }
    return document;
  }
  document.bytes = fs.ReadFile(file);
  if (!document.bytes) {
    const std::string reason = skeinly::site::DocumentReadFailure(file);
    document.failure =
        "cannot read the document " + Shown(file) + ": " + reason;
  }
  return document;
}

// The check of each FILE: every readable one is scanned and reported (one
// table each, or one JSON object each, in a JSON array when there are
// several); one that cannot be read, or whose folder cannot be, is named on
// standard error and makes the exit status 2 once the others are done.
int CheckDocuments(const ScanArguments& arguments,
                   const skeinly::site::SiteConfig& config) {
  skeinly::platform::FileSystem& fs = skeinly::platform::RealFileSystem();
  for (const std::string& file : arguments.files) {
    if (!MayWriteReports(arguments, arguments.folder.empty()
                                        ? FolderOf(file)
                                        : arguments.folder)) {
      return kCannotRun;
    }
  }
  bool all_read = true;
  std::vector<skeinly::scan::ScanResult> results;
  for (const std::string& file : arguments.files) {
    LoadedDocument document = LoadDocument(file, arguments, fs);
    if (!document.bytes) {
      Complain(document.failure);
      all_read = false;
      continue;
    }
    // Every verdict is judged in the folder: one that cannot be read would
    // report the whole site missing.
    std::optional<std::vector<std::string>> file_names =
        HtmlFileNames(fs, document.folder);
    if (!file_names) {
      Complain("cannot read the folder " + Shown(document.folder) + ": " +
               skeinly::site::FolderReadFailure(document.folder));
      all_read = false;
      continue;
    }
    // The reports need the lists only, not every occurrence.
    skeinly::scan::ScanParts parts;
    parts.occurrences = false;
    results.push_back(skeinly::scan::ScanDocumentText(
        document.folder, *file_names, document.path, std::move(*document.bytes),
        fs, parts));
  }

  skeinly::scan::RemoteVerdicts verdicts;
  if (arguments.remote) {
    std::vector<const skeinly::scan::PictureList*> lists;
    for (const skeinly::scan::ScanResult& result : results) {
      lists.push_back(&result.links);
      lists.push_back(&result.images);
    }
    CheckRemoteAddresses(verdicts.Unchecked(lists), arguments, config.remote,
                         ShowsProgress(arguments), verdicts);
  }
  const skeinly::scan::RemoteVerdicts* remote =
      arguments.remote ? &verdicts : nullptr;

  bool fails = false;
  for (const skeinly::scan::ScanResult& result : results) {
    for (skeinly::site::FindingKind kind :
         skeinly::site::DocumentFindingKinds(result, remote)) {
      fails = fails || arguments.fail_on.Fails(kind);
    }
  }
  const bool json = arguments.format == ReportFormat::kJson;
  const bool array = json && arguments.files.size() > 1;
  // Every report handed to `out` as it is made: the report of a large
  // document is never held whole, on standard output or in the file.
  const auto report = [&](const skeinly::scan::ReportPieces& out) {
    // In an array each object's closing newline gives way to the comma or
    // the end that follows, so the last byte written is held back.
    std::string held;
    const skeinly::scan::ReportPieces write =
        !array ? out : [&held, &out](std::string_view piece) {
          if (piece.empty()) return true;
          const bool ok = out(held) && out(piece.substr(0, piece.size() - 1));
          held.assign(1, piece.back());
          return ok;
        };
    bool written = true;
    for (std::size_t i = 0; i < results.size() && written; ++i) {
      if (array) {
        held.clear();  // the newline: the array's comma or end follows
        written = out(i == 0 ? "[" : ",\n");
      } else if (i > 0) {
        written = out("\n");
      }
      written =
          written &&
          (json ? skeinly::scan::WriteJsonReport(results[i], remote, write)
                : skeinly::scan::WriteTableReport(results[i], remote, write));
    }
    if (array && written) written = out(results.empty() ? "[]\n" : "]\n");
    return written;
  };
  if (!ToStandardOutput(arguments)) {
    if (!skeinly::platform::WriteFileAtomicallyFrom(arguments.output, report)) {
      Complain("cannot write " + Shown(arguments.output));
      return kCannotRun;
    }
  } else if (!arguments.quiet) {
    const skeinly::scan::ReportPieces out = WriteOut;
    if (!report(out) || std::fflush(stdout) != 0) return CannotWriteReport();
  }
  if (!all_read) return kCannotRun;
  return fails ? kFails : kClean;
}

// The site's configuration (--config, else the skeinly.toml of `folder` or
// above it, unless --no-config) with the command line's keys over it;
// nullopt, said on standard error, when the file cannot be read or holds
// a bad value.
std::optional<skeinly::site::SiteConfig> EffectiveConfig(
    const ScanArguments& arguments, const std::string& folder,
    skeinly::platform::FileSystem& fs) {
  std::string path = arguments.config;
  if (path.empty() && !arguments.no_config) {
    path = skeinly::site::FindSiteConfig(folder, fs).value_or("");
  }
  skeinly::site::SiteConfig file;
  if (!path.empty()) {
    skeinly::site::SiteConfigRead read =
        skeinly::site::ReadSiteConfig(path, fs);
    if (!read.config) {
      Complain(Shown(read.error));
      return std::nullopt;
    }
    file = std::move(*read.config);
  }
  return skeinly::site::Overlay(std::move(file), arguments.overrides);
}

}  // namespace

int main(int argc, char** argv) {
  const skeinly::site::ParsedArguments parsed =
      skeinly::site::ParseScanArguments(
          std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  switch (parsed.action) {
    case skeinly::site::ParsedArguments::Action::kHelp:
    case skeinly::site::ParsedArguments::Action::kVersion:
      return WriteOut(parsed.text) && std::fflush(stdout) == 0
                 ? kClean
                 : CannotWriteReport();
    case skeinly::site::ParsedArguments::Action::kError:
      std::fputs(parsed.text.c_str(), stderr);
      return kCannotRun;
    case skeinly::site::ParsedArguments::Action::kRun:
      break;
  }
  ScanArguments arguments = parsed.arguments;
  const std::string checked = !arguments.site.empty() ? arguments.site
                              : !arguments.folder.empty()
                                  ? arguments.folder
                                  : FolderOf(arguments.files.front());
  const std::optional<skeinly::site::SiteConfig> config =
      EffectiveConfig(arguments, checked, skeinly::platform::RealFileSystem());
  if (!config) return kCannotRun;
  if (config->fail_on) arguments.fail_on = *config->fail_on;
  if (!arguments.site.empty()) {
    // The reports name the program by its name, not by where it was found.
    std::vector<std::string> command(argv, argv + argc);
    if (!command.empty()) {
      command[0] = command[0].substr(command[0].rfind('/') + 1);
    }
    return CheckSite(arguments, skeinly::site::ShellQuoted(command), *config);
  }
  return CheckDocuments(arguments, *config);
}
