#include "tools/info_sizes.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::tools {
namespace {

TEST(MeasureDocumentTest, SumsTheDocumentAndTheFilesTheScanLookedAt) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/site/page.htm", std::string(1000, 'x'));
  fs.AddFile("/site/images/logo.gif", std::string(200, 'g'));
  fs.AddFile("/site/My Pic.png", std::string(4, 'p'));
  // A same-named picture beside the folder passed in is not the one the
  // scan found, and neither is one the joined reference would name there.
  fs.AddFile("/shown/images/logo.gif", std::string(7000, 'o'));
  fs.AddFile("/shown/IMAGES/LOGO.GIF", std::string(9000, 'o'));
  fs.AddFile("/shown/page.htm", std::string(10, 'x'));
  scan::PictureList images;
  auto add = [&images](const char* text, const char* resolved) {
    images.SetResolvedPath(images.AddItem(text), resolved);
  };
  add("IMAGES/LOGO.GIF", "/site/images/logo.gif");  // case differs on disk
  add("My%20Pic.png#top", "/site/My Pic.png");      // escapes and fragment
  add("images/logo.gif", "/site/images/logo.gif");  // the same file twice
  add("missing.gif", "/site/missing.gif");          // 0 bytes
  add("http://example.org/x.gif", "");              // remote: 0 bytes
  add("", "");

  const InfoSizes sizes = MeasureDocument("/shown", "page.htm", images, fs);
  EXPECT_EQ(sizes.document_size, 10);
  EXPECT_EQ(sizes.images_total_size, 404);
  EXPECT_EQ(sizes.images_count, 6);
}

TEST(MeasureDocumentTest, UnmeasurableDocumentCountsZero) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/a.htm", "12345");
  scan::PictureList images;
  // In the root folder the document resolves without "//".
  EXPECT_EQ(MeasureDocument("/", "a.htm", images, fs).document_size, 5);
  EXPECT_EQ(MeasureDocument("/", "gone.htm", images, fs).document_size, 0);
}

}  // namespace
}  // namespace skeinly::tools
