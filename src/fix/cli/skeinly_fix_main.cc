// skeinly-fix: moves or renames a page, picture, style sheet or folder of a
// site with every reference to it following, fixes the findings of a site
// check that have one fix, and undoes the last move or fix.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fix/finding_fix.h"
#include "fix/move_apply.h"
#include "fix/move_plan.h"
#include "fix/unified_diff.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/net/curl_remote_checker.h"
#include "platform/pictures/real_picture_sizes.h"
#include "platform/profile_file.h"
#include "platform/xdg_paths.h"
#include "scan/path_rules.h"
#include "scan/remote_verdicts.h"
#include "scan/scan_report.h"
#include "settings/app_settings.h"
#include "settings/app_settings_remote.h"
#include "site/site_check.h"
#include "site/site_config.h"
#include "site/site_remote.h"

#ifndef SKEINLY_VERSION
#error "SKEINLY_VERSION must name the program's version"
#endif

namespace {

namespace fix = skeinly::fix;
namespace platform = skeinly::platform;
namespace scan = skeinly::scan;
namespace site = skeinly::site;

// The exit codes follow how far a run got: 2 when it stopped before trying to write, 1 when the
// journal's folder could not be made or the write was not done, 0 otherwise. A dry run and an
// apply with nothing to fix both end in 0.
constexpr int kDone = 0;
constexpr int kNotWritten = 1;
constexpr int kCannotRun = 2;

// Names reach the terminal: their control characters must not.
std::string Shown(const std::string& path) {
  return skeinly::scan::TerminalSafeText(path);
}

// Messages go to stderr, so stdout carries nothing but the diff of a dry run. The whole message
// passes through Shown here, which lets callers join raw paths into it; text printed with fprintf
// directly has to call Shown itself.
void Complain(const std::string& message) {
  std::fprintf(stderr, "skeinly-fix: %s\n", Shown(message).c_str());
}

// Turns a path from the command line into a normalized absolute one, taking a relative path from
// the current folder. The planning code is handed such paths only, so it need not know where the
// program was started.
std::string Absolute(const std::string& path) {
  if (path.starts_with('/')) return skeinly::scan::NormalizePath(path);
  return skeinly::scan::NormalizePath(platform::CurrentFolder() + "/" + path);
}

// The nearest folder, from the current one up, that holds skeinly.toml:
// the site a check from here would read its configuration from.
std::optional<std::string> ConfiguredSite() {
  const std::optional<std::string> config =
      site::FindSiteConfig(Absolute("."), platform::RealFileSystem());
  if (!config) return std::nullopt;
  // "/srv/site/skeinly.toml" gives "/srv/site". For "/skeinly.toml" the slash is at 0 and the cut
  // would leave an empty string, so the root is named outright.
  const std::size_t slash = config->rfind('/');
  return slash == 0 ? "/" : config->substr(0, slash);
}

// Where the journal of the last move is kept, its folder made.
std::optional<std::string> JournalPath(platform::FileMover& mover) {
  // The folder is made before the caller writes anything: a move or fix whose journal has no place
  // to go must stop while the site is still untouched. Undo comes through here too, to find the
  // same path.
  const std::string journal =
      platform::FixJournalPath(platform::ProcessXdgEnvironment());
  const std::string state = journal.substr(0, journal.rfind('/'));
  if (!platform::MakeFolders(mover, state)) {
    Complain("cannot make the folder " + state + " for the journal");
    return std::nullopt;
  }
  return journal;
}

// Prints each path that stood in the way, then the general error, and derives the exit code from
// `done` alone. Complaints therefore do not turn a done outcome into a failure.
int Report(const fix::ApplyOutcome& outcome) {
  for (const std::string& path : outcome.changed) {
    Complain("changed since it was read, not overwritten: " + path);
  }
  for (const std::string& path : outcome.write_protected) {
    Complain("read-only, not replaced: " + path);
  }
  for (const std::string& path : outcome.not_restored) {
    Complain("could not be put back: " + path);
  }
  if (!outcome.error.empty()) Complain(outcome.error);
  return outcome.done ? kDone : kNotWritten;
}

// The site folder: `site` as given, else the one ConfiguredSite finds;
// nullopt (said) when there is none.
std::optional<std::string> SiteFolder(const std::string& site) {
  // A folder given with --site is not checked here; a configuration that cannot be used shows up
  // when SiteConfigOf reads it.
  if (!site.empty()) return Absolute(site);
  std::optional<std::string> configured = ConfiguredSite();
  if (!configured) {
    Complain(
        "no skeinly.toml in this folder or above it: name the site "
        "with --site DIR");
  }
  // Empty after the complaint above, so callers only have to return kCannotRun and must not print
  // a second message.
  return configured;
}

// The configuration that governs the site `folder` (its skeinly.toml), or
// nullopt when it cannot be used, said.
std::optional<site::SiteConfig> SiteConfigOf(const std::string& folder) {
  site::SiteConfigRead read =
      site::LoadSiteConfig(folder, platform::RealFileSystem());
  if (!read.config) Complain(read.error);
  // The move is written out because `config` is a member of a local, which a plain return would
  // copy.
  return std::move(read.config);
}

// Settles site, configuration and plan in that order, and each failure up to there returns
// kCannotRun with nothing written. Only after the dry run has had its chance to return does it
// make the journal's folder and apply the plan.
int Move(const std::string& old_path, const std::string& new_path,
         const std::string& site_option, bool dry_run) {
  platform::FileMover& mover = platform::RealFileMover();
  const std::optional<std::string> folder = SiteFolder(site_option);
  if (!folder) return kCannotRun;
  const std::optional<site::SiteConfig> config = SiteConfigOf(*folder);
  if (!config) return kCannotRun;
  fix::PlanOutcome planned = fix::PlanMove(
      *folder, Absolute(old_path),
      // A final "/" says NEW is a folder to move into, made when missing.
      Absolute(new_path) + (new_path.ends_with('/') ? "/" : ""),
      platform::RealFileSystem(), mover, platform::RealFolderReader(),
      fix::SiteRulesOf(*config, *folder));
  if (!planned.plan) {
    Complain(planned.error);
    return kCannotRun;
  }
  const fix::MovePlan& plan = *planned.plan;
  // Said before the dry run branches off, so a preview and a real move report the same references.
  // An entry without a reference reads "document (reason)".
  for (const fix::LeftAlone& left : plan.left_alone) {
    Complain("left as it is: " + left.document +
             (left.reference.empty() ? "" : ": " + left.reference) + " (" +
             left.reason + ")");
  }
  // Each edit counts as one reference: two files with 3 and 1 edits are reported as 4 references
  // in 2 files.
  std::size_t references = 0;
  for (const fix::FileChange& change : plan.changes) {
    references += change.edits.size();
  }
  if (dry_run) {
    const std::string diff = fix::PlanDiff(plan);
    // Written by length, since the diff quotes document text that may hold a zero byte, at which a
    // "%s" would stop. The summary goes to stderr, so redirected output is the diff alone.
    std::fwrite(diff.data(), 1, diff.size(), stdout);
    std::fprintf(stderr,
                 "skeinly-fix: would move %s to %s, rewriting %zu references "
                 "in %zu files\n",
                 Shown(plan.from).c_str(), Shown(plan.to).c_str(), references,
                 plan.changes.size());
    return kDone;
  }
  // Placed after the dry run, which promises to write nothing and so must not make the journal's
  // folder either.
  std::optional<std::string> journal = JournalPath(mover);
  if (!journal) return kNotWritten;
  const fix::ApplyOutcome outcome =
      fix::ApplyMove(plan, *journal, platform::RealFileSystem(), mover);
  if (outcome.done) {
    std::fprintf(stderr,
                 "skeinly-fix: moved %s to %s, rewrote %zu references in %zu "
                 "files (skeinly-fix undo takes it back)\n",
                 Shown(plan.from).c_str(), Shown(plan.to).c_str(), references,
                 plan.changes.size());
  }
  return Report(outcome);
}

// The kinds `words` name (each a finding kind's name or "all", several
// parted by commas), or nullopt when one is wrong (said). "all" is every
// kind fixed without asking, a moved address only with a remote check.
std::optional<std::vector<site::FindingKind>> FixKinds(
    const std::vector<std::string>& words, bool remote) {
  std::vector<site::FindingKind> kinds;
  // Keeps the kinds in the order first named and drops repeats, as in "all,missing-anchor", where
  // "all" has already brought the second one in.
  auto add = [&](site::FindingKind kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
      kinds.push_back(kind);
    }
  };
  for (const std::string& word : words) {
    // For "a,b" the first pass takes "a" and sets `at` to 2; the second finds no comma, takes "b"
    // and sets `at` to 4, past the size of 3, which ends the loop. Doubled or trailing commas give
    // empty names, which are skipped.
    for (std::size_t at = 0; at <= word.size();) {
      std::size_t comma = word.find(',', at);
      if (comma == std::string::npos) comma = word.size();
      const std::string name = word.substr(at, comma - at);
      at = comma + 1;
      if (name.empty()) continue;
      if (name == "all") {
        // AutomaticFixKinds leaves out missing files, whose fix is a suggestion, so these must be
        // named to be fixed. Without --remote, "all" passes over moved addresses silently, while
        // naming that kind outright is refused below.
        for (site::FindingKind kind : fix::AutomaticFixKinds()) {
          if (kind != site::FindingKind::kRemoteMoved || remote) add(kind);
        }
        continue;
      }
      const auto known =
          std::find_if(site::kAllFindingKinds.begin(),
                       site::kAllFindingKinds.end(), [&](site::FindingKind k) {
                         return name == site::FindingKindName(k);
                       });
      if (known == site::kAllFindingKinds.end()) {
        Complain("no such kind of finding: " + name);
        return std::nullopt;
      }
      // Automatic and suggested fixes both pass through the default; the other two modes end the
      // run before the site is read.
      switch (fix::FixModeOf(*known)) {
        case fix::FixMode::kByHand:
          Complain(name +
                   ": no ALT text is written for you, only you know what "
                   "the picture shows; give each image its text in the site "
                   "check's window or your editor");
          return std::nullopt;
        case fix::FixMode::kNone:
          Complain(name + ": no fix is known for this kind of finding");
          return std::nullopt;
        default:
          break;
      }
      if (*known == site::FindingKind::kRemoteMoved && !remote) {
        Complain(name +
                 ": the final addresses come from a remote check: add "
                 "--remote");
        return std::nullopt;
      }
      add(*known);
    }
  }
  // Reached when the words held nothing but commas, such as ",".
  if (kinds.empty()) {
    Complain("name the kinds of findings to fix, or all");
    return std::nullopt;
  }
  return kinds;
}

