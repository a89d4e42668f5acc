// skeinly-fix: moves or renames a page, picture, style sheet or folder of a
// site with every reference to it following, and undoes the last move.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fix/move_apply.h"
#include "fix/move_plan.h"
#include "fix/unified_diff.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/xdg_paths.h"
#include "scan/path_rules.h"
#include "scan/scan_report.h"

#ifndef SKEINLY_VERSION
#error "SKEINLY_VERSION must name the program's version"
#endif

namespace {

namespace fix = skeinly::fix;
namespace platform = skeinly::platform;

constexpr int kDone = 0;
constexpr int kNotWritten = 1;
constexpr int kCannotRun = 2;

// Names reach the terminal: their control characters must not.
std::string Shown(const std::string& path) {
  return skeinly::scan::TerminalSafeText(path);
}

void Complain(const std::string& message) {
  std::fprintf(stderr, "skeinly-fix: %s\n", Shown(message).c_str());
}

std::string Absolute(const std::string& path) {
  if (path.starts_with('/')) return skeinly::scan::NormalizePath(path);
  return skeinly::scan::NormalizePath(platform::CurrentFolder() + "/" + path);
}

// The nearest folder, from the current one up, that holds skeinly.toml.
std::optional<std::string> ConfiguredSite(platform::FileMover& mover) {
  std::string folder = Absolute(".");
  while (true) {
    if (mover.Exists(skeinly::scan::DocumentPath(folder, "skeinly.toml"))) {
      return folder;
    }
    if (folder == "/") return std::nullopt;
    folder = skeinly::scan::NormalizePath(folder + "/..");
  }
}

// Where the journal of the last move is kept, its folder made.
std::optional<std::string> JournalPath(platform::FileMover& mover) {
  const std::string state =
      platform::StateHome(platform::ProcessXdgEnvironment()) + "/skeinly";
  std::error_code error;
  std::filesystem::create_directories(state, error);
  if (!mover.IsFolder(state)) {
    Complain("cannot make the folder " + state + " for the journal");
    return std::nullopt;
  }
  return state + "/fix-journal";
}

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

int Move(const std::string& old_path, const std::string& new_path,
         std::string site, bool dry_run) {
  platform::FileMover& mover = platform::RealFileMover();
  if (site.empty()) {
    std::optional<std::string> configured = ConfiguredSite(mover);
    if (!configured) {
      Complain(
          "no skeinly.toml in this folder or above it: name the site "
          "with --site DIR");
      return kCannotRun;
    }
    site = *configured;
  }
  fix::PlanOutcome planned = fix::PlanMove(
      Absolute(site), Absolute(old_path),
      // A final "/" says NEW is a folder to move into, made when missing.
      Absolute(new_path) + (new_path.ends_with('/') ? "/" : ""),
      platform::RealFileSystem(), mover, platform::RealFolderReader());
  if (!planned.plan) {
    Complain(planned.error);
    return kCannotRun;
  }
  const fix::MovePlan& plan = *planned.plan;
  for (const fix::LeftAlone& left : plan.left_alone) {
    Complain("left as it is: " + left.document +
             (left.reference.empty() ? "" : ": " + left.reference) + " (" +
             left.reason + ")");
  }
  std::size_t references = 0;
  for (const fix::FileChange& change : plan.changes) {
    references += change.edits.size();
  }
  if (dry_run) {
    const std::string diff = fix::PlanDiff(plan);
    std::fwrite(diff.data(), 1, diff.size(), stdout);
    std::fprintf(stderr,
                 "skeinly-fix: would move %s to %s, rewriting %zu references "
                 "in %zu files\n",
                 Shown(plan.from).c_str(), Shown(plan.to).c_str(), references,
                 plan.changes.size());
    return kDone;
  }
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

int Undo() {
  platform::FileMover& mover = platform::RealFileMover();
  std::optional<std::string> journal = JournalPath(mover);
  if (!journal) return kNotWritten;
  const fix::ApplyOutcome outcome =
      fix::UndoMove(*journal, platform::RealFileSystem(), mover);
  if (outcome.done)
    std::fprintf(stderr, "skeinly-fix: the last move is undone\n");
  return Report(outcome);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Moves or renames a page, picture, style sheet or folder of a site with "
      "every reference to it following; undoes the last move.",
      "skeinly-fix");
  app.set_version_flag("--version", "skeinly-fix " SKEINLY_VERSION);
  app.require_subcommand(1);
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
  app.add_subcommand("undo", "Take the last move back, every byte and name");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? kDone : kCannotRun;
  }
  if (move->parsed()) return Move(old_path, new_path, site, dry_run);
  return Undo();
}
