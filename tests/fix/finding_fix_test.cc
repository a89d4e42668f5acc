// The one-step fixes over a fixture site on disk: each kind fixed, then a
// site check without that finding; no byte outside the fixed text changes;
// undo gives the tree back byte for byte; a failure leaves it as it was.
#include "fix/finding_fix.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fix/fix_support.h"
#include "fix/move_apply.h"
#include "fix/move_site.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "site/site_config.h"
#include "site/site_fixture.h"
#include "support/temp_folder.h"

namespace skeinly::fix {
namespace {

using site::FindingKind;
using testing::TreeBytes;

constexpr char kOldAddress[] = "http://example.com/old?a=1&amp;b=2#sec";
constexpr char kNewAddress[] = "https://example.com/new?a=1&b=2";

// The fixture, a journal folder of its own, and the verdicts a remote
// check gives: the old address moved to the new, which answers.
struct FixFixture {
  FixFixture() {
    testing::WriteFixSite(site, kOldAddress);
    platform::RemoteResult moved;
    moved.verdict = platform::RemoteVerdict::MovedPermanently;
    moved.http_status = 301;
    moved.final_url = kNewAddress;
    // Kept by the addresses asked: the page's "&amp;" read as "&".
    verdicts.Store("http://example.com/old?a=1&b=2", moved);
    platform::RemoteResult reachable;
    reachable.verdict = platform::RemoteVerdict::Reachable;
    reachable.http_status = 200;
    // What the fixed page's "new?a=1&amp;b=2" asks.
    verdicts.Store(kNewAddress, reachable);
  }

  // Reads the site from disk anew on each call, so the same call gives the report before a fix and
  // the one after it. The verdicts stay the same for both.
  site::SiteReport Check() const {
    return testing::CheckSite(site.root(), &verdicts);
  }

  // Plans from the report handed in, not from a new check, so a test can change the site between
  // Check and Plan. The site's skeinly.toml must load, as its config is dereferenced here.
  FixPlan Plan(const site::SiteReport& report,
               const std::vector<FindingKind>& kinds) {
    // The site's addresses, as skeinly-fix reads them from its skeinly.toml.
    const site::SiteConfigRead config =
        site::LoadSiteConfig(site.root(), platform::RealFileSystem());
    FixSources sources{platform::RealFileSystem(), platform::RealFolderReader(),
                       platform::RealPictureSizes(), &verdicts,
                       SiteRulesOf(*config.config, site.root()).addresses};
    return PlanFixes(report, kinds, sources);
  }

