// Moves over a fixture site on disk: every reference follows (the site
// check finds nothing new), no other byte changes, undo gives the tree back
// byte for byte, and a failure at any step leaves it wholly as before.
#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fix/fix_support.h"
#include "fix/move_apply.h"
#include "fix/move_plan.h"
#include "fix/move_site.h"
#include "platform/ascii.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "site/site_check.h"
#include "site/site_config.h"
#include "site/site_fixture.h"
#include "support/run_unprivileged.h"
#include "support/temp_folder.h"

namespace skeinly::fix {
namespace {

using testing::FailingDisk;
using testing::Findings;
using testing::TempSite;
using testing::TreeBytes;

// The plan of a move as skeinly-fix makes it, with the site's skeinly.toml.
PlanOutcome Plan(const TempSite& site, const std::string& from,
                 const std::string& to) {
  const site::SiteConfigRead config =
      site::LoadSiteConfig(site.root(), platform::RealFileSystem());
  // EXPECT rather than ASSERT, as ASSERT cannot be used in a function that returns a value; after
  // a failed read the plan goes on with a default configuration.
  EXPECT_TRUE(config.config) << config.error;
  // The names are appended to the root without a separator, so root() has to end in a slash; from
  // and to are relative to it.
  return PlanMove(
      site.root(), site.root() + from, site.root() + to,
      platform::RealFileSystem(), platform::RealFileMover(),
      platform::RealFolderReader(),
      SiteRulesOf(config.config.value_or(site::SiteConfig{}), site.root()));
}

// The bytes of `after` outside the edits equal those of `before`.
void ExpectOnlyEditsDiffer(const std::string& before, const std::string& after,
                           const std::vector<ReferenceEdit>& edits) {
  // Walks both texts with one position each, old_at in before and new_at in after. The edits must
  // come in ascending order without overlap, with begin and end counted in before. For "<img
  // src=a.gif>" and an edit of bytes 9 to 14 that writes p/b.gif, old_at goes to 14 and new_at to
  // 9 + 7 = 16, where both texts have the closing bracket.
  std::size_t old_at = 0;
  std::size_t new_at = 0;
  for (const ReferenceEdit& edit : edits) {
    ASSERT_EQ(before.substr(old_at, edit.begin - old_at),
              after.substr(new_at, edit.begin - old_at));
    new_at += edit.begin - old_at;
    ASSERT_EQ(before.substr(edit.begin, edit.end - edit.begin), edit.old_text);
    ASSERT_EQ(after.substr(new_at, edit.new_text.size()), edit.new_text);
    new_at += edit.new_text.size();
    old_at = edit.end;
  }
  // The rest runs to the end of both texts, so bytes added or lost after the last edit fail as
  // well.
  EXPECT_EQ(before.substr(old_at), after.substr(new_at));
}

// The fixture site and a folder of its own for the journal.
struct MoveFixture {
  MoveFixture() { testing::WriteMoveSite(site); }
  TempSite site;
  testing::TempFolder state{"skeinly-state"};
  // Built from state, which therefore has to be declared first. It lies outside the site's root,
  // so TreeBytes of the site does not see the journal.
  const std::string journal = state.path() + "/journal";
};

// One move and what it must lead to; from and to are relative to the site's root, and what names
// the case in a failure message. The expected texts are a list of pairs and not a map because one
// file may be named several times.
struct MoveCase {
  const char* what;
  const char* from;
  const char* to;
  // Texts each named file (after the move) must hold.
  std::vector<std::pair<std::string, std::string>> holds;
};

// The first row shows how a target is read: sub is an existing folder, so the page lands at sub/a
// b.html, and the link ../a%20b.html#x in sub/page.html shrinks to a%20b.html#x as both pages now
// share a folder. A target of new/ names a folder by its final slash, while new/R&D 2.html is the
// new file name itself.
const std::vector<MoveCase>& MoveCases() {
  // Built on the first call and kept, so the reference returned stays valid. In the row that moves
  // sub2/based.html to the root, the base ../sub/ becomes sub/, the same folder seen from the new
  // place; the page's other links resolve through it and so keep their text.
  static const std::vector<MoveCase> cases = {
      {"a page into a subfolder with its name escaped as written",
       "a b.html",
       "sub",
       {{"index.html", "<a href=\"sub/a%20b.html#x\">"},
        {"sub/page.html", "<a href=\"a%20b.html#x\">"},
        {"sub/a b.html", "<a href=\"../index.html\">"},
        {"index.html",
         "<a href=\"HTTPS://WWW.Example.ORG/sub/a%20b.html?v=1#x\">"},
        {"index.html", "<script>var u = '<a href=\"a%20b.html\">';</script>"}}},
      {"a page up, its base-relative and own references re-based",
       "sub/page.html",
       "page2.html",
       {{"index.html", "<a class=nav href='page2.html?q=1'>"},
        {"index.html", "<!-- <a href=\"sub/page.html\">old</a> -->"},
        {"page2.html", "<a href=\"index.html\">home</a>"},
        {"page2.html", "<img alt=\"l\" src=\"img/logo.gif\" height=3 width=2>"},
        {"page2.html", "<a href=\"http://example.org/page2.html\">itself</a>"},
        {"page2.html", "src=http://example.org/img/logo.gif width=2"},
        {"sub2/based.html", "<a href=\"../page2.html\">"}}},
      {"a page sideways into a folder made for it, a space and & in the "
       "new name",
       "R&D.html",
       "new/R&D 2.html",
       {{"index.html", "<a href=new/R&amp;D%202.html>"},
        {"Case.html",
         "<a href=\"http://example.org/new/R&amp;D%202.html?a=1&amp;b=2\">"}}},
      {"a page into a folder named with a final \"/\", made for it",
       "Case.html",
       "new/",
       {{"index.html", "<a href=\"new/Case.html\">"},
        {"new/Case.html", "<a href=\"../index.html\">"}}},
      {"a folder renamed: the base element follows",
       "sub",
       "sect",
       {{"index.html", "href='sect/page.html?q=1'"},
        {"sub2/based.html", "<base href=\"../sect/\">"},
        {"sect/page.html", "<a href=\"../index.html\">"},
        {"sect/page.html", "<a href=\"http://example.org/sect/page.html\">"}}},
      {"a page whose name is not UTF-8, written escaped and as a byte",
       "caf\xe9.html",
       "sub2/caf\xe9 2.html",
       {{"index.html", "<a href=\"sub2/caf%E9%202.html\">"},
        {"sub/page.html", "<a href=\"../sub2/caf\xe9%202.html\">"}}},
      {"a rename in letter case only",
       "Case.html",
       "case.html",
       {{"index.html", "<a href=\"case.html\">"},
        {"case.html", "<a href=\"./index.html\">"}}},
      {"a page holding a base element, its base re-based",
       "sub2/based.html",
       "based.html",
       {{"index.html", "<a href=\"/based.html\">"},
        {"based.html", "<base href=\"sub/\">"},
        {"based.html", "<a href=\"page.html\">"},
        {"based.html", "<a href=\"../index.html#top\">"}}},
      {"a picture named in a style sheet's url()",
       "img/bg.gif",
       "pics/bg.gif",
       {{"css/site.css", "url(../pics/bg.gif)"}}},
      {"the pictures' folder renamed: addresses follow in pages and sheets",
       "img",
       "pics",
       {{"index.html", "<img src=\"pics/logo.gif\""},
        {"sub/page.html", "src=http://example.org/pics/logo.gif width=2"},
        {"css/site.css", "url(../pics/bg.gif)"},
        {"css/site.css", "url(https://www.example.org/pics/bg.gif)"}}},
      {"a folder of style sheets moved down: @import inside it stays",
       "css",
       "style/css",
       {{"index.html", "href=\"style/css/site.css\""},
        {"style/css/site.css", "@import url(\"more.css\");"},
        {"style/css/site.css", "url(../../img/bg.gif)"},
        {"style/css/site.css", "url(https://www.example.org/img/bg.gif)"}}},
  };
  return cases;
}

TEST(MoveTest, EveryReferenceFollowsAndUndoGivesTheTreeBack) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.what);
    MoveFixture f;
    const TempSite& site = f.site;
    // Without a clean start the empty list expected after the move would prove nothing.
    ASSERT_EQ(Findings(site.root()), std::vector<std::string>{});
    const auto before = TreeBytes(site.root());
    PlanOutcome planned = Plan(site, c.from, c.to);
    ASSERT_TRUE(planned.plan) << planned.error;
    const MovePlan& plan = *planned.plan;
    EXPECT_TRUE(plan.left_alone.empty());
    const std::string& journal = f.journal;
    const ApplyOutcome applied = ApplyMove(
        plan, journal, platform::RealFileSystem(), platform::RealFileMover());
    ASSERT_TRUE(applied.done) << applied.error;
    EXPECT_EQ(Findings(site.root()), std::vector<std::string>{});
    const auto after = TreeBytes(site.root());
    for (const auto& [file, text] : c.holds) {
      ASSERT_TRUE(after.count(file)) << file;
      EXPECT_NE(after.at(file).find(text), std::string::npos)
          << file << " lacks " << text << " in:\n"
          << after.at(file);
    }
    // Every file holds its old bytes but for the planned edits.
    std::size_t changed = 0;
    for (const auto& [file, bytes] : before) {
      // Maps an old path to its new one and cuts the root off again to get a key of after: when
      // sub becomes sect, sub/page.html turns into sect/page.html, and a path outside sub stays
      // the same.
      const std::string moved =
          MovedPath(plan, site.root() + file).substr(site.root().size());
      // Folder keys have no bytes to compare; whether folders come back is settled by the tree
      // comparison after the undo.
      if (file.ends_with('/')) continue;
      ASSERT_TRUE(after.count(moved)) << moved;
      // A change is filed under the path before the move, so the old name is looked up here. The
      // lambda's f is the change and hides the fixture f.
      auto change = std::find_if(
          plan.changes.begin(), plan.changes.end(),
          [&](const FileChange& f) { return f.path == site.root() + file; });
      if (change == plan.changes.end()) {
        EXPECT_EQ(after.at(moved), bytes) << file;
      } else {
        ++changed;
        ExpectOnlyEditsDiffer(bytes, after.at(moved), change->edits);
      }
    }
    // A planned change for a path that was not in the tree would match nothing in the loop; the
    // count brings it to light.
    EXPECT_EQ(changed, plan.changes.size());
    // The undo gets the journal and not the plan, so what it needs to know of the move must be in
    // that file.
    const ApplyOutcome undone = UndoMove(journal, platform::RealFileSystem(),
                                         platform::RealFileMover());
    ASSERT_TRUE(undone.done) << undone.error;
    EXPECT_EQ(TreeBytes(site.root()), before);
  }
}

