#include "scan/status_recheck.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::scan {
namespace {

using Entries = std::vector<std::pair<std::string, LinkStatus>>;

Entries EntriesOf(const PictureList& list) {
  Entries out;
  for (const PictureList::Entry& entry : list.Entries()) {
    out.emplace_back(entry.text, entry.status);
  }
  return out;
}

constexpr char kPage[] =
    R"(<A HREF="new.htm">n</A><A HREF="old.htm">o</A><A HREF="mailto:a@b">)"
    R"(<IMG SRC="pic.gif" ALT="p"><IMG SRC="gone.gif" ALT="g">)";

TEST(StatusRecheckTest, FollowsTheDiskWithoutReadingTheDocument) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/web/index.htm", kPage);
  fs.AddFile("/web/old.htm", "old");
  fs.AddFile("/web/gone.gif", "GIF89a");
  TextBuffer editor1(fs);
  ScanResult result =
      ScanDocument("/web", {"index.htm", "old.htm"}, "index.htm", editor1, fs);
  result.links.SetListIndex(1);
  result.images.SetListIndex(0);
  const std::vector<std::string> alt_before = result.alt_list;

  // Another program makes one page and one picture and deletes the others;
  // the document's text changes too, which the recheck must not pick up.
  fs.AddFile("/web/new.htm", "new");
  fs.AddFile("/web/pic.gif", "GIF89a");
  fs.RemoveFile("/web/old.htm");
  fs.RemoveFile("/web/gone.gif");
  fs.AddFile("/web/index.htm", "<A HREF=\"other.htm\">");
  fs.ResetCounts();
  EXPECT_TRUE(RecheckStatuses(result, "/web", {"index.htm", "new.htm"}, fs));

  EXPECT_EQ(fs.ReadQueries(), 0);
  EXPECT_EQ(EntriesOf(result.links),
            (Entries{{"new.htm", LinkStatus::Found},
                     {"old.htm", LinkStatus::NotFound},
                     {"mailto:a@b", LinkStatus::NoURL}}));
  EXPECT_EQ(EntriesOf(result.images),
            (Entries{{"pic.gif", LinkStatus::Found},
                     {"gone.gif", LinkStatus::NotFound}}));
  EXPECT_EQ(result.images.EntryAt(0).resolved_path, "/web/pic.gif");
  EXPECT_EQ(result.links.ListIndex(), 1);
  EXPECT_EQ(result.images.ListIndex(), 0);
  EXPECT_EQ(result.alt_list, alt_before);

  // Nothing changed since: the caller need not redraw.
  EXPECT_FALSE(RecheckStatuses(result, "/web", {"index.htm", "new.htm"}, fs));
}

// The note follows the disk with the status: a folder that gets its index
// page is no longer "without an index page".
TEST(StatusRecheckTest, NotesFollowTheDiskToo) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/web/index.htm", R"(<A HREF="howto/">)");
  fs.AddFolder("/web/howto");
  TextBuffer editor1(fs);
  ScanResult result =
      ScanDocument("/web", {"index.htm"}, "index.htm", editor1, fs);
  ASSERT_EQ(result.links.EntryAt(0).note, StatusNote::kFolderWithoutIndexPage);

  fs.AddFile("/web/howto/index.html", "how");
  EXPECT_TRUE(RecheckStatuses(result, "/web", {"index.htm"}, fs));
  const PictureList::Entry& link = result.links.EntryAt(0);
  EXPECT_EQ(link.status, LinkStatus::Found);
  EXPECT_EQ(link.resolved_path, "/web/howto/index.html");
  EXPECT_EQ(link.note, StatusNote::kFolderIndexPage);
}

}  // namespace
}  // namespace skeinly::scan
