/*
 * Tests the steps that decide what a repeated site check has to read again. NamesThatCameOrWent
 * compares the folder listings of two walks; JudgeTarget takes such names, with a target's present
 * length and stamp, and tells whether verdicts about it may differ; PlanRecheck takes flags for
 * changed targets, document stamps and both trees, and sorts documents into those to read and
 * those whose record is kept. Trees, stamps and records are made by hand, so no disk is read. A
 * document's number is its place when the folders are walked in order.
 */
#include "site/recheck_plan.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::site {
namespace {

// Both path and relative end in a slash, except that the root's relative is empty, so a file's
// name can simply be appended. The name tests fill listing and the plan tests fill documents; each
// leaves the other empty.
SiteFolder Folder(std::string path, std::string relative,
                  std::vector<std::string> listing,
                  std::vector<std::string> documents = {}) {
  SiteFolder folder;
  folder.path = std::move(path);
  folder.relative = std::move(relative);
  folder.listing = std::move(listing);
  folder.documents = std::move(documents);
  return folder;
}

// The result maps a folder's full path to the folded names that differ there. When a.htm becomes
// A.htm, the old and the new spelling fold to one name, so the folder gets the single entry
// "a.htm". A folder that comes or goes appears twice: as a name in its parent, and under its own
// path with the names it holds.
TEST(NamesThatCameOrWentTest, NamesOfEachFolderWhoseListingChanged) {
  SiteTree before;
  before.folders = {Folder("/s/", "", {"a.htm", "img", "sub"}),
                    Folder("/s/img/", "img/", {"Logo.GIF", "x.gif"}),
                    Folder("/s/sub/", "sub/", {"c.htm"})};
  const struct {
    const char* what;
    std::vector<SiteFolder> now;
    ChangedNames names;
  } cases[] = {
      {"the same listings", before.folders, {}},
      {"a name comes, another goes; letter case folded",
       {Folder("/s/", "", {"a.htm", "img", "sub"}),
        Folder("/s/img/", "img/", {"PHOTO.jpg", "x.gif"}),
        Folder("/s/sub/", "sub/", {"c.htm"})},
       {{"/s/img/", {"logo.gif", "photo.jpg"}}}},
      {"a name changes only its letter case",
       {Folder("/s/", "", {"A.htm", "img", "sub"}),
        Folder("/s/img/", "img/", {"Logo.GIF", "x.gif"}),
        Folder("/s/sub/", "sub/", {"c.htm"})},
       {{"/s/", {"a.htm"}}}},
      {"a folder goes, and with it each of its names",
       {Folder("/s/", "", {"a.htm", "img"}),
        Folder("/s/img/", "img/", {"Logo.GIF", "x.gif"})},
       {{"/s/", {"sub"}}, {"/s/sub/", {"c.htm"}}}},
      {"a folder comes with its names",
       {Folder("/s/", "", {"a.htm", "img", "new", "sub"}),
        Folder("/s/img/", "img/", {"Logo.GIF", "x.gif"}),
        Folder("/s/new/", "new/", {"d.htm"}),
        Folder("/s/sub/", "sub/", {"c.htm"})},
       {{"/s/", {"new"}}, {"/s/new/", {"d.htm"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SiteTree now;
    now.folders = c.now;
    EXPECT_EQ(NamesThatCameOrWent(before, now), c.names);
  }
}

// What a verdict can tell apart is missing, empty or holding bytes; a
// measured picture also changes with its stamp; and a name that came or
// went on the way may make a path resolve elsewhere by letter case.
TEST(JudgeTargetTest, OnlyWhatAVerdictOrAPictureSizeCanTell) {
  // The stamps differ only in their second value, so a picture rewritten at the same length of 10
  // can be noticed by its stamp alone.
  const platform::FileStamp stamp{10, 1000};
  const platform::FileStamp later{10, 2000};
  // No length means that the file is missing, while 0 means that it is there but empty; the two
  // must stay distinct.
  auto target = [](std::optional<std::uint64_t> length) {
    TargetTable::Target t;
    t.path = "/s/sub/a.htm";
    t.length = length;
    return t;
  };
  // The stamp is set whether or not the picture was read. The same change of stamp therefore
  // counts when picture_read is true and is ignored when it is false.
  auto picture = [&](bool read) {
    TargetTable::Target t = target(10);
    t.path = "/s/img/p.gif";
    t.picture_read = read;
    t.picture_stamp = stamp;
    return t;
  };
  const struct {
    const char* what;
    TargetTable::Target before;
    TargetNow now;
    ChangedNames names;
    // In these cases measure_again is never set without verdicts. A measured picture that is
    // rewritten or gone sets both, while a plain file growing from 10 to 20 sets neither.
    bool verdicts;
    bool measure_again;
  } cases[] = {
      {"a file with bytes gets more", target(10), {20, {}}, {}, false, false},
      {"a missing file comes", target({}), {5, {}}, {}, true, false},
      {"a file goes", target(5), {{}, {}}, {}, true, false},
      {"an empty file gets bytes", target(0), {3, {}}, {}, true, false},
      {"a file is emptied", target(3), {0, {}}, {}, true, false},
      {"a measured picture keeps its length and stamp",
       picture(true),
       {10, stamp},
       {},
       false,
       false},
      {"a measured picture of the same length is rewritten",
       picture(true),
       {10, later},
       {},
       true,
       true},
      {"a measured picture goes", picture(true), {{}, {}}, {}, true, true},
      {"a picture never measured is rewritten",
       picture(false),
       {10, later},
       {},
       false,
       false},
      {"a folder on the way comes or goes",
       target(10),
       {10, {}},
       {{"/s/", {"sub"}}},
       true,
       false},
      {"its own name comes or goes in its folder",
       target(10),
       {10, {}},
       {{"/s/sub/", {"a.htm"}}},
       true,
       false},
      {"names come and go only elsewhere",
       target(10),
       {10, {}},
       {{"/s/", {"img"}}, {"/s/img/", {"a.htm"}}, {"/s/sub/", {"b.htm"}}},
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Names matter only along the target's own path. For "/s/sub/a.htm" that is "sub" in "/s/" and
    // "a.htm" in "/s/sub/"; either one sets verdicts though the length stays 10. An "a.htm" that
    // comes or goes in "/s/img/" does not.
    const TargetChange change = JudgeTarget(c.before, c.now, c.names);
    EXPECT_EQ(change.verdicts, c.verdicts);
    EXPECT_EQ(change.picture, c.measure_again);
  }

  // The path's names are folded as the folder's names are: a folder
  // written "SUB" that came on disk as "sub" changes the way of "SUB/a.htm".
  TargetTable::Target upper = target(10);
  upper.path = "/s/SUB/a.htm";
  EXPECT_TRUE(JudgeTarget(upper, {10, {}}, {{"/s/", {"sub"}}}).verdicts);
}

// The last check's records: "/s/" holds a.htm and b.htm, "/s/sub/" c.htm;
// each document's own target number is its index, and each leads to one
// target of its own (10 + index).
struct Last {
  Last() {
    tree.folders = {Folder("/s/", "", {}, {"a.htm", "b.htm"}),
                    Folder("/s/sub/", "sub/", {}, {"c.htm"})};
    for (std::size_t f = 0; f < tree.folders.size(); ++f) {
      for (const std::string& name : tree.folders[f].documents) {
        DocumentRecord record;
        record.folder = f;
        record.name = name;
        record.relative = tree.folders[f].relative + name;
        // Taken before the record is pushed, so the size is the index this record is about to get:
        // 0, 1, then 2.
        record.self = static_cast<std::uint32_t>(records.size());
        record.stamp = platform::FileStamp{100, 1};
        record.loaded = true;
        // Gives targets 10, 11 and 12, one to a document, so flagging target 10 as changed must
        // lead to document 0 alone.
        record.all_targets = {10 + record.self};
        records.push_back(record);
      }
    }
  }
  SiteTree tree;
  std::vector<DocumentRecord> records;
};

// What this check sees: the walk, each document's stamp by number, and the
// targets whose verdicts changed.
struct Now {
  // Starts out equal to the last check, with the stamp its records carry, so that a case's own
  // change is the only difference. The 16 flags cover target numbers 0 to 2 and 10 to 12. There
  // are three stamps even where a case's new tree has four documents: they go by the numbers of
  // the last check, not of the new walk.
  explicit Now(const Last& last)
      : tree(last.tree),
        stamps(3, platform::FileStamp{100, 1}),
        changed(16, 0) {}
  SiteTree tree;
  std::vector<std::optional<platform::FileStamp>> stamps;
  std::vector<char> changed;
};

TEST(PlanRecheckTest, KeepsTheRecordsOfWhatReadsAsBefore) {
  const struct {
    const char* what;
    // Takes both sides because one case changes what the last check left behind, the loaded mark
    // of a record, and not what is seen now.
    std::function<void(Now&, Last&)> change;
    std::vector<std::size_t> to_read;
    std::vector<std::string> gone;
  } cases[] = {
      {"nothing changed", [](Now&, Last&) {}, {}, {}},
      {"a document's stamp changed",
       [](Now& now, Last&) {
         now.stamps[1] = platform::FileStamp{100, 2};
       },
       {1},
       {}},
      {"a document went missing",
       [](Now& now, Last&) { now.stamps[2].reset(); },
       {2},
       {}},
      {"a target changed its verdicts",
       [](Now& now, Last&) { now.changed[10] = 1; },
       {0},
       {}},
      {"a document could not be read last time",
       [](Now&, Last& last) { last.records[2].loaded = false; },
       {2},
       {}},
      {"a document comes: its folder's documents are read",
       [](Now& now, Last&) {
         // The new walk numbers a.htm 0, b.htm 1, new.htm 2 and c.htm 3. The first three are read,
         // and c.htm, now number 3, keeps record 2.
         now.tree.folders[0].documents = {"a.htm", "b.htm", "new.htm"};
       },
       {0, 1, 2},
       {}},
      {"a document goes: the rest of its folder is read",
       [](Now& now, Last&) { now.tree.folders[0].documents = {"a.htm"}; },
       {0},
       {"b.htm"}},
      {"a folder goes with its documents",
       [](Now& now, Last&) { now.tree.folders.pop_back(); },
       {},
       {"sub/c.htm"}},
      {"a folder comes: only its documents are read",
       [](Now& now, Last&) {
         // Put between the two old folders, so that d.htm takes number 2 and pushes c.htm to 3.
         // The documents of the parent folder are still kept.
         now.tree.folders.insert(now.tree.folders.begin() + 1,
                                 Folder("/s/new/", "new/", {}, {"d.htm"}));
       },
       {2},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Last last;
    Now now(last);
    c.change(now, last);
    const RecheckPlan plan =
        PlanRecheck(last.tree, now.tree, last.records, now.stamps, now.changed,
                    /*jobs=*/2);
    EXPECT_EQ(plan.to_read, c.to_read);
    EXPECT_EQ(plan.gone, c.gone);
    // Every other document keeps the record of its own name.
    std::vector<std::string> names;
    // Walks folders and documents in the order that numbers them, so names[d] is the document that
    // kept_from[d] speaks of.
    for (const SiteFolder& folder : now.tree.folders) {
      for (const std::string& name : folder.documents) {
        names.push_back(folder.relative + name);
      }
    }
    ASSERT_EQ(plan.kept_from.size(), names.size());
    for (std::size_t d = 0; d < names.size(); ++d) {
      const bool read =
          std::find(c.to_read.begin(), c.to_read.end(), d) != c.to_read.end();
      if (read) {
        EXPECT_EQ(plan.kept_from[d], RecheckPlan::kRead) << names[d];
      } else {
        // Asserted before the value is used as an index: a document that should be kept but is
        // marked as read stops here.
        ASSERT_LT(plan.kept_from[d], last.records.size()) << names[d];
        // Compares names, not numbers, since a kept document's number may differ from its
        // record's.
        EXPECT_EQ(last.records[plan.kept_from[d]].relative, names[d]);
      }
    }
  }
}

}  // namespace
}  // namespace skeinly::site
