#include "tools/info_sizes.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::tools {
namespace {

TEST(MeasureDocumentTest, SumsTheDocumentAndEveryListedImage) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/site/page.htm", std::string(1000, 'x'));
  fs.AddFile("/site/images/logo.gif", std::string(200, 'g'));
  fs.AddFile("/site/bg.gif", std::string(30, 'b'));
  fs.AddFile("/site/My Pic.png", std::string(4, 'p'));
  scan::PictureList images;
  images.AddItem("bg.gif");
  images.AddItem("IMAGES/LOGO.GIF");           // letter case differs on disk
  images.AddItem("My%20Pic.png#top");          // escapes and fragment
  images.AddItem("missing.gif");               // 0 bytes
  images.AddItem("http://example.org/x.gif");  // remote: 0 bytes
  images.AddItem("");

  const InfoSizes sizes = MeasureDocument("/site", "page.htm", images, fs);
  EXPECT_EQ(sizes.document_size, 1000);
  EXPECT_EQ(sizes.images_total_size, 234);
  EXPECT_EQ(sizes.images_count, 6);
}

TEST(MeasureDocumentTest, UnmeasurableDocumentCountsZero) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/a.gif", "12345");
  scan::PictureList images;
  images.AddItem("a.gif");
  // In the root folder the document and images resolve without "//".
  const InfoSizes sizes = MeasureDocument("/", "gone.htm", images, fs);
  EXPECT_EQ(sizes.document_size, 0);
  EXPECT_EQ(sizes.images_total_size, 5);
}

}  // namespace
}  // namespace skeinly::tools
