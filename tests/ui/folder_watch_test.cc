/*
 * Tests how the window keeps up with a folder that changes on disk. PathsToWatch turns the shown
 * folder and a scan result into the folders and files to watch, and FollowDocument compares the
 * last scan with the disk and either does nothing, judges the links again or scans again. Its
 * tests change the fake files or the shown list and then call Follow. FollowDocument updates the
 * fixture's origin, scan and editor, so a second Follow in one test starts from what the first one
 * left.
 */
#include "ui/folder_watch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::ui {
namespace {

using scan::LinkStatus;

TEST(PathsToWatchTest,
     TheShownFolderTheDocumentAndEveryFolderItsEntriesPointInto) {
  scan::ScanResult scan;
  EXPECT_EQ(PathsToWatch("/site", scan), (WatchedPaths{{"/site"}, {}}))
      << "nothing scanned: the shown folder alone";

  scan.document_path = "/site/index.htm";
  const struct {
    scan::PictureList* list;
    const char* text;
    const char* resolved;
  } entries[] = {
      {&scan.links, "sub/a.htm", "/site/sub/a.htm"},
      {&scan.links, "sub/gone/b.htm", "/site/sub/gone/b.htm"},
      {&scan.links, "http://example.org/", ""},
      {&scan.images, "/pic.gif", "/pic.gif"},
  };
  // AddItem returns the new row, which SetResolvedPath then fills. The remote link has an empty
  // path and adds no folder, while /pic.gif adds its parent, the root.
  for (const auto& e : entries) {
    e.list->SetResolvedPath(e.list->AddItem(e.text), e.resolved);
  }
  // The folder list has moved on to another folder since the scan.
  EXPECT_EQ(
      PathsToWatch("/other", scan),
      (WatchedPaths{{"/", "/other", "/site", "/site/sub", "/site/sub/gone"},
                    {"/site/index.htm"}}));
}

class FollowDocumentTest : public testing::Test {
 protected:
  FollowDocumentTest() : editor_(fs_) {
    fs_.AddFile("/site/index.htm",
                "<a href=\"a.htm\">a</a><a href=\"b.htm\">b</a>");
    fs_.AddFile("/site/a.htm", "");
    origin_ = {"/site", "index.htm", {"a.htm", "index.htm"}, std::nullopt};
    scan_ = scan::ScanDocument(origin_.folder, origin_.files, origin_.entry,
                               editor_, fs_);
    // The stamp has to wait for the scan, which sets document_path. Without it the first Follow
    // could not tell an unchanged document from a changed one.
    origin_.document_stamp = fs_.Stamp(scan_.document_path);
    scan_.links.SetListIndex(1);  // b.htm, missing
  }

  // Passes shown_files_ as the list of /site, so a test imitates a folder read again by changing
  // that member first.
  Followed Follow(bool force = false) {
    return FollowDocument(origin_, "/site", shown_files_, force, scan_, editor_,
                          fs_);
  }

  fakes::FakeFileSystem fs_;
  scan::TextBuffer editor_;
  ScanOrigin origin_;
  scan::ScanResult scan_;
  std::vector<std::string> shown_files_ = {"a.htm", "index.htm"};
};

TEST_F(FollowDocumentTest, AFileMadeBesideTheDocumentIsJudgedAgain) {
  EXPECT_EQ(Follow(), Followed::kNothing);
  fs_.AddFile("/site/b.htm", "");
  shown_files_ = {"a.htm", "b.htm", "index.htm"};
  EXPECT_EQ(Follow(), Followed::kRechecked);
  EXPECT_EQ(scan_.links.Status(1), LinkStatus::Found);
  EXPECT_EQ(origin_.files, shown_files_) << "judged by the list shown now";
  EXPECT_EQ(scan_.links.ListIndex(), 1);
}

TEST_F(FollowDocumentTest,
       AChangedDocumentIsScannedAgainKeepingTheSelectionByText) {
  // Adding the same path again replaces the text and changes the stamp. b.htm goes from row 1 to
  // row 2, so a selection kept by row number would land on d.htm.
  fs_.AddFile("/site/index.htm",
              "<a href=\"c.htm\">c</a><a href=\"d.htm\">d</a>"
              "<a href=\"b.htm\">b</a>");
  EXPECT_EQ(Follow(), Followed::kRescanned);
  ASSERT_EQ(scan_.links.ListCount(), 3);
  EXPECT_EQ(scan_.links.ListIndex(), 2) << "b.htm moved down";
  EXPECT_NE(editor_.WholeText().find("c.htm"), std::string::npos);
  EXPECT_EQ(Follow(), Followed::kNothing) << "the new stamp is kept";
  EXPECT_EQ(Follow(/*force=*/true), Followed::kRescanned);
}

TEST_F(FollowDocumentTest, AGoneDocumentKeepsItsLists) {
  fs_.RemoveFile("/site/index.htm");
  fs_.RemoveFile("/site/a.htm");
  shown_files_ = {};  // the folder read again
  // With no document left to read, even a forced call only judges the old links again.
  EXPECT_EQ(Follow(/*force=*/true), Followed::kRechecked);
  ASSERT_EQ(scan_.links.ListCount(), 2);
  EXPECT_EQ(scan_.links.Status(0), LinkStatus::NotFound);
  EXPECT_EQ(scan_.document_path, "/site/index.htm");
}

}  // namespace
}  // namespace skeinly::ui