// The rows share one site because planning is all that happens here and no move is applied. A
// refusal needs both signs: no plan, and an error text to show.
TEST(MoveTest, RefusesMovesThatCannotBeMade) {
  TempSite site;
  testing::WriteMoveSite(site);
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"missing.html", "x.html"},           // nothing there
      {"a b.html", "Case.html"},            // taken
      {"sub", "sub/deeper"},                // into itself
      {"a b.html", "../out.html"},          // outside the site
      {"a b.html", "a b.html"},             // the same
      {"a b.html", "img/logo.gif/x.html"},  // through a file
  };
  for (const auto& c : cases) {
    const PlanOutcome planned = Plan(site, c.from, c.to);
    EXPECT_FALSE(planned.plan) << c.from << " -> " << c.to;
    EXPECT_FALSE(planned.error.empty());
  }
}

// Every kind of reference, in every form the reader takes, follows the
// moved picture; each row is one document's reference before and after.
// The site's addresses are https://www.example.org/ and, a folder of its
// web server, http://example.org/site.
TEST(MoveTest, EveryReferenceKindAndFormFollows) {
  // Each page lies at the root beside a.gif, which goes to p/b.gif, so a plain relative reference
  // gains p/. Where the base itself names the picture, it moves to the folder p, and c.html has to
  // become ../c.html to reach the same file. An https address on example.org stays as written,
  // because the address given for that host is http.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"<img src=\"a.gif\" alt=x>", "<img src=\"p/b.gif\" alt=x>"},
      {"<img src=a.gif>", "<img src=p/b.gif>"},
      {"<img srcset=\"a.gif 1x, a.gif 2x\">",
       "<img srcset=\"p/b.gif 1x, p/b.gif 2x\">"},
      {"<picture><source srcset='a.gif'></picture>",
       "<picture><source srcset='p/b.gif'></picture>"},
      {"<meta http-equiv=refresh content=\"0; url=a.gif\">",
       "<meta http-equiv=refresh content=\"0; url=p/b.gif\">"},
      {"<p style=\"background: url(a.gif)\">",
       "<p style=\"background: url(p/b.gif)\">"},
      {"<style>p { background: url( 'a.gif' ) }</style>",
       "<style>p { background: url( 'p/b.gif' ) }</style>"},
      {"<link rel=icon href=\"./a.gif?v=2\">",
       "<link rel=icon href=\"p/b.gif?v=2\">"},
      {"<a href=\" a.gif \">", "<a href=\" p/b.gif \">"},
      {"<a href=\"A.GIF\">", "<a href=\"p/b.gif\">"},  // found ignoring case
      {"<a href=\"x/..\\a.gif\">", "<a href=\"p/b.gif\">"},
      {"<a href=\"a&#46;gif&#35;f\">", "<a href=\"p/b.gif&#35;f\">"},
      {"<td background=\"a.gif\">", "<td background=\"p/b.gif\">"},
      {"<video poster=a.gif src=v.mp4>", "<video poster=p/b.gif src=v.mp4>"},
      // Never a reference: left as written.
      {"<!-- <img src=a.gif> --><textarea><img src=a.gif></textarea>",
       "<!-- <img src=a.gif> --><textarea><img src=a.gif></textarea>"},
      {"<a href=\"http://example.com/a.gif\"></a>",
       "<a href=\"http://example.com/a.gif\"></a>"},
      // Written as one of the site's addresses: an address below the same
      // one, as the author wrote it.
      {"<img src=\"https://www.example.org/a.gif\">",
       "<img src=\"https://www.example.org/p/b.gif\">"},
      {"<img src='HTTPS://WWW.Example.ORG:443/a.gif?v=2#f'>",
       "<img src='HTTPS://WWW.Example.ORG:443/p/b.gif?v=2#f'>"},
      {"<a href=\" https://www.example.org/A.GIF?x=1&amp;y=2 \">",
       "<a href=\" https://www.example.org/p/b.gif?x=1&amp;y=2 \">"},
      // The other address, whose path is a folder of the web server.
      {"<img src=http://example.org/site/a.gif>",
       "<img src=http://example.org/site/p/b.gif>"},
      {"<p style=\"background: url(http://example.org/site/a.gif)\">",
       "<p style=\"background: url(http://example.org/site/p/b.gif)\">"},
      // Relative references below a base written as an address start from
      // the folder it names; a base naming the moved file follows it.
      {"<base href=\"http://example.org/site/\"><img src=a.gif>",
       "<base href=\"http://example.org/site/\"><img src=p/b.gif>"},
      {"<base href=\"https://www.example.org/a.gif\"><a href=\"c.html\">",
       "<base href=\"https://www.example.org/p/b.gif\"><a href=\"../c.html\">"},
      // Below no site address, or reaching another file: left as written.
      {"<img src=\"http://example.org/a.gif\"><img "
       "src=\"https://example.org/site/a.gif\">",
       "<img src=\"http://example.org/a.gif\"><img "
       "src=\"https://example.org/site/a.gif\">"},
      {"<base href=\"https://elsewhere.example/\"><img src=a.gif>",
       "<base href=\"https://elsewhere.example/\"><img src=a.gif>"},
      {"<a href=\"https://www.example.org/c.html\">",
       "<a href=\"https://www.example.org/c.html\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TempSite site;
    site.Write("a.gif", testing::GifBytes(1, 1));
    site.Write("c.html", "");
    site.Write("page.html", c.before);
    site.Write("skeinly.toml",
               "site-url = [\"https://www.example.org/\", "
               "\"http://example.org/site\"]\n");
    const PlanOutcome planned = Plan(site, "a.gif", "p/b.gif");
    ASSERT_TRUE(planned.plan) << planned.error;
    EXPECT_TRUE(planned.plan->left_alone.empty());
    // A page without edits is missing from changes, so the original text stands in for it.
    // Otherwise page.html is the one document with a reference, and the first change is its own.
    const std::string after = planned.plan->changes.empty()
                                  ? std::string(c.before)
                                  : planned.plan->changes[0].after;
    EXPECT_EQ(after, c.after);
  }
}