// Asks every remote address of `report` afresh, with the limits of the
// settings file, and gives the findings their verdicts: a fix writes what
// the servers answer now, not what a cache remembers.
scan::RemoteVerdicts CheckRemote(site::SiteReport& report) {
  scan::RemoteVerdicts verdicts;
  const std::vector<std::string> addresses = site::RemoteAddresses(report);
  // Returns before the settings file is opened or the checker is asked, as a site without remote
  // addresses needs neither.
  if (addresses.empty()) return verdicts;
  platform::ProfileFile settings(skeinly::settings::SettingsFilePath());
  // The checker wants a flag to stop it. This one is constant, so the check runs to its end unless
  // the process itself is ended.
  const std::atomic<bool> never{false};
  const std::vector<platform::RemoteResult> results =
      platform::RealRemoteChecker().Check(
          addresses, skeinly::settings::LoadRemoteLimits(settings), nullptr,
          never);
  // Pairs by index, so it relies on the checker giving one result for each address, in the order
  // asked.
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    verdicts.Store(addresses[i], results[i]);
  }
  // Must come before the fixes are planned, since the planner goes through the findings of this
  // report. The verdicts are returned as well, because the planner looks up each final address in
  // them.
  site::ApplyRemoteVerdicts(report, verdicts);
  return verdicts;
}

