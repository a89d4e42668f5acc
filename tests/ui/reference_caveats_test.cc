#include "ui/reference_caveats.h"

#include <gtest/gtest.h>

#include "scan/document_scan.h"
#include "support/temp_folder.h"

namespace skeinly::ui {
namespace {

// A page whose references the presence test finds, each judged as the site
// check judges it.
TEST(ReferenceCaveatsTest, FoundReferencesTheSiteCheckFindsWrong) {
  skeinly::testing::TempFolder site;
  site.Write("about.htm", "<h2 id=\"team\">Team</h2>");
  site.Write("img/Photo.JPG", "jpeg");
  site.Write("img/logo.gif", "gif");
  site.Write("sub/index.html", "<p>");
  site.Write("index.htm",
             "<h2 id=\"here\">\n"
             "<a href=\"about.htm#history\"><a href=\"about.htm#team\">\n"
             "<a href=\"#nowhere\"><a href=\"#here\"><a href=\"#top\">\n"
             "<a href=\"ABOUT.HTM\"><a href=\"sub/\"><a href=\"SUB/\">\n"
             "<a href=\"about.htm\"><a href=\"img/photo.jpg#x\">\n"
             "<img src=\"img/photo.jpg\"><img src=\"img\\logo.gif\">"
             "<img src=\"img/logo.gif\">");
  scan::TextBuffer editor1(platform::RealFileSystem());
  const scan::ScanResult scan =
      scan::ScanDocument(site.path(), {"about.htm", "index.htm"}, "index.htm",
                         editor1, platform::RealFileSystem());
  const ScanCaveats caveats = JudgeCaveats(
      scan, site.path(), editor1.WholeText(), platform::RealFileSystem());

  const auto words = [](const scan::PictureList& list,
                        const std::vector<ReferenceCaveat>& of) {
    std::vector<std::pair<std::string, std::string>> out;
    EXPECT_EQ(of.size(), list.Entries().size());
    for (std::size_t i = 0; i < of.size(); ++i) {
      out.emplace_back(list.Entries()[i].text, CaveatWords(of[i]));
    }
    return out;
  };
  const std::string here = "works only here: a web server will not find it; ";
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(words(scan.links, caveats.links),
            (Rows{{"about.htm#history", "the page has no anchor history"},
                  {"about.htm#team", ""},
                  {"#nowhere", "the page has no anchor nowhere"},
                  {"#here", ""},
                  {"#top", ""},
                  {"ABOUT.HTM", here + "the file is about.htm"},
                  {"sub/", ""},
                  {"SUB/", here + "the file is sub"},
                  {"about.htm", ""},
                  // A picture holds no anchors to look for.
                  {"img/photo.jpg#x", here + "the file is Photo.JPG"}}));
  EXPECT_EQ(words(scan.images, caveats.images),
            (Rows{{"img/photo.jpg", here + "the file is Photo.JPG"},
                  {"img\\logo.gif", here + "write / between folders"},
                  {"img/logo.gif", ""}}));
  // The statuses stay the scan's.
  for (const auto& entry : scan.images.Entries()) {
    EXPECT_EQ(entry.status, scan::LinkStatus::Found) << entry.text;
  }
}

}  // namespace
}  // namespace skeinly::ui
