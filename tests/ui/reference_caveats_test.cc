/*
 * Tests the warnings given for references that the scan did find on disk: an anchor the page
 * lacks, or a spelling that a web server would not accept. Each test writes a real temporary site,
 * scans index.htm, and hands the scan and the text of the same buffer to JudgeCaveats. The caveats
 * come back in lists parallel to the scan's links and images, so entry i of one belongs to entry i
 * of the other. The second test also runs SiteCheck over the same folder and compares the two
 * verdicts.
 */
#include "ui/reference_caveats.h"

#include <atomic>
#include <map>

#include <gtest/gtest.h>

#include "platform/pictures/real_picture_sizes.h"
#include "scan/document_scan.h"
#include "site/site_check.h"
#include "support/temp_folder.h"

namespace skeinly::ui {
namespace {

// A page whose references the presence test finds, each judged as the site
// check judges it.
TEST(ReferenceCaveatsTest, FoundReferencesTheSiteCheckFindsWrong) {
  // about.htm has the one anchor "team", and Photo.JPG has capitals that the references below
  // lack; the links to sub/ rely on its index.html.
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
  // Empty until ScanDocument reads the page into it, so WholeText may be asked only after the
  // scan.
  scan::TextBuffer editor1(platform::RealFileSystem());
  const scan::ScanResult scan =
      scan::ScanDocument(site.path(), {"about.htm", "index.htm"}, "index.htm",
                         editor1, platform::RealFileSystem());
  const ScanCaveats caveats = JudgeCaveats(
      scan, site.path(), editor1.WholeText(), platform::RealFileSystem());

  // Pairs each reference with its caveat's words, so that a failure names the reference. Empty
  // words mean no caveat.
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
  // The links in page order. "#top" passes though no element has that id, because in HTML it means
  // the top of the page. For "SUB/" the words name the folder, not the index page in it.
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
  // In the second row the letter case is right and only the backslash is wrong, so the words speak
  // of the separator and not of a file name.
  EXPECT_EQ(words(scan.images, caveats.images),
            (Rows{{"img/photo.jpg", here + "the file is Photo.JPG"},
                  {"img\\logo.gif", here + "write / between folders"},
                  {"img/logo.gif", ""}}));
  // The statuses stay the scan's.
  for (const auto& entry : scan.images.Entries()) {
    // A caveat comes on top of the status: a reference that works only here still counts as found.
    EXPECT_EQ(entry.status, scan::LinkStatus::Found) << entry.text;
  }
}

// The window and the site check judge a reference that works only here by
// one rule: the same verdict and the same spelling, for links and images.
TEST(ReferenceCaveatsTest, AgreesWithTheSiteCheck) {
  // The spelling is the whole reference as it ought to be written; on_disk is the shorter name the
  // window shows. For "upper/" that is INDEX.HTML alone, but for "UPPER/", where the folder is
  // wrong too, it is upper/INDEX.HTML.
  struct Case {
    std::string reference;
    std::string spelling;  // empty: it works as written
    std::string on_disk;
  };
  // The advice changes only what is wrong: "sub/PAGE.HTM?x#y" keeps its query and fragment, "%20"
  // stays escaped and "sub/../" is not shortened. "LOWER" also gains the slash of a folder, and
  // "&#92;" is a backslash written as a character reference.
  const Case cases[] = {
      {"lower/", "", ""},
      {"LOWER/", "lower/", "lower"},
      {"LOWER", "lower/", "lower"},
      // An index page a server would not serve for the folder.
      {"upper/", "upper/INDEX.HTML", "INDEX.HTML"},
      {"UPPER/", "upper/INDEX.HTML", "upper/INDEX.HTML"},
      {"sub/page.htm", "", ""},
      {"sub\\page.htm", "sub/page.htm", "page.htm"},
      {"sub&#92;page.htm", "sub/page.htm", "page.htm"},
      {"other/page.htm", "Other/Page.htm", "Other/Page.htm"},
      {"sub/PAGE.HTM?x#y", "sub/page.htm?x#y", "page.htm"},
      {"img/photo.jpg#x", "img/Photo.JPG#x", "Photo.JPG"},
      {"sub/../img/photo.jpg", "sub/../img/Photo.JPG", "Photo.JPG"},
      {"img/my%20photo.png", "img/My%20Photo.png", "My Photo.png"},
  };
  skeinly::testing::TempFolder site;
  site.Write("upper/INDEX.HTML", "<p>");
  site.Write("lower/index.html", "<p>");
  site.Write("sub/page.htm", "<p>");
  site.Write("Other/Page.htm", "<p>");
  site.Write("img/Photo.JPG", "jpeg");
  site.Write("img/My Photo.png", "png");
  std::string page;
  for (const Case& c : cases) {
    page += "<a href=\"" + c.reference + "\">";
    // Every case becomes a link; the two that begin with img/ become images as well, so both lists
    // judge the same reference. "sub/../img/photo.jpg" stays a link only.
    if (c.reference.starts_with("img/")) {
      page += "<img alt=\"\" src=\"" + c.reference + "\">";
    }
    page += "\n";
  }
  site.Write("index.htm", page);

  std::map<std::string, std::string> advice;  // reference -> the check's
  site::SiteCheckOptions options;
  options.site_folder = site.path();
  site::SiteCheck check(options, platform::RealFileSystem(),
                        platform::RealFolderReader(),
                        platform::RealPictureSizes());
  std::atomic<bool> cancel{false};
  for (const site::Finding& finding : check.Run(cancel).findings) {
    // The check may report other kinds too; only this one is compared with the window's caveats.
    if (finding.kind != site::FindingKind::kWorksOnlyHere) continue;
    for (const site::Place& place : finding.places) {
      // emplace keeps the first advice for a reference, so the next line catches a second place
      // that was advised differently.
      const auto [at, added] = advice.emplace(place.reference, finding.advice);
      EXPECT_EQ(at->second, finding.advice) << place.reference;
    }
  }

  scan::TextBuffer editor1(platform::RealFileSystem());
  const scan::ScanResult scan =
      scan::ScanDocument(site.path(), {"index.htm"}, "index.htm", editor1,
                         platform::RealFileSystem());
  const ScanCaveats caveats = JudgeCaveats(
      scan, site.path(), editor1.WholeText(), platform::RealFileSystem());
  std::map<std::string, ReferenceCaveat> window;
  // ASSERT_EQ returns from the function it stands in and so needs one that returns void, as this
  // lambda does. The lambda in the first test returns a value and uses EXPECT_EQ instead.
  const auto add = [&](const scan::PictureList& list,
                       const std::vector<ReferenceCaveat>& of) {
    ASSERT_EQ(of.size(), list.Entries().size());
    for (std::size_t i = 0; i < of.size(); ++i) {
      EXPECT_EQ(list.Entries()[i].status, scan::LinkStatus::Found)
          << list.Entries()[i].text;
      const auto [at, added] = window.emplace(list.Entries()[i].text, of[i]);
      // An image and a link of one reference are judged alike.
      if (!added) {
        EXPECT_EQ(at->second, of[i]) << at->first;
      }
    }
  };
  // Links go in first, so "img/photo.jpg#x" is stored as a link and then compared when the images
  // are added.
  add(scan.links, caveats.links);
  add(scan.images, caveats.images);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    // Keyed by the reference as the page writes it, escapes included; at() throws if the scan did
    // not list it.
    const ReferenceCaveat& caveat = window.at(c.reference);
    if (c.spelling.empty()) {
      EXPECT_EQ(caveat.caveat, Caveat::kNone);
      EXPECT_FALSE(advice.contains(c.reference));
      continue;
    }
    EXPECT_EQ(caveat.caveat, Caveat::kWorksOnlyHere);
    // A reference the check did not report gives an empty string here, so the comparison fails and
    // shows it.
    EXPECT_EQ(advice[c.reference], "write it as " + c.spelling);
    EXPECT_EQ(caveat.spelling, c.spelling);
    EXPECT_EQ(caveat.detail, c.on_disk);
  }
}

}  // namespace
}  // namespace skeinly::ui
