/*
 * Tests how a written list of finding kinds becomes a FailOn, when a report fails under it, and
 * which kinds the entries of one scanned document amount to. Policies are compared as sets, by
 * asking a FailOn about one kind after another. The document tests build a scan::ScanResult by
 * hand: a reference is added first, then its status and note are set through the index AddItem
 * returned. DocumentFindingKinds then reads that result, with a table of remote verdicts or with a
 * null pointer in its place.
 */
#include "site/exit_policy.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/remote_check.h"
#include "scan/document_scan.h"
#include "scan/remote_verdicts.h"

namespace skeinly::site {
namespace {

// Turns a policy into a set, so that a failed comparison shows the kinds that differ. Only kinds
// listed in kAllFindingKinds are asked about.
std::set<FindingKind> KindsOf(const FailOn& fail_on) {
  std::set<FindingKind> kinds;
  for (FindingKind kind : kAllFindingKinds) {
    if (fail_on.Fails(kind)) kinds.insert(kind);
  }
  return kinds;
}

// The documented default: what breaks for a visitor, and what could not be
// read, fails; the warnings do not.
const std::set<FindingKind> kDefault = {
    FindingKind::kMissingFile,        FindingKind::kMissingAnchor,
    FindingKind::kFolderWithoutIndex, FindingKind::kEmptyTarget,
    FindingKind::kWorksOnlyHere,      FindingKind::kUnreadable,
    FindingKind::kRemoteBroken};

// Blanks and tabs around an item are dropped, and a kind named twice counts once. "default" and
// "all" are items like the others and join what stands beside them: "default,orphan" gives the
// seven default kinds and kOrphan, eight in all.
TEST(FailOnTest, ReadsKindLists) {
  std::set<FindingKind> all(kAllFindingKinds.begin(), kAllFindingKinds.end());
  std::set<FindingKind> default_and_orphan = kDefault;
  default_and_orphan.insert(FindingKind::kOrphan);
  const struct {
    const char* text;
    std::set<FindingKind> kinds;
  } cases[] = {
      {"default", kDefault},
      {"all", all},
      {"none", {}},
      {" none ", {}},
      {"orphan", {FindingKind::kOrphan}},
      {"missing-file,orphan",
       {FindingKind::kMissingFile, FindingKind::kOrphan}},
      {" leaves-site , remote-moved\t",
       {FindingKind::kLeavesSite, FindingKind::kRemoteMoved}},
      {"orphan,orphan", {FindingKind::kOrphan}},
      {"default,orphan", default_and_orphan},
      {"orphan,all", all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const FailOnParse parsed = ParseFailOn(c.text);
    // The parse must have succeeded before the next check dereferences the optional, so this ends
    // the test instead of carrying on.
    ASSERT_TRUE(parsed.fail_on) << parsed.error;
    EXPECT_EQ(KindsOf(*parsed.fail_on), c.kinds);
    EXPECT_EQ(parsed.error, "");
  }
  EXPECT_EQ(KindsOf(FailOn::Default()), kDefault);
  // Every kind is named as the reports name it.
  for (FindingKind kind : kAllFindingKinds) {
    // A round trip through the name: two kinds sharing one name, or a name the reader does not
    // know, would fail here.
    EXPECT_EQ(FindingKindFromName(FindingKindName(kind)), kind);
  }
}

// A refused list leaves fail_on empty and explains itself in error. Names match exactly, letter
// case included, and a blank does not separate items, so "missing-file orphan" is one unknown
// name. An empty item is shown by quoting the whole text, and "none" is refused beside another
// kind whether it comes first or last.
TEST(FailOnTest, RefusesWithTheItemNamed) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "an empty kind in \"\""},
      {"orphan,", "an empty kind in \"orphan,\""},
      {"orphan,,leaves-site", "an empty kind in \"orphan,,leaves-site\""},
      {"missing", "unknown finding kind \"missing\""},
      {"Orphan", "unknown finding kind \"Orphan\""},
      {"orphan,broken", "unknown finding kind \"broken\""},
      {"missing-file orphan", "unknown finding kind \"missing-file orphan\""},
      {"none,orphan", "\"none\" cannot be combined with other kinds"},
      {"all,none", "\"none\" cannot be combined with other kinds"},
  };
  for (const auto& c : cases) {
    const FailOnParse parsed = ParseFailOn(c.text);
    EXPECT_FALSE(parsed.fail_on) << c.text;
    EXPECT_EQ(parsed.error, c.error) << c.text;
  }
}