TEST(MoveTest, AFailureAtAnyStepLeavesTheTreeWhollyAsBefore) {
  // No upper bound is written down: each pass moves the failing step one further, and the loop
  // ends at the first pass whose move is done, which means that fail_at lies beyond the last step.
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    MoveFixture f;
    const TempSite& site = f.site;
    const std::string& journal = f.journal;
    // Put there to show that a failed move also gives back the journal of the move before; it goes
    // through the real file system and so does not count as a step.
    ASSERT_TRUE(
        platform::RealFileSystem().WriteFile(journal, "an older journal"));
    const auto before = TreeBytes(site.root());
    // Planned on the real disk, before the failing one exists, so the count starts with the first
    // step of ApplyMove. Neither deep nor deep/er is there, which adds folders that a failure has
    // to remove again.
    PlanOutcome planned = Plan(site, "sub", "deep/er/sect");
    ASSERT_TRUE(planned.plan) << planned.error;
    FailingDisk disk(fail_at);
    const ApplyOutcome applied = ApplyMove(*planned.plan, journal, disk, disk);
    EXPECT_TRUE(applied.not_restored.empty());
    if (applied.done) {
      // The pages are index.html, sub2/based.html and sub/page.html, the folders deep and deep/er:
      // with the journal at least 1 + 3 + 2 = 6 steps, so no fail_at up to 5 may let the move
      // succeed.
      EXPECT_GT(fail_at, 5);  // the journal, three pages, two folders
      EXPECT_EQ(Findings(site.root()), std::vector<std::string>{});
      break;
    }
    EXPECT_FALSE(applied.error.empty());
    EXPECT_EQ(TreeBytes(site.root()), before);
    EXPECT_EQ(*platform::RealFileSystem().ReadFile(journal),
              "an older journal");
  }
}