  testing::TempSite site;
  testing::TempFolder state{"skeinly-state"};
  // Initialised from `state`, so it must stay declared after it. The journal lies in that folder
  // rather than in the site, which keeps it out of the trees the tests compare.
  const std::string journal = state.path() + "/journal";
  scan::RemoteVerdicts verdicts;
};

// Repeats a finding's subject once per place, in report order: a finding with three places gives
// its subject three times. This lets the result be compared with FixCase::left, which counts
// places, not findings.
std::vector<std::string> Subjects(const site::SiteReport& report,
                                  FindingKind kind) {
  std::vector<std::string> subjects;
  for (const site::Finding& finding : report.findings) {
    if (finding.kind == kind) {
      for (std::size_t i = 0; i < finding.places.size(); ++i) {
        subjects.push_back(finding.subject);
      }
    }
  }
  return subjects;
}

// The bytes of `after` equal those of `before` but for the edits.
void ExpectOnlyEditsDiffer(const FileChange& change, const std::string& after) {
  EXPECT_EQ(EditedText(change.before, change.edits), after);
  // `at` is the end of the previous edit. Edits must come in ascending order without overlap,
  // though one may begin exactly where the last ended. Their offsets count in `change.before`, not
  // in the text as already edited, so earlier edits that change its length do not shift later
  // ones.
  std::size_t at = 0;
  for (const ReferenceEdit& edit : change.edits) {
    EXPECT_LE(at, edit.begin);
    EXPECT_EQ(change.before.substr(edit.begin, edit.end - edit.begin),
              edit.old_text);
    at = edit.end;
  }
}

// One row of the table: the kinds to fix in a single plan and what the tree must look like
// afterwards. A file may appear several times in `holds`; `left` is in the order of `kinds`, then
// in report order.
struct FixCase {
  const char* what;
  std::vector<FindingKind> kinds;
  // Texts each named file must hold after the fix.
  std::vector<std::pair<std::string, std::string>> holds;
  // The findings of the kinds left after the fix (their subjects, one per
  // place): those no fix can be written for.
  std::vector<std::string> left;
};

// The rows show how kinds combine on one reference, "Page.HTML#Part": the spelling fix alone gives
// "page.html#Part", the anchor fix alone "Page.HTML#part", and the last row, with both kinds,
// "page.html#part". That row also expects "gone/about.html#team" untouched, as a missing file is a
// suggestion and not fixed without asking.
const std::vector<FixCase>& FixCases() {
  static const std::vector<FixCase> cases = {
      {"works only here: the spelling on disk, \"/\" between names",
       {FindingKind::kWorksOnlyHere},
       {{"index.html", "<a href=\"page.html#Part\">"},
        {"index.html", "<a href='sub/page2.html'>"},
        {"index.html", "href=\"css/site.css\""},
        {"index.html", "<!-- <a href=\"Page.HTML#Part\">a comment</a> -->"},
        {"sub/page2.html",
         "<a href=\"HTTPS://WWW.Example.org/docs/about.html\">"},
        {"css/site.css", "url(../img/bg.gif)"}},
       {}},
      {"a missing anchor that exists letter case aside",
       {FindingKind::kMissingAnchor},
       {{"index.html", "<a href=\"Page.HTML#part\">"},
        {"index.html", "\xc3\xa9t\xc3\xa9 <a href=#Intro>"},
        {"index.html", "<a href=\"http://example.org/page.html?v=1#part\">"},
        {"page.html", "<a href=\"index.html#Intro\">"}},
       {}},
      {"a missing file: the one file of its name elsewhere",
       {FindingKind::kMissingFile},
       {{"index.html", "<a href=\"docs/about.html#team\">"},
        {"index.html", "<a href=\"nowhere.html\">"},
        {"index.html", "<a href=\"twice.html\">"}},
       {"nowhere.html", "twice.html"}},
      {"a remote address moved permanently",
       {FindingKind::kRemoteMoved},
       {{"index.html", "<a href=\"https://example.com/new?a=1&amp;b=2#sec\">"}},
       {}},
      {"images without HEIGHT or WIDTH get the picture's, as the tag writes",
       {FindingKind::kImageWithoutSize},
       {{"index.html",
         "<img src=\"img/logo.gif\" alt=\"logo\" height=\"3\" width=\"2\">"},
        {"index.html", "<IMG SRC=img/logo.gif HEIGHT=3 WIDTH=2>"},
        {"page.html",
         "<img src=\"img/logo.gif\" alt=\"\" width=\"2\" height=\"3\" />"}},
       {}},
      {"an image of another size gets the picture's",
       {FindingKind::kImageSizeDiffers},
       {{"index.html",
         "<img alt='l' SRC='img/logo.gif' height='3' width='2'>"}},
       {}},
      {"every kind fixed without asking, two on one reference",
       AutomaticFixKinds(),
       {{"index.html", "<a href=\"page.html#part\">"},
        {"index.html", "<a href=\"gone/about.html#team\">"}},
       {}},
  };
  return cases;
}

TEST(FindingFixTest, EachFixLeavesNoSuchFindingAndUndoGivesTheTreeBack) {
  for (const FixCase& c : FixCases()) {
    SCOPED_TRACE(c.what);
    // A new site for each row, so that no row sees the fixes or the journal of another.
    FixFixture f;
    const auto before = TreeBytes(f.site.root());
    const site::SiteReport report = f.Check();
    const FixPlan plan = f.Plan(report, c.kinds);
    // With nothing to change, the byte comparisons and the undo below would prove nothing.
    ASSERT_FALSE(plan.changes.empty());
    std::vector<std::string> not_fixed;
    for (const NotFixed& n : plan.not_fixed) {
      EXPECT_FALSE(n.reason.empty());
      not_fixed.push_back(n.place.reference);
    }
    const ApplyOutcome applied =
        ApplyChanges(plan.changes, f.journal, platform::RealFileSystem(),
                     platform::RealFileMover());
    ASSERT_TRUE(applied.done) << applied.error;

    const site::SiteReport fixed = f.Check();
    std::vector<std::string> left;
    for (FindingKind kind : c.kinds) {
      for (const std::string& subject : Subjects(fixed, kind)) {
        left.push_back(subject);
      }
    }
    EXPECT_EQ(left, c.left);
    // The number of refused places must match the findings still reported: a place is either fixed
    // or named with a reason, never silently skipped.
    EXPECT_EQ(not_fixed.size(), c.left.size());
    // No finding of another kind comes with the fix.
    for (const site::Finding& finding : fixed.findings) {
      // Fewer findings of another kind are fine, as one fix may cure two; more are not. Kinds
      // absent from the new report need no look, their count being zero.
      EXPECT_LE(fixed.Count(finding.kind), report.Count(finding.kind))
          << site::FindingKindName(finding.kind);
    }
    const auto after = TreeBytes(f.site.root());
    for (const auto& [file, text] : c.holds) {
      EXPECT_NE(after.at(file).find(text), std::string::npos)
          << file << " lacks " << text << " in:\n"
          << after.at(file);
    }
    // Walks the files that were there before. One that the fix removed makes at() throw, which
    // fails the test too.
    for (const auto& [file, bytes] : before) {
      auto change = std::find_if(plan.changes.begin(), plan.changes.end(),
                                 [&](const FileChange& ch) {
                                   // A change names its file by full path while TreeBytes keys are
                                   // relative to the root, hence the join; root() ends in "/".
                                   return ch.path == f.site.root() + file;
                                 });
      if (change == plan.changes.end()) {
        EXPECT_EQ(after.at(file), bytes) << file;
      } else {
        ExpectOnlyEditsDiffer(*change, after.at(file));
      }
    }
    const ApplyOutcome undone = UndoMove(f.journal, platform::RealFileSystem(),
                                         platform::RealFileMover());
    ASSERT_TRUE(undone.done) << undone.error;
    // Compares the whole tree, so a file left behind by the fix or by the undo shows up as well as
    // a wrong byte.
    EXPECT_EQ(TreeBytes(f.site.root()), before);
  }
}

// A suggestion is marked so, a kind written by hand is never fixed, and a
// moved address without a remote check's verdict stays.
TEST(FindingFixTest, SuggestionsAreMarkedAndAltTextsAreLeftToTheAuthor) {
  FixFixture f;
  const site::SiteReport report = f.Check();
  FixPlan plan = f.Plan(report, {FindingKind::kMissingFile});
  // One fix, though "nowhere.html" and "twice.html" are missing too: the first has no file of its
  // name, the second has no single one. The fragment "#team" of the old reference is kept in what
  // is written.
  ASSERT_EQ(plan.fixes.size(), 1u);
  EXPECT_TRUE(plan.fixes[0].suggestion);
  EXPECT_EQ(plan.fixes[0].writes, "docs/about.html#team");

  plan = f.Plan(report, {FindingKind::kImageWithoutAlt});
  EXPECT_TRUE(plan.changes.empty());
  ASSERT_EQ(plan.not_fixed.size(), 1u);
  EXPECT_NE(plan.not_fixed[0].reason.find("ALT"), std::string::npos);

  // The report was made with verdicts and so holds the moved address, but the plan gets none and
  // has no new address to write.
  FixSources no_remote{platform::RealFileSystem(), platform::RealFolderReader(),
                       platform::RealPictureSizes(), nullptr};
  plan = PlanFixes(report, {FindingKind::kRemoteMoved}, no_remote);
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_EQ(plan.not_fixed.size(), 1u);
}

// "Fix" at one place, at every place of a finding, and "Fix all like this"
// for every finding of its kind.
TEST(FindingFixTest, OnePlaceOneFindingOrEveryFindingLikeIt) {
  FixFixture f;
  const site::SiteReport report = f.Check();
  FixSources sources{platform::RealFileSystem(), platform::RealFolderReader(),
                     platform::RealPictureSizes(), &f.verdicts};
  const auto without_size = std::find_if(
      report.findings.begin(), report.findings.end(), [](const auto& finding) {
        return finding.kind == FindingKind::kImageWithoutSize;
      });
  ASSERT_NE(without_size, report.findings.end());
  // Two of the places are in index.html and one is in page.html; the counts below rest on this.
  ASSERT_EQ(without_size->places.size(), 3u);
  EXPECT_EQ(PlanFix(report, *without_size, sources, 1).fixes.size(), 1u);
  EXPECT_EQ(PlanFix(report, *without_size, sources).fixes.size(), 3u);
  const FixPlan like = PlanFixesLike(report, *without_size, sources);
  EXPECT_EQ(like.fixes.size(), 3u);
  // Changes are grouped by file, fixes are not: three fixes make two changes.
  EXPECT_EQ(like.changes.size(), 2u);  // index.html and page.html
}

// A document edited since the check is not fixed where its text moved,
// and one edited between the plan and the write is named, nothing written.
TEST(FindingFixTest, ADocumentChangedSinceTheCheckIsLeftAlone) {
  FixFixture f;
  const site::SiteReport report = f.Check();
  const std::string page = f.site.root() + "page.html";
  // The added line shifts every offset in page.html, so the positions in the report, taken before
  // it, no longer meet their text. The report must therefore be made before this write and the
  // plan after it.
  const std::string edited =
      "<p>a new first line</p>\n" + *platform::RealFileSystem().ReadFile(page);
  f.site.Write("page.html", edited);
  FixPlan plan = f.Plan(report, {FindingKind::kMissingAnchor});
  ASSERT_EQ(plan.not_fixed.size(), 1u);
  EXPECT_EQ(plan.not_fixed[0].place.document, "page.html");
  ASSERT_EQ(plan.changes.size(), 1u);  // index.html's two

  // Written after the plan, so the plan's `before` text no longer matches the disk and
  // ApplyChanges has to notice by itself.
  f.site.Write("index.html", "<p>rewritten meanwhile</p>");
  // Taken after the rewrite: what must survive is the newer text, not the fixture's.
  const auto before = TreeBytes(f.site.root());
  const ApplyOutcome applied =
      ApplyChanges(plan.changes, f.journal, platform::RealFileSystem(),
                   platform::RealFileMover());
  EXPECT_FALSE(applied.done);
  EXPECT_EQ(applied.changed,
            std::vector<std::string>{f.site.root() + "index.html"});
  EXPECT_EQ(TreeBytes(f.site.root()), before);
}

TEST(FindingFixTest, AFailureAtAnyStepLeavesTheTreeWhollyAsBefore) {
  // Has no upper bound: each round fails one change later, until fail_at lies beyond the last
  // change and the run succeeds.
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    FixFixture f;
    // A journal from an earlier run is put in place first, since a failed run must leave the older
    // undo usable.
    ASSERT_TRUE(
        platform::RealFileSystem().WriteFile(f.journal, "an older journal"));
    const auto before = TreeBytes(f.site.root());
    const FixPlan plan = f.Plan(f.Check(), AutomaticFixKinds());
    // Passed below as both file system and mover, so writes and renames share one count. Just one
    // change fails: with fail_at 2 the first succeeds, the second fails and the third succeeds
    // again, which lets the restoring writes go through.
    testing::FailingDisk disk(fail_at);
    const ApplyOutcome applied =
        ApplyChanges(plan.changes, f.journal, disk, disk);
    EXPECT_TRUE(applied.not_restored.empty());
    if (applied.done) {
      // Keeps the loop from ending early: failures at changes 1, 2 and 3 must each have been
      // reported, not passed over as success.
      EXPECT_GT(fail_at, 3);  // the journal, index.html, page.html, site.css
      break;
    }
    EXPECT_FALSE(applied.error.empty());
    EXPECT_EQ(TreeBytes(f.site.root()), before);
    EXPECT_EQ(*platform::RealFileSystem().ReadFile(f.journal),
              "an older journal");
  }
}

TEST(FindingFixTest, AFailingUndoLeavesTheFixesAsTheyWere) {
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    FixFixture f;
    const FixPlan plan = f.Plan(f.Check(), AutomaticFixKinds());
    // The fixes are applied on the real disk, so that the failure below can strike in the undo
    // alone.
    ASSERT_TRUE(ApplyChanges(plan.changes, f.journal,
                             platform::RealFileSystem(),
                             platform::RealFileMover())
                    .done);
    const auto fixed = TreeBytes(f.site.root());
    testing::FailingDisk disk(fail_at);
    const ApplyOutcome undone = UndoMove(f.journal, disk, disk);
    EXPECT_TRUE(undone.not_restored.empty());
    if (undone.done) break;
    // An undo that stops halfway has to put back the files it had already reverted: the tree is
    // wholly fixed or wholly undone, not a mix.
    EXPECT_EQ(TreeBytes(f.site.root()), fixed);
  }
}

}  // namespace
}  // namespace skeinly::fix