// One finding of a named kind is enough. The first two findings are outside the default, so only
// the third, kWorksOnlyHere, makes the default policy fail.
TEST(FailOnTest, AReportFailsOnAFindingOfANamedKind) {
  SiteReport report;
  report.findings.push_back({FindingKind::kOrphan, "old.htm", "", {}});
  report.findings.push_back({FindingKind::kLeavesSite, "/x", "", {}});
  EXPECT_FALSE(Fails(report, FailOn::Default()));
  EXPECT_TRUE(Fails(report, *ParseFailOn("orphan").fail_on));
  EXPECT_FALSE(Fails(report, *ParseFailOn("none").fail_on));
  report.findings.push_back({FindingKind::kWorksOnlyHere, "Page.htm", "", {}});
  EXPECT_TRUE(Fails(report, FailOn::Default()));
  // Without findings even the strictest policy passes.
  EXPECT_FALSE(Fails(SiteReport(), FailOn::All()));
}

// One document's entries as the scan leaves them, and the kinds they are.
TEST(DocumentFindingKindsTest, EachEntryIsTheKindTheSiteCheckWouldSay) {
  struct Entry {
    const char* text;
    scan::LinkStatus status;
    scan::StatusNote note;
  };
  const struct {
    const char* name;
    std::vector<Entry> links;
    std::vector<Entry> images;
    std::vector<FindingKind> kinds;
  } cases[] = {
      {"all found",
       {{"a.htm", scan::LinkStatus::Found, scan::StatusNote::kNone}},
       {{"a.gif", scan::LinkStatus::Found, scan::StatusNote::kNone}},
       {}},
      {"missing link and image",
       {{"gone.htm", scan::LinkStatus::NotFound, scan::StatusNote::kNone}},
       {{"gone.gif", scan::LinkStatus::NotFound, scan::StatusNote::kNone}},
       {FindingKind::kMissingFile}},
      {"folder without index",
       {{"sub/", scan::LinkStatus::NotFound,
         scan::StatusNote::kFolderWithoutIndexPage}},
       {},
       {FindingKind::kFolderWithoutIndex}},
      {"remote link and image not asked",
       {{"http://h/ok", scan::LinkStatus::NoURL, scan::StatusNote::kNone},
        {"mailto:a@b", scan::LinkStatus::NoURL, scan::StatusNote::kNone}},
       {{"http://h/a.gif", scan::LinkStatus::NotFound,
         scan::StatusNote::kImageNotLocal}},
       {FindingKind::kRemoteNotChecked}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scan::ScanResult result;
    for (const Entry& e : c.links) {
      const int i = result.links.AddItem(e.text);
      result.links.SetStatus(i, e.status);
      result.links.SetNote(i, e.note);
    }
    for (const Entry& e : c.images) {
      const int i = result.images.AddItem(e.text);
      result.images.SetStatus(i, e.status);
      result.images.SetNote(i, e.note);
    }
    // Without verdicts, remote references count as not checked. Each kind is given once however
    // many entries have it: the last case has two links and an image but one kRemoteNotChecked.
    // That image is NotFound, yet its kImageNotLocal note keeps it from counting as a missing
    // file.
    EXPECT_EQ(DocumentFindingKinds(result, nullptr), c.kinds);
  }
}

TEST(DocumentFindingKindsTest, RemoteReferencesAreTheirVerdicts) {
  scan::ScanResult result;
  for (const char* url :
       {"http://h/ok", "http://h/gone", "http://h/moved", "mailto:a@b"}) {
    result.links.AddItem(url);
  }
  const int image = result.images.AddItem("http://h/gone.gif");
  result.images.SetStatus(image, scan::LinkStatus::NotFound);
  result.images.SetNote(image, scan::StatusNote::kImageNotLocal);

  scan::RemoteVerdicts verdicts;
  platform::RemoteResult ok;
  ok.verdict = platform::RemoteVerdict::Reachable;
  verdicts.Store("http://h/ok", ok);
  // Only one address has a verdict so far. Reachable adds no kind, and the references still
  // without a verdict share a single kRemoteNotChecked.
  EXPECT_EQ(DocumentFindingKinds(result, &verdicts),
            std::vector<FindingKind>({FindingKind::kRemoteNotChecked}));

  platform::RemoteResult broken;
  broken.verdict = platform::RemoteVerdict::Broken;
  platform::RemoteResult moved;
  moved.verdict = platform::RemoteVerdict::MovedPermanently;
  verdicts.Store("http://h/gone", broken);
  verdicts.Store("http://h/gone.gif", broken);
  // The broken link and the broken image now give one kRemoteBroken between them. The expected
  // vector also fixes the order: mailto: was the last link added, yet its kind comes first, so the
  // order is not that of the references.
  verdicts.Store("http://h/moved", moved);
  // mailto: is never asked: it stays not checked.
  EXPECT_EQ(DocumentFindingKinds(result, &verdicts),
            std::vector<FindingKind>({FindingKind::kRemoteNotChecked,
                                      FindingKind::kRemoteBroken,
                                      FindingKind::kRemoteMoved}));
}

}  // namespace
}  // namespace skeinly::site