TEST(MoveTest, AFailingUndoLeavesTheMoveAsItWas) {
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    MoveFixture f;
    const TempSite& site = f.site;
    const std::string& journal = f.journal;
    PlanOutcome planned = Plan(site, "a b.html", "sub/c.html");
    ASSERT_TRUE(planned.plan);
    ASSERT_TRUE(ApplyMove(*planned.plan, journal, platform::RealFileSystem(),
                          platform::RealFileMover())
                    .done);
    const auto moved = TreeBytes(site.root());
    FailingDisk disk(fail_at);
    const ApplyOutcome undone = UndoMove(journal, disk, disk);
    EXPECT_TRUE(undone.not_restored.empty());
    if (undone.done) break;
    // A failed undo must not stop halfway: the tree is compared with the moved state and not with
    // the one before the move.
    EXPECT_EQ(TreeBytes(site.root()), moved);
  }
}

TEST(MoveTest, ARenameInLetterCaseOnlyIsUndoneWhereCaseIsIgnored) {
  MoveFixture f;
  const auto before = TreeBytes(f.site.root());
  PlanOutcome planned = Plan(f.site, "Case.html", "case.html");
  ASSERT_TRUE(planned.plan) << planned.error;
  // With 0 no step is meant to fail; the disk is here for ignore_case.
  FailingDisk disk(0);
  // When case is ignored, Case.html and case.html name one file, so a check whether the old name
  // is free finds the very file that is to be moved back. The undo must not take that for a
  // conflict.
  disk.ignore_case = true;
  ASSERT_TRUE(ApplyMove(*planned.plan, f.journal, disk, disk).done);
  const ApplyOutcome undone = UndoMove(f.journal, disk, disk);
  EXPECT_TRUE(undone.done) << undone.error;
  EXPECT_EQ(TreeBytes(f.site.root()), before);
}