// "1 fix", "2 fixes".
std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Gives "document:line:column: reference", with the document named as the report names it.
std::string PlaceText(const site::Place& place) {
  return place.document + ":" + std::to_string(place.line) + ":" +
         std::to_string(place.column) + ": " + place.reference;
}

int Apply(const std::vector<std::string>& kind_words,
          const std::string& site_option, bool dry_run, bool remote) {
  // The words are checked first, so a misspelt kind is refused at once and not after a check of
  // the whole site.
  const std::optional<std::vector<site::FindingKind>> kinds =
      FixKinds(kind_words, remote);
  if (!kinds) return kCannotRun;
  platform::FileMover& mover = platform::RealFileMover();
  const std::optional<std::string> folder = SiteFolder(site_option);
  if (!folder) return kCannotRun;
  const std::optional<site::SiteConfig> config = SiteConfigOf(*folder);
  if (!config) return kCannotRun;
  site::SiteCheckOptions options;
  options.site_folder = *folder;
  options.keep_for_recheck = false;
  site::ApplyToCheck(*config, options);
  site::SiteCheck check(options, platform::RealFileSystem(),
                        platform::RealFolderReader(),
                        platform::RealPictureSizes());
  const std::atomic<bool> never{false};
  site::SiteReport report = check.Run(never);
  if (!report.readable) {
    Complain("the site folder cannot be read: " + *folder);
    return kCannotRun;
  }
  // Declared out here because `sources` keeps a pointer to it while the fixes are planned. It
  // stays empty when no remote check is made.
  scan::RemoteVerdicts verdicts;
  // Asks what was chosen, not the --remote flag: with --remote and only "missing-anchor" named, no
  // server is contacted.
  if (std::find(kinds->begin(), kinds->end(),
                site::FindingKind::kRemoteMoved) != kinds->end()) {
    verdicts = CheckRemote(report);
  }
  fix::FixSources sources{platform::RealFileSystem(),
                          platform::RealFolderReader(),
                          platform::RealPictureSizes(), &verdicts,
                          fix::SiteRulesOf(*config, *folder).addresses};
  const fix::FixPlan plan = fix::PlanFixes(report, *kinds, sources);
  // What could not be fixed is told but does not change the exit code; the fixes that were found
  // still go ahead.
  for (const fix::NotFixed& left : plan.not_fixed) {
    Complain("not fixed: " + PlaceText(left.place) + " (" +
             site::FindingKindName(left.kind) + "): " + left.reason);
  }
  // Suggestions are written like the other fixes. They are listed with their new text so that the
  // user can look them over, best with --dry-run before anything changes.
  for (const fix::PlannedFix& fix : plan.fixes) {
    if (fix.suggestion) {
      Complain("suggested: " + PlaceText(fix.place) + " -> " + fix.writes);
    }
  }
  // Returns before ApplyChanges is called, so an apply that finds nothing leaves the journal of
  // the last move or fix alone, and undo can still take that one back.
  if (plan.fixes.empty()) {
    Complain("nothing to fix");
    return kDone;
  }
  if (dry_run) {
    const std::string diff = fix::ChangesDiff(plan.site_folder, plan.changes);
    std::fwrite(diff.data(), 1, diff.size(), stdout);
    std::fprintf(stderr, "skeinly-fix: would make %s in %s\n",
                 Counted(plan.fixes.size(), "fix", "fixes").c_str(),
                 Counted(plan.changes.size(), "file", "files").c_str());
    return kDone;
  }
  std::optional<std::string> journal = JournalPath(mover);
  if (!journal) return kNotWritten;
  const fix::ApplyOutcome outcome = fix::ApplyChanges(
      plan.changes, *journal, platform::RealFileSystem(), mover);
  if (outcome.done) {
    std::fprintf(stderr,
                 "skeinly-fix: made %s in %s (skeinly-fix undo takes them "
                 "back)\n",
                 Counted(plan.fixes.size(), "fix", "fixes").c_str(),
                 Counted(plan.changes.size(), "file", "files").c_str());
  }
  return Report(outcome);
}

