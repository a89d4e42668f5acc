#include "scan/info_sizes.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::scan {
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
  add("images/logo.gif", "/site/images/logo.gif");  // the same file: once
  add("missing.gif", "/site/missing.gif");          // 0 bytes
  add("http://example.org/x.gif", "");              // remote: 0 bytes
  add("", "");

  // A srcset candidate is not what the first view loads.
  const int candidate = images.AddItem("images/big.png");
  images.SetKind(candidate, scan::HtmlReferenceKind::kSrcset);
  images.SetResolvedPath(candidate, "/site/My Pic.png");

  const InfoSizes sizes =
      MeasureDocument("/shown", "page.htm", scan::PictureList(), images, fs);
  EXPECT_EQ(sizes.document_size, 10);
  EXPECT_EQ(sizes.images_total_size, 204);
  EXPECT_EQ(sizes.images_count, 6);
  EXPECT_EQ(sizes.linked_size, 0);
}

// Style sheets and scripts count, with what the sheets import and name
// (against the sheet's own folder), each file once.
TEST(MeasureDocumentTest, StyleSheetsScriptsAndWhatTheSheetsName) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/site/page.htm", std::string(100, 'x'));
  fs.AddFile("/site/css/a.css",
             "@import 'b.css'; p { background: url(../img/bg.png) }"
             " q { background: url(gone.png) } r { background: url(a.css) }");
  fs.AddFile("/site/css/b.css", "s { background: url(font.woff) }");
  fs.AddFile("/site/css/font.woff", std::string(1000, 'f'));
  fs.AddFile("/site/img/bg.png", std::string(30, 'b'));
  fs.AddFile("/site/app.js", std::string(7, 'j'));
  scan::PictureList links;
  auto add = [&links](const char* text, scan::HtmlReferenceKind kind,
                      scan::LinkStatus status, const char* resolved) {
    const int row = links.AddItem(text);
    links.SetKind(row, kind);
    links.SetStatus(row, status);
    links.SetResolvedPath(row, resolved);
  };
  using K = scan::HtmlReferenceKind;
  add("css/a.css", K::kStylesheet, scan::LinkStatus::Found, "/site/css/a.css");
  add("CSS/A.CSS", K::kStylesheet, scan::LinkStatus::Found, "/site/css/a.css");
  add("app.js", K::kScript, scan::LinkStatus::Found, "/site/app.js");
  add("other.htm", K::kLink, scan::LinkStatus::Found, "/site/page.htm");
  scan::PictureList images;
  const int bg = images.AddItem("img/bg.png");
  images.SetResolvedPath(bg, "/site/img/bg.png");
  images.SetKind(bg, K::kBackground);

  const InfoSizes sizes =
      MeasureDocument("/site", "page.htm", links, images, fs);
  const std::int64_t sheets = fs.ReadFile("/site/css/a.css")->size() +
                              fs.ReadFile("/site/css/b.css")->size();
  EXPECT_EQ(sizes.images_total_size, 30);
  EXPECT_EQ(sizes.linked_size, sheets + 7 + 1000);  // bg.png counted once
  EXPECT_EQ(sizes.TotalSize(), 100 + 30 + sheets + 7 + 1000);
  std::vector<std::string> paths;
  for (const WeightPart& part : sizes.parts) paths.push_back(part.path);
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "/site/img/bg.png", "/site/css/a.css", "/site/css/b.css",
                       "/site/css/font.woff", "/site/app.js"}));
}

TEST(MeasureDocumentTest, UnmeasurableDocumentCountsZero) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/a.htm", "12345");
  scan::PictureList images;
  // In the root folder the document resolves without "//".
  EXPECT_EQ(MeasureDocument("/", "a.htm", images, images, fs).document_size, 5);
  EXPECT_EQ(MeasureDocument("/", "gone.htm", images, images, fs).document_size,
            0);
}

}  // namespace
}  // namespace skeinly::tools