TEST(MoveTest, AChangedOrReadOnlyFileIsNamedAndNothingIsWritten) {
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only);
    MoveFixture f;
    const TempSite& site = f.site;
    // The plan comes first and the page is altered after it, so the disk no longer matches what
    // the plan was made from when ApplyMove runs.
    PlanOutcome planned = Plan(site, "a b.html", "sub/c.html");
    ASSERT_TRUE(planned.plan);
    const std::string page = site.root() + "sub/page.html";
    if (read_only) {
      ASSERT_EQ(::chmod(page.c_str(), 0444), 0);
    } else {
      site.Write("sub/page.html", "<a href=\"../a%20b.html\">edited</a>");
    }
    // Taken after the edit or the change of mode, since that is the state a refused move has to
    // leave.
    const auto before = TreeBytes(site.root());
    const std::string& journal = f.journal;
    const auto apply = [&] {
      const ApplyOutcome applied =
          ApplyMove(*planned.plan, journal, platform::RealFileSystem(),
                    platform::RealFileMover());
      EXPECT_FALSE(applied.done);
      // The move also edits index.html, which is untouched, so exactly one path may be named, in
      // the list that fits the pass.
      EXPECT_EQ(read_only ? applied.write_protected : applied.changed,
                std::vector<std::string>{page});
      EXPECT_EQ(TreeBytes(site.root()), before);
    };
    // A mode binds only a user that is not root.
    if (read_only) {
      testing::RunUnprivileged(site.root(), apply);
    } else {
      apply();
    }
    // No journal may appear either: the refusal has to come before the first write.
    EXPECT_FALSE(platform::RealFileMover().Exists(journal));
  }
}