// Needs no site and no configuration, as the journal's path is all UndoMove is told about the
// change. The path is the one Move and Apply use, so one undo serves both.
int Undo() {
  platform::FileMover& mover = platform::RealFileMover();
  std::optional<std::string> journal = JournalPath(mover);
  if (!journal) return kNotWritten;
  const fix::ApplyOutcome outcome =
      fix::UndoMove(*journal, platform::RealFileSystem(), mover);
  if (outcome.done)
    std::fprintf(stderr, "skeinly-fix: the last move or fix is undone\n");
  return Report(outcome);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Moves or renames a page, picture, style sheet or folder of a site with "
      "every reference to it following; fixes the findings of a site check "
      "that have one fix; undoes the last move or fix.",
      "skeinly-fix");
  app.set_version_flag("--version", "skeinly-fix " SKEINLY_VERSION);
  // Exactly one subcommand must be given. The dispatch at the end of main rests on this.
  app.require_subcommand(1);
  // The options are bound to these variables by reference, so they must live until parsing is
  // over. Move and apply can share `site` and `dry_run` because only one of them runs.
  std::string old_path;
  std::string new_path;
  std::string site;
  bool dry_run = false;
  CLI::App* move = app.add_subcommand(
      "move",
      "Move OLD to NEW (into NEW when it is a folder), rewriting "
      "every reference");
  move->add_option("OLD", old_path, "The file or folder to move")->required();
  move->add_option("NEW", new_path,
                   "Its new name or the folder to move it into")
      ->required();
  move->add_option("--site", site,
                   "The site folder (default: the folder holding skeinly.toml)")
      ->type_name("DIR");
  move->add_flag("--dry-run", dry_run,
                 "Print the changes as a unified diff and write nothing");
  std::vector<std::string> kinds;
  bool remote = false;
  CLI::App* apply = app.add_subcommand(
      "apply", "Fix the findings of the KINDS in every document of the site");
  apply
      ->add_option("KINDS", kinds,
                   "Kinds of findings (works-only-here, missing-anchor, "
                   "image-without-size, image-size-differs, remote-moved, "
                   "missing-file), parted by commas or spaces, or all")
      ->required();
  apply
      ->add_option("--site", site,
                   "The site folder (default: the folder holding "
                   "skeinly.toml)")
      ->type_name("DIR");
  apply->add_flag("--dry-run", dry_run,
                  "Print the changes as a unified diff and write nothing");
  apply->add_flag("--remote", remote,
                  "Check the remote addresses, so remote-moved has the "
                  "addresses to write");
  app.add_subcommand("undo",
                     "Take the last move or fix back, every byte and name");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Asking for --help or --version also arrives as a ParseError, with code 0. The library's
    // other codes are folded into kCannotRun, so they cannot be taken for a result of this
    // program.
    const int code = app.exit(error);
    return code == 0 ? kDone : kCannotRun;
  }
  if (move->parsed()) return Move(old_path, new_path, site, dry_run);
  if (apply->parsed()) return Apply(kinds, site, dry_run, remote);
  // Neither of the others was parsed and one subcommand is required, so this is undo.
  return Undo();
}