// A plan made on another thread tells each document read against the site's
// total, and a cancel stops it without a plan.
TEST(MoveTest, APlanReportsItsProgressAndStopsWhenCancelled) {
  MoveFixture f;
  std::vector<std::pair<std::size_t, std::size_t>> told;
  std::atomic<bool> cancel{false};
  // The callback sets the flag while the second document is being reported, so the stop comes at a
  // known point instead of depending on timing.
  PlanWatch watch{&cancel, [&](std::size_t read, std::size_t total) {
                    told.emplace_back(read, total);
                    if (read == 2) cancel = true;
                  }};
  // Takes watch by reference, so the callback put in below takes effect on the second call.
  const auto planned = [&] {
    return PlanMove(f.site.root(), f.site.root() + "a b.html",
                    f.site.root() + "sub/c.html", platform::RealFileSystem(),
                    platform::RealFileMover(), platform::RealFolderReader(), {},
                    watch);
  };
  PlanOutcome stopped = planned();
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.plan);
  ASSERT_EQ(told.size(), 2u);
  const std::size_t total = told.front().second;
  // With two documents or fewer the plan would be finished before the cancel could matter.
  EXPECT_GT(total, 2u);

  told.clear();
  // The flag is still set from the first run and would stop the second as well.
  cancel = false;
  watch.progress = [&](std::size_t read, std::size_t all) {
    told.emplace_back(read, all);
  };
  PlanOutcome whole = planned();
  EXPECT_FALSE(whole.cancelled);
  ASSERT_TRUE(whole.plan);
  ASSERT_EQ(told.size(), total);
  EXPECT_EQ(told.back(), std::make_pair(total, total));
}

}  // namespace
}  // namespace skeinly::fix
