#include "site/site_check.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "scan/document_scan.h"
#include "scan/info_sizes.h"
#include "scan/path_rules.h"
#include "scan/text_buffer.h"
#include "scan/transfer_time.h"
#include "site/ci_reports.h"
#include "site/exit_policy.h"
#include "site/site_fixture.h"
#include "site/site_report.h"
#include "site/site_walk.h"
#include "support/fake_picture_sizes.h"
#include "support/read_hook_file_system.h"
#include "tools/estimate.h"
#include "ui/navigation.h"

namespace skeinly::site {
// Places read as "document:line:column reference" in failure messages.
void PrintTo(const Place& place, std::ostream* out) {
  *out << place.document << ":" << place.line << ":" << place.column << " "
       << place.reference;
}

namespace {

using fakes::ReadHookFileSystem;
using testing::GifBytes;
using testing::TempSite;

// The real folder reader, but a folder whose path ends in one of `refused`
// cannot be read (permissions do not stop a test run as root).
class RefusingReader final : public platform::FolderReader {
 public:
  std::optional<std::vector<platform::FolderEntry>> ReadFolder(
      const std::string& path) override {
    for (const std::string& tail : refused) {
      if (path.ends_with(tail)) return std::nullopt;
    }
    return platform::RealFolderReader().ReadFolder(path);
  }
  std::vector<std::string> refused;
};

SiteReport CheckWith(
    const SiteCheckOptions& options,
    platform::FolderReader& reader = platform::RealFolderReader()) {
  SiteCheck check(options, platform::RealFileSystem(), reader,
                  platform::RealPictureSizes());
  std::atomic<bool> cancel{false};
  return check.Run(cancel);
}

SiteReport Check(
    const std::string& root, int jobs = 2,
    platform::FolderReader& reader = platform::RealFolderReader()) {
  SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = jobs;
  return CheckWith(options, reader);
}

// A check of the site at `root` on the real disk, kept for Check again.
std::unique_ptr<SiteCheck> RealCheck(const std::string& root, int jobs) {
  SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = jobs;
  return std::make_unique<SiteCheck>(options, platform::RealFileSystem(),
                                     platform::RealFolderReader(),
                                     platform::RealPictureSizes());
}

// "subject@line" for each place of each finding of `kind`, sorted.
std::vector<std::string> PlacesOf(const SiteReport& report, FindingKind kind) {
  std::vector<std::string> out;
  for (const Finding& finding : report.findings) {
    if (finding.kind != kind) continue;
    for (const Place& place : finding.places) {
      out.push_back(finding.subject + "@" + std::to_string(place.line));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Each place of each finding, in report order, then each weight: a line
// each.
std::vector<std::string> ReportLines(const SiteReport& report) {
  std::vector<std::string> lines;
  for (const Finding& finding : report.findings) {
    for (const Place& place : finding.places) {
      lines.push_back(std::string(FindingKindName(finding.kind)) + " " +
                      finding.subject + " (" + finding.advice + ") " +
                      place.document + ":" + std::to_string(place.line) + ":" +
                      std::to_string(place.column) + " " + place.reference);
    }
  }
  for (const PageWeight& weight : report.weights) {
    lines.push_back(weight.document + " " +
                    std::to_string(weight.TotalBytes()));
  }
  return lines;
}

// The fixture: what the index page's references can lead to.
class SiteCheckTest : public ::testing::Test {
 protected:
  SiteCheckTest() {
    site_.Write("sub/page.htm",
                "<h1 id=\"part\">x</h1><a name='caf\xC3\xA9'></a>"
                "<a href=\"../index.htm\">up</a>");
    site_.Write("img/logo.gif", GifBytes(2, 3));
    site_.Write("img/zero.gif", "");
    site_.Write("zero.htm", "");
    site_.Write("notes.txt", "plain");
    site_.MakeFolder("bare");
    site_.Write("withindex/index.htm", "<p>index</p>");
    site_.Write("../outside-skeinly-site.htm", "outside");
  }
  ~SiteCheckTest() override {
    std::error_code error;
    std::filesystem::remove(site_.root() + "../outside-skeinly-site.htm",
                            error);
  }

  SiteReport CheckIndex(const std::string& html) {
    site_.Write("index.htm", html);
    return Check(site_.root());
  }

  TempSite site_;
};

// Targets are keyed by this text, so a wrong cut merges two files or splits
// one; the buffer a caller reuses must not leak its old text.
TEST(NormalizePathTest, RemovesDotsEmptyNamesAndClimbs) {
  const struct {
    const char* path;
    const char* normal;
  } cases[] = {
      {"/a/b/../c", "/a/c"},   {"/a/b/..", "/a"},
      {"/a/..", "/"},          {"/..", "/"},
      {"/a/../../b", "/b"},    {"/", "/"},
      {"//a//./b/", "/a/b"},   {"", "."},
      {"a/..", "."},           {"a/../..", ".."},
      {"../a/..", ".."},       {"../../a", "../../a"},
      {"../a/../b", "../b"},   {"a/./b/../../c", "c"},
      {"a/b/c/../../..", "."}, {"x/../../y/./z/", "../y/z"},
  };
  std::string reused = "/left/over/text";
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizePath(c.path), c.normal) << c.path;
    NormalizePathInto(c.path, reused);
    EXPECT_EQ(reused, c.normal) << c.path;
  }
}

TEST_F(SiteCheckTest, EachKindOfReferenceFinding) {
  struct Case {
    FindingKind kind;
    std::string html;
    std::vector<std::string> expected;
  } cases[] = {
      {FindingKind::kMissingFile,
       "<a href=\"sub/page.htm\">\n<a href=\"gone.htm\">\n<img src=\"no.gif\" "
       "alt=x height=1 width=1>\n<a href=\"sub/gone.htm#x\">"
       "<a href=\"http://example.com/gone.htm\">",
       {"gone.htm@2", "no.gif@3", "sub/gone.htm@4"}},
      // Exact after percent-decoding, letter case counts; "#top" and "#"
      // need no anchor; remote and non-document targets are not checked.
      {FindingKind::kMissingAnchor,
       "<a href=\"sub/page.htm#part\">\n<a href=\"sub/page.htm#Part\">\n"
       "<a href=\"sub/page.htm#caf%C3%A9\"><a href=\"#top\"><a href=\"#\">\n"
       "<a href=\"#mine\"><b id=mine></b><a href=\"#nothere\">\n"
       "<a href=\"notes.txt#x\"><a href=\"http://example.com/#x\">"
       "<a href=\"gone.htm#x\">\n"
       // Character references are decoded before the fragment is cut and in
       // the anchors; a text fragment directive names no element; a name
       // is an anchor on an a element only.
       "<a href=\"sub/page.htm&#35;part\"><a "
       "href=\"sub/page.htm#part:~:text=x\">"
       "<b id=\"a&lt;b\"></b><a href=\"#a&lt;b\"><a href=\"#a<b\">"
       "<div name=\"dn\"></div><a href=\"#dn\">",
       {"index.htm#dn@6", "index.htm#nothere@4", "sub/page.htm#Part@2"}},
      {FindingKind::kWorksOnlyHere,
       "<a href=\"sub/page.htm\">\n<a href=\"Sub/Page.htm\">\n"
       "<a href=\"sub\\page.htm\">\n<img src=\"IMG/logo.gif\" alt=x "
       "height=3 width=2><a href=\"ZERO.HTM\">\n"
       // A folder found letter case aside, or served by an index page
       // only this disk finds; a folder as written is fine.
       "<a href=\"WithIndex/\"><a href=\"upper\"><a href=\"withindex\\\">"
       "<a href=\"withindex/\">",
       {"img/logo.gif@4", "sub/page.htm@2", "sub/page.htm@3",
        "upper/INDEX.HTML@5", "withindex/index.htm@5", "withindex/index.htm@5",
        "zero.htm@4"}},
      {FindingKind::kFolderWithoutIndex,
       "<a href=\"bare/\">\n<a href=\"withindex/\"><a href=\"bare\">",
       {"bare@1", "bare@2"}},
      {FindingKind::kLeavesSite,
       "<a href=\"sub/../sub/page.htm\">\n<a href=\"../outside-skeinly-"
       "site.htm\">\n<a href=\"file:///etc/hostname\">\n"
       "<img src=\"./\" alt=x height=1 width=1>",
       {"/etc/hostname@3",
        NormalizePath(site_.root() + "../outside-skeinly-site.htm") + "@2"}},
      {FindingKind::kEmptyTarget,
       "<a href=\"zero.htm\">\n<img src=\"img/zero.gif\" alt=x height=1 "
       "width=1><a href=\"sub/page.htm\">",
       {"img/zero.gif@2", "zero.htm@1"}},
      {FindingKind::kRemoteNotChecked,
       "<a href=\"http://example.com/\">\n<a href=\"mailto:a@b.c\">"
       "<img src=\"//cdn.example.com/x.gif\" alt=x height=1 width=1>",
       {"//cdn.example.com/x.gif@2", "http://example.com/@1",
        "mailto:a@b.c@2"}},
  };
  site_.Write("upper/INDEX.HTML", "<p>index</p>");
  for (const Case& c : cases) {
    SCOPED_TRACE(FindingKindName(c.kind));
    SiteReport report = CheckIndex(c.html);
    ASSERT_TRUE(report.readable && report.complete);
    EXPECT_EQ(PlacesOf(report, c.kind), c.expected);
  }
}

TEST_F(SiteCheckTest, ImageTags) {
  SiteReport report = CheckIndex(
      "<IMG SRC=\"img/logo.gif\" alt=\"a\" height=3 width=2>\n"
      "<img src=\"img/logo.gif\">\n"
      "<img src=\"img/logo.gif\" ALT=\"\" HEIGHT=\"?\" width=2>\n"
      "<img src=\"img/logo.gif\" alt=b height=\"30\" width='2'>\n"
      "<img src=\"img/logo.gif\" alt=c height=50% width=20>\n"
      "<body background=\"img/logo.gif\">");
  EXPECT_EQ(PlacesOf(report, FindingKind::kImageWithoutAlt),
            std::vector<std::string>({"img/logo.gif@2"}));
  EXPECT_EQ(PlacesOf(report, FindingKind::kImageWithoutSize),
            std::vector<std::string>({"img/logo.gif@2", "img/logo.gif@3"}));
  // The size is compared only where both are plain numbers.
  EXPECT_EQ(PlacesOf(report, FindingKind::kImageSizeDiffers),
            std::vector<std::string>({"img/logo.gif@4"}));
  for (const Finding& finding : report.findings) {
    if (finding.kind == FindingKind::kImageSizeDiffers) {
      EXPECT_EQ(finding.advice, "the picture is HEIGHT=3 WIDTH=2");
    }
  }
}

// A missing picture's tag findings name the file the reference leads to, as
// its Missing file does, whether or not the check keeps its targets for a
// later one; a remote one's name the address.
TEST_F(SiteCheckTest, AMissingPictureIsNamedByItsFileInEitherCheck) {
  site_.Write("index.htm",
              "<img src=\"./sub/../gone.gif\">\n<img src=\"gone.gif\" alt=x>\n"
              "<img src=\" http://example.com/x.gif \">");
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept for later" : "kept for nothing");
    SiteCheckOptions options;
    options.site_folder = site_.root();
    options.keep_for_recheck = keep;
    const SiteReport report = CheckWith(options);
    EXPECT_EQ(PlacesOf(report, FindingKind::kMissingFile),
              std::vector<std::string>({"gone.gif@1", "gone.gif@2"}));
    EXPECT_EQ(
        PlacesOf(report, FindingKind::kImageWithoutAlt),
        std::vector<std::string>({"gone.gif@1", "http://example.com/x.gif@3"}));
    EXPECT_EQ(PlacesOf(report, FindingKind::kImageWithoutSize),
              std::vector<std::string>(
                  {"gone.gif@1", "gone.gif@2", "http://example.com/x.gif@3"}));
  }
}

// Pictures are measured through the PictureSizes the check is given, once
// each however many tags show them; a size it cannot tell is no finding.
TEST(SiteCheckPictures, MeasuredOnceThroughTheGivenSizes) {
  TempSite site;
  site.Write("img/a.png", "x");
  site.Write("img/b.svg", "x");
  site.Write("img/c.webp", "x");
  const std::string tags =
      "<img src=\"../img/a.png\" alt=a height=10 width=20>"
      "<img src=\"../img/b.svg\" alt=b height=5 width=7>"
      "<img src=\"../img/c.webp\" alt=c height=1 width=1>";
  for (const char* name : {"d/one.htm", "d/two.htm", "d/three.htm"}) {
    site.Write(name, tags);
  }
  // The check asks for each picture by the path its first tag resolves to.
  const std::string img = site.root() + "d/../img/";
  fakes::FakePictureSizes sizes;
  sizes.Set(img + "a.png", {10, 20});
  sizes.Set(img + "b.svg", {5, 6});
  SiteCheckOptions options;
  options.site_folder = site.root();
  // One job: workers that meet a picture at the same moment may each read
  // it, the table keeping the one answer.
  options.jobs = 1;
  SiteCheck check(options, platform::RealFileSystem(),
                  platform::RealFolderReader(), sizes);
  std::atomic<bool> cancel{false};
  const SiteReport report = check.Run(cancel);

  EXPECT_EQ(
      PlacesOf(report, FindingKind::kImageSizeDiffers),
      std::vector<std::string>({"img/b.svg@1", "img/b.svg@1", "img/b.svg@1"}));
  for (const Finding& finding : report.findings) {
    if (finding.kind == FindingKind::kImageSizeDiffers) {
      EXPECT_EQ(finding.advice, "the picture is HEIGHT=5 WIDTH=6");
    }
  }
  EXPECT_EQ(sizes.Asked(),
            (std::map<std::string, int>{
                {img + "a.png", 1}, {img + "b.svg", 1}, {img + "c.webp", 1}}));
}

// Pictures that the folders of one parent share, more of them than a
// worker keeps answers for: each tag is held against its own picture's
// size, whichever pictures came before it.
TEST(SiteCheckPictures, SharedPicturesEachKeepTheirOwnSize) {
  TempSite site;
  constexpr int kPictures = 300;
  std::string tags;
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "p" + std::to_string(i) + ".gif";
    site.Write("img/" + name, "x");
    tags += "<img src=\"../img/" + name +
            "\" alt=a height=" + std::to_string(i + 1) + " width=1>\n";
  }
  site.Write("d/one.htm", tags);
  site.Write("e/two.htm", tags);
  fakes::FakePictureSizes sizes;
  for (int i = 0; i < kPictures; ++i) {
    // Picture 7 alone is not the size its tags say. It is asked for by the
    // path of the folder whose worker meets it first.
    for (const char* folder : {"d/", "e/"}) {
      sizes.Set(site.root() + folder + "../img/p" + std::to_string(i) + ".gif",
                {i == 7 ? 99 : i + 1, 1});
    }
  }
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    SiteCheckOptions options;
    options.site_folder = site.root();
    options.jobs = jobs;
    SiteCheck check(options, platform::RealFileSystem(),
                    platform::RealFolderReader(), sizes);
    std::atomic<bool> cancel{false};
    const SiteReport report = check.Run(cancel);
    EXPECT_EQ(PlacesOf(report, FindingKind::kImageSizeDiffers),
              std::vector<std::string>({"img/p7.gif@8", "img/p7.gif@8"}));
  }
}

TEST_F(SiteCheckTest, PlacesAreEveryOccurrenceWithLineAndColumn) {
  SiteReport report = CheckIndex(
      "<p>caf\xC3\xA9 <a href=\"gone.htm\">\n\n  <A HREF=\"gone.htm\">"
      "<a href=\"./gone.htm\">");
  ASSERT_EQ(report.Count(FindingKind::kMissingFile), 1u);
  const Finding& finding = report.findings.front();
  ASSERT_EQ(finding.kind, FindingKind::kMissingFile);
  EXPECT_EQ(finding.subject, "gone.htm");
  const auto link = scan::HtmlReferenceKind::kLink;
  std::vector<Place> expected = {{"index.htm", 1, 18, "gone.htm", link},
                                 {"index.htm", 3, 12, "gone.htm", link},
                                 {"index.htm", 3, 31, "./gone.htm", link}};
  EXPECT_EQ(finding.places, expected);
}

// A check of `root` on three threads, so documents are read out of walk
// order; `keep`: it keeps its records for a later check.
SiteCheckOptions ThreeJobs(const std::string& root, bool keep) {
  SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = 3;
  options.keep_for_recheck = keep;
  return options;
}

// Many documents share each group, so the grouping is not done by a few
// element moves; a check that keeps nothing for later gives the same. Such a
// check asked to keep a few places per subject keeps the first ones in walk
// order (the group is cut many times while three threads add to it, the
// missing anchors last) and counts the others; one kept for later keeps
// every place. Each place keeps the reference it writes, though a group's
// places write it in turns two ways.
TEST(SiteGroupTest, PlacesOfAGroupComeInWalkOrder) {
  TempSite site;
  std::vector<std::string> expected;
  for (int i = 0; i < 30; ++i) {
    const std::string name = (i < 10 ? "d0" : "d") + std::to_string(i) + ".htm";
    site.Write(name,
               "<a href=\"#nope\"><a href=\"gone.htm\">\n"
               "<a href=\"d00.htm#nope\"><a href=\"./gone.htm\">");
    expected.push_back(name + ":1 gone.htm");
    expected.push_back(name + ":2 ./gone.htm");
  }
  // d00.htm's own "#nope" is that group's too.
  std::vector<std::string> every_line2 = {"d00.htm:1 #nope"};
  for (std::size_t i = 1; i < expected.size(); i += 2) {
    every_line2.push_back(expected[i].substr(0, expected[i].find(' ')) +
                          " d00.htm#nope");
  }
  struct Case {
    bool keep;
    std::size_t cap;
    std::size_t kept;  // places kept of each group; 0: all
    bool held;         // the report holds its places as held places
  } cases[] = {{true, 0, 0, false}, {false, 0, 0, false}, {false, 3, 3, false},
               {true, 3, 0, false}, {false, 0, 0, true},  {false, 3, 3, true},
               {true, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keep ? "kept for later" : "kept for nothing") +
                 ", cap " + std::to_string(c.cap) + (c.held ? ", held" : ""));
    SiteCheckOptions options = ThreeJobs(site.root(), c.keep);
    options.places_per_subject = c.cap;
    options.held_places = c.held;
    SiteCheck check(options, platform::RealFileSystem(),
                    platform::RealFolderReader(), platform::RealPictureSizes());
    std::atomic<bool> cancel{false};
    const SiteReport report = check.Run(cancel);
    std::map<std::string, std::vector<std::string>> places;
    std::map<std::string, std::size_t> more;
    for (const Finding& finding : report.findings) {
      ForEachPlace(report, finding, [&](const PlaceView& place) {
        places[finding.subject].push_back(std::string(place.document) + ":" +
                                          std::to_string(place.line) + " " +
                                          std::string(place.reference));
      });
      more[finding.subject] = finding.more_places;
    }
    auto first = [&](const std::vector<std::string>& all) {
      if (c.kept == 0) return all;
      return std::vector<std::string>(all.begin(), all.begin() + c.kept);
    };
    EXPECT_EQ(places["gone.htm"], first(expected));
    EXPECT_EQ(more["gone.htm"], expected.size() - first(expected).size());
    EXPECT_EQ(places["d00.htm#nope"], first(every_line2));
    EXPECT_EQ(more["d00.htm#nope"],
              every_line2.size() - first(every_line2).size());
    EXPECT_EQ(places["d17.htm#nope"],
              std::vector<std::string>{"d17.htm:1 #nope"});
    EXPECT_EQ(more["d17.htm#nope"], 0u);
    // The counts are those of every place.
    EXPECT_EQ(CountOf(report, FindingKind::kMissingFile).places, 60u);
    EXPECT_EQ(CountOf(report, FindingKind::kMissingAnchor).places,
              every_line2.size() + 29u);
  }
}

// A check that keeps nothing for later judges many fragments while it
// reads, into documents read before, after and at once, and into itself;
// its missing anchors are those of a check that judges every fragment once
// all are read, place for place, on one thread and on several.
TEST(SiteGroupTest, FragmentsJudgedWhileReadingGiveTheSameMissingAnchors) {
  TempSite site;
  constexpr int kPages = 40;
  for (int i = 0; i < kPages; ++i) {
    std::string text = "<h2 id=\"s" + std::to_string(i % 3) + "\">x</h2>\n";
    for (int step : {1, 7, kPages - 1, kPages - 7}) {
      const int to = (i + step) % kPages;
      for (int part = 0; part < 4; ++part) {
        text += "<a href=\"p" + std::to_string(to) + ".htm#s" +
                std::to_string(part) + "\">\n";
      }
    }
    text += "<a href=\"#s1\"><a href=\"p" + std::to_string(i) +
            ".htm#s2\"><a href=\"gone.htm#s0\">\n";
    site.Write("p" + std::to_string(i) + ".htm", text);
  }
  auto anchors = [&](bool keep, int jobs) {
    SiteCheckOptions options = ThreeJobs(site.root(), keep);
    options.jobs = jobs;
    SiteCheck check(options, platform::RealFileSystem(),
                    platform::RealFolderReader(), platform::RealPictureSizes());
    std::atomic<bool> cancel{false};
    std::vector<std::string> out;
    for (const Finding& finding : check.Run(cancel).findings) {
      if (finding.kind != FindingKind::kMissingAnchor) continue;
      for (const Place& place : finding.places) {
        out.push_back(finding.subject + " " + place.document + ":" +
                      std::to_string(place.line) + ":" +
                      std::to_string(place.column) + " " + place.reference);
      }
    }
    return out;
  };
  const std::vector<std::string> every = anchors(true, 1);
  ASSERT_GT(every.size(), std::size_t{kPages});
  for (int jobs : {1, 3, 8}) {
    EXPECT_EQ(anchors(false, jobs), every) << jobs << " threads";
  }
}

// A report that holds its places as held places is written, by every
// writer, byte for byte as the same check's report of Places, with and
// without a cap on the places kept; made into Places, it is that report.
// The places name documents of several folders, have a use beside link
// and image, and some are files themselves (line 0).
TEST(SiteGroupTest, HeldPlacesAreWrittenAsPlaces) {
  TempSite site;
  site.Write("index.htm",
             "<a href=\"sub/a.htm#nope\"><img src=\"gone.gif\">\n"
             "<link rel=\"stylesheet\" href=\"gone.css\">");
  site.Write("sub/a.htm",
             "<a href=\"../gone.gif\"><script src=\"../gone.js\"></script>\n"
             "<a href=\"../index.htm#top\"><img src=\"../gone.gif\">");
  site.Write("sub/deeper/b.htm",
             "<a href=\"../../gone.css\">\n<a href=\"x/\">");
  site.Write("orphan.htm", "<img src=\"sub/gone.gif\" alt=\"\">");
  using Writer = std::function<std::string(const SiteReport&)>;
  const CiReportOptions ci{FailOn::Default(), "1.0"};
  const std::vector<std::pair<const char*, Writer>> writers = {
      {"readable", ReadableSiteReport},
      {"json", JsonSiteReport},
      {"csv", CsvSiteReport},
      {"html", [](const SiteReport& r) { return HtmlSiteReport(r); }},
      {"junit", [&](const SiteReport& r) { return JunitSiteReport(r, ci); }},
      {"sarif", [&](const SiteReport& r) { return SarifSiteReport(r, ci); }},
      {"markdown",
       [&](const SiteReport& r) { return MarkdownSiteReport(r, ci); }}};
  for (std::size_t cap : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE("cap " + std::to_string(cap));
    auto checked = [&](bool held) {
      SiteCheckOptions options = ThreeJobs(site.root(), false);
      options.places_per_subject = cap;
      options.held_places = held;
      SiteCheck check(options, platform::RealFileSystem(),
                      platform::RealFolderReader(),
                      platform::RealPictureSizes());
      std::atomic<bool> cancel{false};
      return check.Run(cancel);
    };
    const SiteReport made = checked(false);
    SiteReport held = checked(true);
    ASSERT_GT(made.PlaceCount(), 8u);
    EXPECT_EQ(held.PlaceCount(), made.PlaceCount());
    for (FindingKind kind : kAllFindingKinds) {
      EXPECT_EQ(CountOf(held, kind).places, CountOf(made, kind).places);
    }
    for (const auto& [name, write] : writers) {
      EXPECT_EQ(write(held), write(made)) << name;
    }
    MakeHeldPlaces(held);
    ASSERT_EQ(held.findings.size(), made.findings.size());
    for (std::size_t f = 0; f < made.findings.size(); ++f) {
      EXPECT_EQ(held.findings[f].places, made.findings[f].places)
          << made.findings[f].subject;
      EXPECT_EQ(held.findings[f].held, 0u);
    }
  }
}

// A report's groups come in report order and each group's places in walk
// order, whether the check ran to its end or was cancelled once every
// document was read (then without the missing anchors and orphans, which
// need every document), and whether it keeps its records for later or not.
// Subjects share long beginnings, one begins another, and some hold bytes
// above 0x7F, so their order is decided past their first bytes.
TEST(SiteGroupTest, CancelledReportIsGroupedAsACompleteOne) {
  const std::vector<std::string> targets = {
      "shared/beginning/of/a/long/name/two.htm",
      "shared/beginning/of/a/long/name/one.htm",
      "shared/beginning/of/a/long/name.htm",
      "shared/beginning/of/a/long/nam\xC3\xA9.htm",
      "shared/beginning/of/a/long/namZ.htm",
      "aaaaaaaaaaaaaaaa1.htm",
      "aaaaaaaaaaaaaaaa.htm",
      "aaaaaaaaaaaaaaa.htm",
      "\xC3\xA9t\xC3\xA9.htm",
      "Z.htm.old",
      "Z.htm",
      "a.htm",
  };
  TempSite site;
  for (std::size_t d = 0; d < 24; ++d) {
    std::string html = "<a href=\"#nope\">";
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if ((7 * d + t) % 4 == 0) continue;
      html += "<a href=\"" + targets[t] + "\">\n";
    }
    html += "<img src=\"" + targets[d % 3] + "\">";
    site.Write((d < 10 ? "d0" : "d") + std::to_string(d) + ".htm", html);
  }
  auto later_step = [](const std::string& line) {
    return line.starts_with("missing-anchor ") || line.starts_with("orphan ");
  };
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept for later" : "kept for nothing");
    SiteCheck check(ThreeJobs(site.root(), keep), platform::RealFileSystem(),
                    platform::RealFolderReader(), platform::RealPictureSizes());
    std::atomic<bool> cancel{false};
    const SiteReport whole = check.Run(cancel);
    ASSERT_TRUE(whole.complete);
    const SiteReport cancelled = check.Run(cancel, [&](const SiteProgress& p) {
      if (p.step == SiteStep::kAnchors) cancel = true;
    });
    ASSERT_FALSE(cancelled.complete);
    EXPECT_EQ(cancelled.documents_read, 24u);

    for (const SiteReport* report : {&whole, &cancelled}) {
      const std::vector<Finding>& findings = report->findings;
      for (std::size_t i = 1; i < findings.size(); ++i) {
        EXPECT_LT(
            std::tie(findings[i - 1].kind, findings[i - 1].subject,
                     findings[i - 1].advice),
            std::tie(findings[i].kind, findings[i].subject, findings[i].advice))
            << findings[i].subject;
      }
      // Names sort as the walk goes, and a document's references as they
      // are written.
      for (const Finding& finding : findings) {
        EXPECT_TRUE(
            std::is_sorted(finding.places.begin(), finding.places.end(),
                           [](const Place& a, const Place& b) {
                             return std::tie(a.document, a.line, a.column) <
                                    std::tie(b.document, b.line, b.column);
                           }))
            << finding.subject;
      }
    }
    EXPECT_EQ(whole.Count(FindingKind::kMissingFile), targets.size());
    EXPECT_EQ(whole.Count(FindingKind::kMissingAnchor), 24u);
    std::vector<std::string> expected = ReportLines(whole);
    std::erase_if(expected, later_step);
    EXPECT_EQ(ReportLines(cancelled), expected);
  }
}

// A style sheet's url() and @import references are checked against its own
// folder and reported at its own lines; what it names is no orphan; it has
// no page weight and is not counted among the documents.
// A root-relative reference, and a root-relative base, start at the site
// folder, from a page of a subfolder too.
TEST_F(SiteCheckTest, RootRelativeReferencesStartAtTheSiteFolder) {
  site_.Write("sub/deep.htm",
              "<a href=\"/sub/page.htm#part\"><img src=\"/img/logo.gif\" "
              "alt=x height=3 width=2><a href=\"/gone.htm\">"
              "<link rel=stylesheet href=\"/css/r.css\">");
  site_.Write("css/r.css", "p { background: url(/img/sheet.gif) }");
  site_.Write("img/sheet.gif", GifBytes(4, 4));
  site_.Write("sub/based.htm",
              "<base href=\"/img/\"><img src=\"logo.gif\" alt=x height=3 "
              "width=2>");
  SiteReport report =
      CheckIndex("<a href=\"sub/deep.htm\"><a href=\"sub/based.htm\">");
  EXPECT_EQ(PlacesOf(report, FindingKind::kMissingFile),
            std::vector<std::string>{"gone.htm@1"});
  EXPECT_TRUE(PlacesOf(report, FindingKind::kMissingAnchor).empty());
  EXPECT_TRUE(PlacesOf(report, FindingKind::kLeavesSite).empty());
  // What the sheet names counts in the page's weight, root-relative too.
  bool weighed = false;
  for (const PageWeight& weight : report.weights) {
    if (weight.document != "sub/deep.htm") continue;
    weighed = true;
    EXPECT_EQ(weight.linked_bytes,
              static_cast<std::int64_t>(
                  std::filesystem::file_size(site_.root() + "css/r.css") +
                  std::filesystem::file_size(site_.root() + "img/sheet.gif")));
  }
  EXPECT_TRUE(weighed);
}

// What the options of a site's configuration leave out, take as a
// document or an entry page, and read as local: a row per option, each
// against the check of the same site without it.
TEST(SiteCheckOptionsTest, EachOptionChangesOnlyWhatItNames) {
  TempSite site;
  site.Write("index.html",
             "<a href=\"about.html\">\n"
             "<a href=\"https://www.example.org/about.html#team\">\n"
             "<a href=\"HTTPS://WWW.EXAMPLE.ORG:443/gone.html\">\n"
             "<a href=\"https://www.example.org/About.html\">\n"
             "<a href=\"https://ads.example.com/x\">\n"
             "<a href=\"tracker/pixel.html\">\n");
  site.Write("about.html", "<h2 id=team>Team</h2>");
  site.Write("page.xhtml", "<a href=\"x-missing.html\">");
  site.Write("site.htpasswd", "<a href=\"never-read.html\">");
  site.Write("drafts/wip.html", "<a href=\"drafts-missing.html\">");
  site.Write("scratch.tmp.html", "<a href=\"scratch-missing.html\">");
  site.Write("landing/promo.html", "<p>promo</p>");
  struct Case {
    const char* name;
    std::function<void(SiteCheckOptions&)> set;
    std::vector<std::string> missing;
    std::vector<std::string> orphans;
    std::vector<std::string> remote;
    std::vector<std::string> only_here;
  };
  const std::vector<std::string> all_missing = {
      "drafts/drafts-missing.html@1", "scratch-missing.html@1",
      "tracker/pixel.html@6", "x-missing.html@1"};
  const std::vector<std::string> all_orphans = {
      "drafts/wip.html@0", "landing/promo.html@0", "page.xhtml@0",
      "scratch.tmp.html@0"};
  const std::vector<std::string> all_remote = {
      "HTTPS://WWW.EXAMPLE.ORG:443/gone.html@3", "https://ads.example.com/x@5",
      "https://www.example.org/About.html@4",
      "https://www.example.org/about.html#team@2"};
  const Case cases[] = {
      {"nothing set",
       [](SiteCheckOptions&) {},
       all_missing,
       all_orphans,
       all_remote,
       {}},
      {"exclude",
       [](SiteCheckOptions& o) {
         o.exclude = {"drafts/", "*.tmp.html"};
       },
       {"tracker/pixel.html@6", "x-missing.html@1"},
       {"landing/promo.html@0", "page.xhtml@0"},
       all_remote,
       {}},
      {"exclude-urls",
       [](SiteCheckOptions& o) {
         o.exclude_urls = {"^tracker/", "ads\\.example\\.com"};
       },
       {"drafts/drafts-missing.html@1", "scratch-missing.html@1",
        "x-missing.html@1"},
       all_orphans,
       {"HTTPS://WWW.EXAMPLE.ORG:443/gone.html@3",
        "https://www.example.org/About.html@4",
        "https://www.example.org/about.html#team@2"},
       {}},
      {"documents",
       [](SiteCheckOptions& o) {
         o.documents = {"*.html", "*.htpasswd"};
       },
       {"drafts/drafts-missing.html@1", "never-read.html@1",
        "scratch-missing.html@1", "tracker/pixel.html@6"},
       {"drafts/wip.html@0", "landing/promo.html@0", "scratch.tmp.html@0",
        "site.htpasswd@0"},
       all_remote,
       {}},
      {"entry-pages",
       [](SiteCheckOptions& o) {
         o.entry_pages = {"index.*", "landing/*.html", "page.*"};
       },
       all_missing,
       {"drafts/wip.html@0", "scratch.tmp.html@0"},
       all_remote,
       {}},
      // The anchor of the address is read in the local file; letter case
      // that only this disk forgives is told with the address to write.
      {"site-url",
       [](SiteCheckOptions& o) { o.site_urls = {"https://www.example.org"}; },
       {"drafts/drafts-missing.html@1", "gone.html@3", "scratch-missing.html@1",
        "tracker/pixel.html@6", "x-missing.html@1"},
       all_orphans,
       {"https://ads.example.com/x@5"},
       {"about.html@4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SiteCheckOptions options;
    options.site_folder = site.root();
    options.jobs = 2;
    c.set(options);
    const SiteReport report = CheckWith(options);
    EXPECT_EQ(PlacesOf(report, FindingKind::kMissingFile), c.missing);
    EXPECT_EQ(PlacesOf(report, FindingKind::kOrphan), c.orphans);
    EXPECT_EQ(PlacesOf(report, FindingKind::kRemoteNotChecked), c.remote);
    EXPECT_EQ(PlacesOf(report, FindingKind::kWorksOnlyHere), c.only_here);
    EXPECT_TRUE(PlacesOf(report, FindingKind::kMissingAnchor).empty());
    for (const Finding& f : report.findings) {
      if (f.kind == FindingKind::kWorksOnlyHere) {
        EXPECT_EQ(f.advice, "write it as https://www.example.org/about.html");
      }
    }
  }
}

// A configuration in a folder above the checked one: its globs, entry
// pages and site address speak of its own folder.
TEST(SiteCheckOptionsTest, ConfigFolderAboveTheCheckedOne) {
  TempSite site;
  site.Write("sub/index.html",
             "<a href=\"https://example.org/sub/a.html\">"
             "<a href=\"https://example.org/top.html\">");
  site.Write("sub/a.html", "a");
  site.Write("top.html", "top");
  site.Write("sub/old/x.html", "<a href=\"nowhere.html\">");
  site.Write("sub/keep/entry.html", "entry");
  SiteCheckOptions options;
  options.site_folder = site.root() + "sub";
  options.config_folder = site.root();
  options.site_urls = {"https://example.org/"};
  options.exclude = {"/sub/old/"};
  options.entry_pages = {"index.*", "sub/keep/*.html"};
  const SiteReport report = CheckWith(options);
  EXPECT_TRUE(PlacesOf(report, FindingKind::kMissingFile).empty());
  EXPECT_EQ(PlacesOf(report, FindingKind::kOrphan), std::vector<std::string>{});
  // The site's own address, but above the checked folder: it leaves it.
  EXPECT_EQ(PlacesOf(report, FindingKind::kLeavesSite),
            std::vector<std::string>{site.root() + "top.html@1"});
}

// A base written as one of the site's addresses names that folder of the
// site: the relative references under it are the site's own files.
TEST(SiteCheckOptionsTest, ABaseAtASiteAddressIsThatFolder) {
  TempSite site;
  site.Write("index.html",
             "<base href=\"https://example.org/docs/\">"
             "<a href=\"a.html\"><a href=\"gone.html\"><a href=\"/top.html\">");
  site.Write("docs/a.html", "a");
  site.Write("top.html", "top");
  SiteCheckOptions options;
  options.site_folder = site.root();
  options.site_urls = {"https://example.org/"};
  const SiteReport report = CheckWith(options);
  EXPECT_EQ(PlacesOf(report, FindingKind::kMissingFile),
            std::vector<std::string>{"docs/gone.html@1"});
  EXPECT_TRUE(PlacesOf(report, FindingKind::kLeavesSite).empty());
  EXPECT_TRUE(PlacesOf(report, FindingKind::kRemoteNotChecked).empty());
  EXPECT_EQ(PlacesOf(report, FindingKind::kOrphan), std::vector<std::string>{});
}

// The documents of a folder share what a reference text gives, found once:
// a document with a base of its own must still be judged against it, and
// the ones after it against the folder again.
TEST_F(SiteCheckTest, AFolderSharesVerdictsButABaseDecidesItsOwn) {
  const std::string refs = "<a href=\"x.htm\"><img src=\"p.gif\">";
  site_.Write("sub/x.htm", "x");
  site_.Write("img/p.gif", GifBytes(1, 1));
  site_.Write("sub/a.htm", refs);
  site_.Write("sub/b.htm", "<base href=\"../img/\">" + refs);
  site_.Write("sub/c.htm", refs);
  site_.Write("index.htm",
              "<a href=\"sub/a.htm\"><a href=\"sub/b.htm\">"
              "<a href=\"sub/c.htm\">");
  for (int jobs : {1, 3}) {
    SiteReport report = Check(site_.root(), jobs);
    std::vector<std::string> missing;
    for (const Finding& finding : report.findings) {
      if (finding.kind != FindingKind::kMissingFile) continue;
      for (const Place& place : finding.places) {
        missing.push_back(finding.subject + " in " + place.document);
      }
    }
    EXPECT_EQ(missing, (std::vector<std::string>{"img/x.htm in sub/b.htm",
                                                 "sub/p.gif in sub/a.htm",
                                                 "sub/p.gif in sub/c.htm"}))
        << jobs << " jobs";
  }
}

TEST_F(SiteCheckTest, StyleSheetsAreCheckedLikePages) {
  site_.Write("css/site.css",
              "body { background: url(../img/logo.gif) }\n"
              "@import \"gone.css\";\n"
              "@font-face { src: url('fonts/gone.woff') } /* url(no.png) */\n");
  SiteReport report = CheckIndex(
      "<link rel=stylesheet href=\"css/site.css\">"
      "<a href=\"sub/page.htm\"><a href=\"zero.htm\">"
      "<a href=\"withindex/index.htm\">");
  EXPECT_EQ(
      PlacesOf(report, FindingKind::kMissingFile),
      (std::vector<std::string>{"css/fonts/gone.woff@3", "css/gone.css@2"}));
  std::vector<std::string> orphans;
  for (const Finding& f : report.findings) {
    if (f.kind == FindingKind::kOrphan) orphans.push_back(f.subject);
    for (const Place& place : f.places) {
      if (place.document == "css/site.css") {
        EXPECT_EQ(place.reference_kind, scan::HtmlReferenceKind::kStyleUrl);
      }
    }
  }
  EXPECT_EQ(orphans, std::vector<std::string>{"img/zero.gif"});
  for (const PageWeight& weight : report.weights) {
    EXPECT_NE(weight.document, "css/site.css");
  }
  const SiteReport without = [&] {
    std::filesystem::remove(site_.root() + "css/site.css");
    return Check(site_.root());
  }();
  EXPECT_EQ(report.documents, without.documents);
}

TEST_F(SiteCheckTest, OrphansAndEntryPages) {
  site_.Write("default.html", "<a href=\"index.htm\">");
  site_.Write("sub/linked.htm", "<img src=\"../img/logo.gif\">");
  site_.Write("sub/selfish.htm", "<a href=\"selfish.htm\">");
  site_.Write("sub/index.htm", "<p>not at the top</p>");
  site_.Write(".hidden/lost.htm", "<p>hidden</p>");
  site_.Write("img/Unused.PNG", "x");
  // An empty file that is linked is an empty target, not an orphan too.
  site_.Write("img/empty.png", "");
  SiteReport report = CheckIndex(
      "<a href=\"sub/page.htm\"><a href=\"sub/linked.htm\">"
      "<a href=\"zero.htm\"><a href=\"withindex/index.htm\">"
      "<a href=\"img/empty.png\">");
  std::vector<std::string> orphans;
  for (const Finding& f : report.findings) {
    if (f.kind == FindingKind::kOrphan) orphans.push_back(f.subject);
  }
  EXPECT_EQ(orphans,
            std::vector<std::string>({"img/Unused.PNG", "img/zero.gif",
                                      "sub/index.htm", "sub/selfish.htm"}));
}

TEST_F(SiteCheckTest, AReportSavedInTheSiteHidesNoOrphan) {
  site_.Write("lonely.htm", "<p>nobody links here</p>");
  const auto orphans = [](const SiteReport& report) {
    std::vector<std::string> out;
    for (const Finding& f : report.findings) {
      if (f.kind == FindingKind::kOrphan) out.push_back(f.subject);
    }
    return out;
  };
  const SiteReport first = CheckIndex("<p>");
  std::vector<std::string> expected = orphans(first);
  ASSERT_NE(std::find(expected.begin(), expected.end(), "lonely.htm"),
            expected.end());
  // The report links the orphan; saved as a page of the site, it is passed
  // over by a new check and by a check again alike. Being linked by no
  // document, it is an orphan itself.
  site_.Write("site-check.html", HtmlSiteReport(first));
  ASSERT_TRUE(IsSiteReport(HtmlSiteReport(first)));
  ASSERT_FALSE(IsSiteReport("<p>a page about site-check reports</p>"));
  expected.push_back("site-check.html");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(orphans(Check(site_.root())), expected);
  for (const bool keep : {false, true}) {
    SiteCheckOptions options;
    options.site_folder = site_.root();
    options.keep_for_recheck = keep;
    SiteCheck check(options, platform::RealFileSystem(),
                    platform::RealFolderReader(), platform::RealPictureSizes());
    std::atomic<bool> cancel{false};
    const SiteReport run = check.Run(cancel);
    EXPECT_EQ(orphans(run), expected) << keep;
    EXPECT_EQ(run.Count(FindingKind::kMissingFile),
              first.Count(FindingKind::kMissingFile))
        << keep;
    for (const PageWeight& weight : run.weights) {
      EXPECT_NE(weight.document, "site-check.html");
    }
    if (keep) {
      EXPECT_EQ(orphans(check.Recheck(cancel)), expected);
    }
  }
}

TEST_F(SiteCheckTest, PageWeightsAsTheEstimateComputesThem) {
  site_.Write("big.htm", std::string(5000, 'x') +
                             "<img src=\"img/logo.gif\"><img src=\"gone.gif\">"
                             "<img src=\"http://example.com/a.gif\">");
  SiteReport report = CheckIndex("<a href=\"big.htm\">");
  ASSERT_FALSE(report.weights.empty());
  const PageWeight& heaviest = report.weights.front();
  EXPECT_EQ(heaviest.document, "big.htm");
  scan::TextBuffer editor1;
  scan::ScanResult scan = scan::ScanDocument(
      site_.root(), {}, "big.htm", editor1, platform::RealFileSystem());
  scan::InfoSizes sizes =
      scan::MeasureDocument(site_.root(), "big.htm", scan.links, scan.images,
                            platform::RealFileSystem());
  EXPECT_EQ(heaviest.document_bytes, sizes.document_size);
  EXPECT_EQ(heaviest.images_bytes, sizes.images_total_size);
  EXPECT_EQ(heaviest.images_count, sizes.images_count);
  EXPECT_EQ(heaviest.linked_bytes, sizes.linked_size);
  EXPECT_EQ(heaviest.transfer_time,
            scan::TransferTime(sizes.TotalSize(), 28800));
  for (std::size_t i = 1; i < report.weights.size(); ++i) {
    EXPECT_GE(report.weights[i - 1].TotalBytes(),
              report.weights[i].TotalBytes());
  }
}

// Pages whose images the pages of their folder, or the folders of their
// parent, share weigh what each weighs alone: every picture its own bytes,
// once a page however it is written, srcset candidates and missing
// pictures aside.
TEST(SiteCheckWeights, SharedImagesWeighAsEachPageAlone) {
  TempSite site;
  site.Write("img/a.gif", std::string(100, 'a'));
  site.Write("img/b.gif", std::string(2000, 'b'));
  site.Write("img/c.gif", std::string(50000, 'c'));
  site.Write("d/pic.gif", std::string(30, 'p'));
  site.Write("e/pic.gif", std::string(7, 'q'));
  const std::map<std::string, std::string> pages = {
      {"d/one.htm",
       "<img src=\"../img/a.gif\"><img srcset=\"../img/c.gif 2x\">"
       "<img src=\"../img/./a.gif\"><img src=\"../img/gone.gif\">"
       "<img src=\"pic.gif\"><img src=\"../img/b.gif\">"},
      {"d/two.htm",
       "<img src=\"../img/b.gif\"><img src=\"pic.gif\">"
       "<img src=\"../img/b.gif#x\"><img src=\"../d/pic.gif\">"},
      {"e/three.htm",
       "<img src=\"../img/a.gif\"><img src=\"../d/pic.gif\">"
       "<img src=\"pic.gif\"><img src=\"../img/gone.gif\">"},
      {"e/four.htm",
       "<img srcset=\"../img/c.gif 2x\"><img src=\"pic.gif\">"
       "<img src=\"../img/b.gif\">"},
  };
  for (const auto& [name, html] : pages) site.Write(name, html);
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    SiteCheckOptions options;
    options.site_folder = site.root();
    options.jobs = jobs;
    const SiteReport report = CheckWith(options);
    ASSERT_EQ(report.weights.size(), pages.size());
    for (const PageWeight& weight : report.weights) {
      SCOPED_TRACE(weight.document);
      const std::size_t slash = weight.document.find('/');
      const std::string folder =
          site.root() + weight.document.substr(0, slash + 1);
      const std::string name = weight.document.substr(slash + 1);
      scan::TextBuffer editor1;
      const scan::ScanResult alone = scan::ScanDocument(
          folder, {}, name, editor1, platform::RealFileSystem());
      const scan::InfoSizes sizes = scan::MeasureDocument(
          folder, name, alone.links, alone.images, platform::RealFileSystem());
      EXPECT_EQ(weight.images_bytes, sizes.images_total_size);
      EXPECT_EQ(weight.images_count, sizes.images_count);
    }
  }
}

// The documents of a folder by default: .html, .htm, .xhtml and .shtml at
// the end of the name, letter case aside; not a name that only holds ".ht".
TEST(SiteWalkTest, DocumentNames) {
  const struct {
    const char* name;
    bool document;
  } cases[] = {
      {"a.htm", true},          {"A.HTML", true},
      {"b.xhtml", true},        {"c.SHTML", true},
      {"x.Ht", false},          {".htaccess", false},
      {"site.htpasswd", false}, {"a.html.bak", false},
      {"a.gif", false},         {"", false},
      {"html", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDocumentName(c.name), c.document) << c.name;
  }
}

TEST(SiteWalkTest, SiteGlobs) {
  const struct {
    const char* path;
    bool folder;
    const char* glob;
    bool matches;
  } cases[] = {
      // No "/": the last name, at any depth.
      {"a/b/old.bak", false, "*.bak", true},
      {"drafts", true, "drafts", true},
      {"a/drafts", true, "drafts", true},
      {"a/drafts.html", false, "drafts", false},
      // A final "/": folders only.
      {"drafts", true, "drafts/", true},
      {"drafts", false, "drafts/", false},
      // With a "/": the whole path; "*" stays within a name.
      {"drafts/a.html", false, "drafts/*.html", true},
      {"drafts/x/a.html", false, "drafts/*.html", false},
      {"a/drafts/a.html", false, "drafts/*.html", false},
      {"a/drafts/a.html", false, "**/drafts/*.html", true},
      {"drafts/a.html", false, "**/drafts/*.html", true},
      {"drafts/x/y/a.html", false, "drafts/**", true},
      {"a/b", true, "/a/b", true},
      {"a/b", true, "/b", false},
      {"page1.html", false, "page?.html", true},
      {"page/.html", false, "page?.html", false},
      // Letter case counts, as on the web server.
      {"Drafts", true, "drafts", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesSiteGlob(c.path, c.folder, c.glob), c.matches)
        << c.path << " " << c.glob;
  }
}

TEST(SiteWalkTest, LinksLoopsHiddenAndUnreadableFolders) {
  TempSite site;
  site.Write("index.htm", "<a href=\"a/one.htm\">");
  site.Write("a/one.htm", "<a href=\"../index.htm\">");
  site.Link("a/loop", "..");                // back to the top
  site.Link("again", "a");                  // a second way into a
  site.Write(".git/config.htm", "hidden");  // never read
  site.Write("locked/two.htm", "x");
  RefusingReader reader;
  reader.refused = {"/locked/"};
  SiteReport report = Check(site.root(), 2, reader);
  ASSERT_TRUE(report.readable);
  EXPECT_EQ(report.documents, 2u);
  EXPECT_EQ(PlacesOf(report, FindingKind::kUnreadable),
            std::vector<std::string>({"locked/@0"}));
  EXPECT_FALSE(report.AnyMissing());

  reader.refused = {site.root()};
  SiteReport none = Check(site.root(), 2, reader);
  EXPECT_FALSE(none.readable);
  EXPECT_TRUE(none.findings.empty());
}

// The folders a walk visits, and what it read of each, do not depend on how
// many folders it reads at once: a folder reached twice keeps the path met
// first in name order, depth first, even when a helper read the other way
// in before it.
TEST(SiteWalkTest, ReadingAheadChangesNothing) {
  TempSite site;
  site.Write("index.htm", "x");
  site.Link("a/b/c", "../../m/n");  // met before m/n, deeper
  site.Write("m/n/deep.htm", "x");
  site.Write("m/n/pic.gif", GifBytes(1, 1));
  site.Link("m/n/up", "../..");  // the top again
  site.Write("m/broken.htm", "");
  site.Link("m/gone.htm", "nowhere");
  site.Write(".git/hidden.htm", "x");
  site.Write("locked/two.htm", "x");
  for (int i = 0; i < 12; ++i) {
    site.Write("w" + std::to_string(i) + "/p.htm", std::string(i, 'x'));
  }
  RefusingReader reader;
  reader.refused = {"/locked/"};
  const std::atomic<bool> cancel{false};
  auto walk = [&](int jobs, bool stamps) {
    return WalkSite(site.root(), reader, cancel, {},
                    {.jobs = jobs, .stamps = stamps});
  };
  const SiteTree one = walk(1, false);
  std::vector<std::string> visited;
  for (const SiteFolder& folder : one.folders) {
    visited.push_back(folder.relative);
  }
  std::vector<std::string> expected = {"", "a/", "a/b/", "a/b/c/", "m/"};
  for (int i : {0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}) {
    expected.push_back("w" + std::to_string(i) + "/");
  }
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(one.unreadable, std::vector<std::string>({"locked/"}));
  EXPECT_TRUE(one.linked_folders);

  for (int jobs : {2, 8}) {
    for (bool stamps : {false, true}) {
      const SiteTree many = walk(jobs, stamps);
      ASSERT_EQ(many.folders.size(), one.folders.size()) << jobs;
      for (std::size_t f = 0; f < one.folders.size(); ++f) {
        const SiteFolder& a = one.folders[f];
        const SiteFolder& b = many.folders[f];
        EXPECT_EQ(b.path, a.path) << jobs;
        EXPECT_EQ(b.relative, a.relative) << jobs;
        EXPECT_EQ(b.documents, a.documents) << b.relative;
        EXPECT_EQ(b.pictures, a.pictures) << b.relative;
        EXPECT_EQ(b.listing, a.listing) << b.relative;
        // RefusingReader gives no stamps of its own.
        EXPECT_TRUE(b.stamps.empty()) << b.relative;
      }
      EXPECT_EQ(many.unreadable, one.unreadable);
      EXPECT_EQ(many.linked_folders, one.linked_folders);
      EXPECT_TRUE(many.readable);
    }
  }

  // Each listed name's stamp, as the file system tells it.
  const SiteTree stamped = WalkSite(site.root(), platform::RealFolderReader(),
                                    cancel, {}, {.jobs = 4, .stamps = true});
  std::size_t files = 0;
  for (const SiteFolder& folder : stamped.folders) {
    ASSERT_EQ(folder.stamps.size(), folder.listing.size()) << folder.relative;
    for (std::size_t i = 0; i < folder.listing.size(); ++i) {
      const std::string path = folder.path + folder.listing[i];
      EXPECT_EQ(folder.stamps[i], platform::RealFileSystem().Stamp(path))
          << path;
      if (folder.stamps[i]) ++files;
    }
  }
  // index.htm, a/b/c/deep.htm, a/b/c/pic.gif, locked/two.htm (readable
  // here), m/broken.htm and w0..w11/p.htm.
  EXPECT_EQ(files, 17u);
}

// A Cancel before the first document is read, before the walk or while it
// reads the folders, ends in an empty report marked incomplete; a Recheck
// after it is a whole check.
TEST(SiteCheckCancelTest, CancelledBeforeAnyDocumentReadsNothing) {
  TempSite site;
  site.Write("index.htm", "<a href=\"gone.htm\">");
  site.Write("sub/a.htm", "<a href=\"../index.htm#nowhere\">");
  for (bool keep : {true, false}) {
    for (bool before_the_walk : {true, false}) {
      SCOPED_TRACE(std::string(before_the_walk ? "before the walk"
                                               : "among the folders") +
                   (keep ? ", kept" : ", not kept"));
      SiteCheckOptions options;
      options.site_folder = site.root();
      options.keep_for_recheck = keep;
      SiteCheck check(options, platform::RealFileSystem(),
                      platform::RealFolderReader(),
                      platform::RealPictureSizes());
      std::atomic<bool> cancel{before_the_walk};
      SiteReport report = check.Run(cancel, [&](const SiteProgress& p) {
        if (p.step == SiteStep::kFolders) cancel = true;
      });
      EXPECT_FALSE(report.complete);
      EXPECT_EQ(report.documents_read, 0u);
      EXPECT_TRUE(report.findings.empty());

      cancel = false;
      report = check.Recheck(cancel);
      EXPECT_TRUE(report.complete);
      EXPECT_EQ(report.documents_read, 2u);
      EXPECT_EQ(report.Count(FindingKind::kMissingFile), 1u);
      EXPECT_EQ(report.Count(FindingKind::kMissingAnchor), 1u);
    }
  }
}

// A Cancel after the last document is read, in any later step, still ends
// in a report marked incomplete: the findings of every document read, and
// neither missing anchors nor orphans (partial, as after a Cancel among the
// documents). A Recheck after it is a whole check.
TEST(SiteCheckCancelTest, CancelAfterTheDocumentsMarksTheReportIncomplete) {
  TempSite top;
  // The fragment into a document the walk does not list (in a hidden
  // folder) is looked up on disk in the middle of the anchor step.
  top.Write("site/.drafts/unlisted.htm", "<p id=\"x\">");
  top.Write("site/index.htm",
            "<a href=\"a.htm#nowhere\"><a href=\"gone.htm\">"
            "<a href=\".drafts/unlisted.htm#x\">");
  top.Write("site/a.htm", "<a href=\"index.htm\">");
  top.Write("site/lone.htm", "alone");
  top.Write("site/lone.gif", GifBytes(1, 1));
  const std::string unlisted = top.root() + "site/.drafts/unlisted.htm";

  struct Case {
    const char* when;
    std::optional<SiteStep> at_step;  // none: at the disk read of unlisted.htm
  };
  const Case cases[] = {
      {"as the anchor step starts", SiteStep::kAnchors},
      {"within the anchor step", std::nullopt},
      {"as the orphan step starts", SiteStep::kOrphans},
  };
  for (bool keep : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.when) + (keep ? ", kept" : ", not kept"));
      ReadHookFileSystem fs;
      std::atomic<bool> cancel{false};
      if (!c.at_step) {
        fs.on_read = [&](const std::string& path) {
          if (path == unlisted) cancel = true;
        };
      }
      SiteCheckOptions options;
      options.site_folder = top.root() + "site";
      options.jobs = 2;
      options.keep_for_recheck = keep;
      SiteCheck check(options, fs, platform::RealFolderReader(),
                      platform::RealPictureSizes());
      SiteReport report = check.Run(cancel, [&](const SiteProgress& p) {
        if (c.at_step && p.step == *c.at_step) cancel = true;
      });
      ASSERT_TRUE(cancel);
      EXPECT_FALSE(report.complete);
      EXPECT_EQ(report.documents, 3u);
      EXPECT_EQ(report.documents_read, 3u);
      EXPECT_EQ(PlacesOf(report, FindingKind::kMissingFile),
                std::vector<std::string>({"gone.htm@1"}));
      EXPECT_EQ(report.Count(FindingKind::kMissingAnchor), 0u);
      EXPECT_EQ(report.Count(FindingKind::kOrphan), 0u);
      EXPECT_EQ(report.weights.size(), 3u);

      fs.on_read = nullptr;
      cancel = false;
      SiteReport whole = check.Recheck(cancel);
      EXPECT_TRUE(whole.complete);
      EXPECT_EQ(whole.documents_read, 3u);
      EXPECT_EQ(PlacesOf(whole, FindingKind::kMissingAnchor),
                std::vector<std::string>({"a.htm#nowhere@1"}));
      EXPECT_EQ(PlacesOf(whole, FindingKind::kOrphan),
                std::vector<std::string>({"lone.gif@0", "lone.htm@0"}));
    }
  }
}

// After a Cancel among the documents, documents_read counts those read,
// not those there were to read; a reader taking a run of documents stops
// within it.
TEST(SiteCheckCancelTest, CountsTheDocumentsReadBeforeTheCancel) {
  TempSite site;
  for (int i = 0; i < 200; ++i) {
    site.Write("d" + std::to_string(i) + ".htm", "<a href=\"gone.htm\">");
  }
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    ReadHookFileSystem fs;
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> reads{0};
    fs.on_read = [&](const std::string& path) {
      if (path.starts_with(site.root()) && ++reads == 5) cancel = true;
    };
    SiteCheckOptions options;
    options.site_folder = site.root();
    options.jobs = jobs;
    SiteCheck check(options, fs, platform::RealFolderReader(),
                    platform::RealPictureSizes());
    SiteReport report = check.Run(cancel);
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.documents, 200u);
    EXPECT_EQ(report.documents_read, reads.load());
    EXPECT_LT(report.documents_read, 200u);
    // The one that cancelled, and one in hand on each other reader.
    EXPECT_LE(report.documents_read, 5u + static_cast<unsigned>(jobs) - 1);
    std::size_t places = 0;
    for (const Finding& finding : report.findings) {
      places += finding.places.size();
    }
    EXPECT_EQ(places, reads.load());
  }
}

TEST(SiteRecheckTest, ReadsAgainOnlyWhatChanged) {
  TempSite site;
  for (int i = 0; i < 20; ++i) {
    site.Write("d" + std::to_string(i) + ".htm",
               "<a href=\"index.htm\"><a href=\"sub/target.htm\">");
  }
  site.Write("other/lone.htm", "<a href=\"../index.htm\">");
  site.Write("index.htm", "<a href=\"gone.htm\">");
  SiteCheckOptions options;
  options.site_folder = site.root();
  options.jobs = 3;
  SiteCheck check(options, platform::RealFileSystem(),
                  platform::RealFolderReader(), platform::RealPictureSizes());
  std::atomic<bool> cancel{false};
  SiteReport first = check.Run(cancel);
  EXPECT_EQ(first.documents_read, 22u);
  EXPECT_EQ(first.Count(FindingKind::kMissingFile), 2u);

  SiteReport same = check.Recheck(cancel);
  EXPECT_EQ(same.documents_read, 0u);
  EXPECT_EQ(same.Count(FindingKind::kMissingFile), 2u);

  // One document changes (its size): only it is read again.
  site.Write("index.htm", "<a href=\"d1.htm\">  ");
  SiteReport one = check.Recheck(cancel);
  EXPECT_EQ(one.documents_read, 1u);
  EXPECT_EQ(PlacesOf(one, FindingKind::kMissingFile),
            std::vector<std::string>(20, "sub/target.htm@1"));

  // A missing target appears: it and the documents that name it are read,
  // the others are not.
  site.Write("sub/target.htm", "here");
  SiteReport found = check.Recheck(cancel);
  EXPECT_EQ(found.Count(FindingKind::kMissingFile), 0u);
  EXPECT_EQ(found.documents_read, 21u);
}

// After any change, a second check reports what a first check of the site
// as it is now reports: findings, their places in order, and weights.
TEST(SiteRecheckTest, ReportsWhatAFirstCheckWould) {
  TempSite site;
  site.Write("index.htm",
             "<a href=\"a.htm#one\"><a href=\"b.htm#sec\">"
             "<a href=\"c.htm\"><img src=\"img/p.gif\" height=3 width=2>");
  site.Write("a.htm", "<h1 id=\"one\"></h1><a href=\"b.htm#sec\">");
  site.Write("b.htm", "<h2 id=\"sec\"></h2><a href=\"missing.htm\">");
  site.Write("c.htm",
             "<a href=\"missing.htm\"><a href=\"index.htm\">"
             "<a href=\".old/x.htm#a\">");
  // A page of a hidden folder, which the walk leaves out: its anchors are
  // read from the disk.
  site.Write(".old/x.htm", "<p id=\"b\">");
  site.Write("img/p.gif", GifBytes(2, 3));
  const std::string root = site.root();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"an anchor goes from a target",
       [&] { site.Write("b.htm", "<h2></h2><a href=\"missing.htm\">"); }},
      {"an anchor comes to a page the walk leaves out",
       [&] { site.Write(".old/x.htm", "<p id=\"a\">"); }},
      {"and goes again, the page's length the same",
       [&] { site.Write(".old/x.htm", "<p id=\"c\">"); }},
      {"a document goes", [&] { std::filesystem::remove(root + "c.htm"); }},
      {"a document comes",
       [&] {
         site.Write("d.htm", "<a href=\"missing.htm\"><a href=\"c.htm\">");
       }},
      {"a target comes back empty", [&] { site.Write("c.htm", ""); }},
      {"a picture changes its size",
       [&] {
         // Of the same length; its time stamp moves on for sure.
         const std::string path = root + "img/p.gif";
         const auto time = std::filesystem::last_write_time(path);
         site.Write("img/p.gif", GifBytes(5, 7));
         std::filesystem::last_write_time(path, time + std::chrono::seconds(2));
       }},
      {"an earlier document joins a group",
       [&] {
         site.Write("a.htm", "<a href=\"missing.htm\"><a href=\"d.htm#x\">");
       }},
      {"an anchor comes back",
       [&] {
         site.Write("b.htm", "<a name=\"sec\"><a href=\"missing.htm\">");
       }},
      {"one of two links to a document goes",
       [&] {
         // c.htm is linked from index.htm and d.htm.
         site.Write("index.htm",
                    "<a href=\"a.htm#one\"><a href=\"b.htm#sec\">"
                    "<img src=\"img/p.gif\" height=3 width=2>");
       }},
      {"a folder of documents comes",
       [&] {
         site.Write("sub/e.htm", "<a href=\"../d.htm\"><a href=\"f.htm\">");
         site.Write("sub/f.htm", "<a href=\"../missing.htm\">");
       }},
      {"the last link to a document goes with its document",
       [&] { std::filesystem::remove(root + "d.htm"); }},
      {"a folder of documents goes",
       [&] { std::filesystem::remove_all(root + "sub"); }},
  };
  SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = 2;
  SiteCheck check(options, platform::RealFileSystem(),
                  platform::RealFolderReader(), platform::RealPictureSizes());
  std::atomic<bool> cancel{false};
  check.Run(cancel);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const SiteReport again = check.Recheck(cancel);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(ReportLines(again), ReportLines(Check(root)));
  }
}

// A Check again finds a target's stamp where the last walk listed it while
// its folder lists the same names: neither a folder that comes before it
// in the walk order nor a name that comes before it in its folder may make
// it read another file's as the target goes empty.
TEST(SiteRecheckTest, FollowsATargetWhoseFolderMovedInTheWalk) {
  TempSite site;
  site.Write("index.htm", "<a href=\"z/t.txt\"><a href=\"z/u.txt\">");
  site.Write("z/t.txt", "text");
  site.Write("z/u.txt", "text");
  const std::string root = site.root();
  std::unique_ptr<SiteCheck> check = RealCheck(root, 2);
  std::atomic<bool> cancel{false};
  check->Run(cancel);
  // The first Check again finds where the walk lists each target.
  check->Recheck(cancel);
  const std::function<void()> steps[] = {
      [&] {
        site.Write("m/e.htm", "<a href=\"../z/t.txt\">");
        site.Write("m/f.txt", "text");
        site.Write("z/u.txt", "");
      },
      [&] {
        site.Write("z/a.txt", "text");
        site.Write("z/t.txt", "");
      },
  };
  for (const auto& step : steps) {
    step();
    const SiteReport again = check->Recheck(cancel);
    EXPECT_EQ(ReportLines(again), ReportLines(Check(root)));
  }
  EXPECT_EQ(check->Recheck(cancel).Count(FindingKind::kEmptyTarget), 2u);
}

// A Check again cancelled in any step is marked incomplete and keeps
// nothing half made: the one after it reports what a first check would.
TEST(SiteRecheckTest, ACancelledCheckAgainLeavesTheNextWhole) {
  TempSite site;
  site.Write("index.htm", "<a href=\"a.htm#one\"><a href=\"gone.htm\">");
  site.Write("a.htm", "<h1 id=\"one\"></h1><a href=\"b.htm#two\">");
  site.Write("b.htm", "<a href=\"gone.htm\"><a href=\"index.htm\">");
  const std::string root = site.root();
  SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = 3;
  SiteCheck check(options, platform::RealFileSystem(),
                  platform::RealFolderReader(), platform::RealPictureSizes());
  std::atomic<bool> cancel{false};
  ASSERT_TRUE(check.Run(cancel).complete);
  const SiteStep steps[] = {SiteStep::kFolders, SiteStep::kDocuments,
                            SiteStep::kAnchors, SiteStep::kOrphans};
  int round = 0;
  for (SiteStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    // Each round, a document changes before the cancelled check.
    site.Write("b.htm", "<a href=\"gone" + std::to_string(round++) +
                            ".htm\"><a href=\"a.htm#one\">");
    cancel = false;
    const SiteReport cancelled =
        check.Recheck(cancel, [&](const SiteProgress& p) {
          if (p.step == step) cancel = true;
        });
    EXPECT_FALSE(cancelled.complete);
    cancel = false;
    const SiteReport again = check.Recheck(cancel);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(ReportLines(again), ReportLines(Check(root)));
    // And a Check again after a whole one.
    site.Write("a.htm", "<h1 id=\"one\"></h1><a href=\"b.htm#" +
                            std::to_string(round) + "\">");
    EXPECT_EQ(ReportLines(check.Recheck(cancel)), ReportLines(Check(root)));
  }
}

// A worker judges the documents of one folder with one presence check: the
// same text is judged anew in another folder, as a link apart from as an
// image, and "#name" against the document that writes it.
TEST(SiteSharedReferencesTest, JudgedPerFolderPerKindAndPerDocument) {
  TempSite site;
  const std::string html =
      "<a href=\"page.htm\"><a href=\"pics\">"
      "<img src=\"pics\" alt=x height=1 width=1><a href=\"#here\">";
  site.Write("a/page.htm", "<p>");
  site.Write("a/pics/index.htm", "<p>");
  site.Write("a/one.htm", html + "<p id=here>");
  site.Write("a/two.htm", html);
  site.Write("b/one.htm", html + "<p id=here>");
  site.Write("b/two.htm", html);
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    SiteReport report = Check(site.root(), jobs);
    ASSERT_TRUE(report.complete);
    std::vector<std::string> found;
    for (const Finding& f : report.findings) {
      if (f.kind == FindingKind::kOrphan) continue;
      for (const Place& p : f.places) {
        found.push_back(std::string(FindingKindName(f.kind)) + " " + f.subject +
                        " in " + p.document);
      }
    }
    std::sort(found.begin(), found.end());
    // b/pics is missing as a link and as an image.
    EXPECT_EQ(found, std::vector<std::string>(
                         {"missing-anchor a/two.htm#here in a/two.htm",
                          "missing-anchor b/two.htm#here in b/two.htm",
                          "missing-file a/pics in a/one.htm",
                          "missing-file a/pics in a/two.htm",
                          "missing-file b/page.htm in b/one.htm",
                          "missing-file b/page.htm in b/two.htm",
                          "missing-file b/pics in b/one.htm",
                          "missing-file b/pics in b/one.htm",
                          "missing-file b/pics in b/two.htm",
                          "missing-file b/pics in b/two.htm"}));
  }
}

// Sibling folders share what a climbing reference gives, and still each
// place gets what its own text says: its fragment's anchor, an advice that
// keeps its fragment, its exclusion, and under a base its own folder; each
// page's weight counts the style sheet it loads.
TEST(SiteSharedReferencesTest, ClimbingReferencesKeepWhatTheirTextSays) {
  TempSite site;
  const std::string sheet = "p{background:url(bg.gif)}";
  site.Write("x/s.css", sheet);
  site.Write("x/bg.gif", GifBytes(1, 1));
  site.Write("x/page.htm", "<p id=here>");
  site.Write("x/pic.gif", GifBytes(2, 2));
  site.Write("b/deep/x/page.htm", "<p id=here>");
  site.Write("b/deep/sub/notes.txt", "x");
  const std::string html =
      "<a href=\"../x/page.htm\">\n<a href=\"../x/page.htm#here\">\n"
      "<a href=\"../x/page.htm#gone\">\n<a href=\"../x/Page.htm\">\n"
      "<a href=\"../x/Page.htm#gone\">\n<a href=\"../x/page.htm?skip\">\n"
      "<a href=\"../x/none.htm\">\n"
      "<img src=\"../x/pic.gif\" alt=x width=2 height=3>\n"
      "<link rel=stylesheet href=\"../x/s.css\">\n";
  site.Write("a/one.htm", html);
  site.Write("b/two.htm", html);
  site.Write("b/based.htm", "<base href=\"deep/sub/\">" + html);
  site.Write("c/d/three.htm", "<a href=\"../x/page.htm\">");
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    SiteCheckOptions options;
    options.site_folder = site.root();
    options.jobs = jobs;
    options.exclude_urls = {"skip"};
    SiteReport report = CheckWith(options);
    ASSERT_TRUE(report.complete);
    std::vector<std::string> found;
    for (const Finding& f : report.findings) {
      if (f.kind == FindingKind::kOrphan) continue;
      for (const Place& p : f.places) {
        found.push_back(p.document + ":" + std::to_string(p.line) + " " +
                        std::string(FindingKindName(f.kind)) + " " + f.subject +
                        " " + f.advice);
      }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected;
    for (const std::string document : {"a/one.htm", "b/two.htm"}) {
      for (const std::string line :
           {":3 missing-anchor x/page.htm#gone no element has id=\"gone\" "
            "or name=\"gone\"",
            ":4 works-only-here x/page.htm write it as ../x/page.htm",
            ":5 missing-anchor x/page.htm#gone no element has id=\"gone\" "
            "or name=\"gone\"",
            ":5 works-only-here x/page.htm write it as ../x/page.htm#gone",
            ":7 missing-file x/none.htm no such file",
            ":8 image-size-differs x/pic.gif the picture is HEIGHT=2 "
            "WIDTH=2"}) {
        expected.push_back(document + line);
      }
    }
    // Under the base the same texts lead into b/deep/x/.
    for (const std::string line :
         {":3 missing-anchor b/deep/x/page.htm#gone no element has "
          "id=\"gone\" or name=\"gone\"",
          ":5 missing-anchor b/deep/x/page.htm#gone no element has "
          "id=\"gone\" or name=\"gone\"",
          ":7 missing-file b/deep/x/none.htm no such file",
          ":8 missing-file b/deep/x/pic.gif no such file"}) {
      expected.push_back("b/based.htm" + line);
    }
    expected.push_back(
        "c/d/three.htm:1 missing-file c/x/page.htm no such file");
    expected.push_back(
        "b/based.htm:9 missing-file b/deep/x/s.css no such file");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    const auto linked =
        static_cast<std::int64_t>(sheet.size() + GifBytes(1, 1).size());
    int weighed = 0;
    for (const PageWeight& weight : report.weights) {
      if (weight.document == "a/one.htm" || weight.document == "b/two.htm") {
        EXPECT_EQ(weight.linked_bytes, linked) << weight.document;
        ++weighed;
      }
    }
    EXPECT_EQ(weighed, 2);
  }
}

// A generated site: the site check's verdicts and weights are those of the
// one-document scan of each document with the file list the main window
// shows for its folder.
TEST(SiteAgreementTest, EveryDocumentAsTheOneDocumentScanSeesIt) {
  TempSite site;
  std::mt19937 random(12);
  const std::vector<std::string> folders = {"", "a/", "a/b/", "Pics/", "c/"};
  std::vector<std::string> targets;
  for (const std::string& folder : folders) {
    for (int i = 0; i < 8; ++i) {
      targets.push_back(folder + "p" + std::to_string(i) + ".htm");
    }
    targets.push_back(folder + "img" + std::to_string(folders.size()) + ".gif");
  }
  site.Write("Pics/Photo.GIF", GifBytes(4, 4));
  site.Write("a/empty.htm", "");
  std::vector<std::string> names = targets;
  names.push_back("Pics/Photo.GIF");
  names.push_back("a/empty.htm");
  auto pick = [&](const std::vector<std::string>& from) {
    return from[random() % from.size()];
  };
  for (const std::string& folder : folders) {
    std::string depth;
    for (char c : folder) depth += c == '/' ? "../" : "";
    for (int i = 0; i < 8; ++i) {
      std::string html;
      for (int k = 0; k < 30; ++k) {
        std::string target = depth + pick(names);
        switch (random() % 7) {
          case 0:
            target = depth + "missing" + std::to_string(k) + ".htm";
            break;
          case 1:
            for (char& c : target) c = static_cast<char>(std::toupper(c));
            break;
          case 2:
            target += "#part";
            break;
          case 3:
            std::replace(target.begin(), target.end(), '/', '\\');
            break;
          case 4:
            target = "http://example.com/" + target;
            break;
          default:
            break;
        }
        html += (k % 3 == 0 ? "<IMG SRC=\"" : "<a href=\"") + target + "\">\n";
      }
      if (i % 2 == 0) html += "<p id=part>";
      site.Write(folder + "p" + std::to_string(i) + ".htm", html);
    }
  }
  SiteReport report = Check(site.root(), 4);
  ASSERT_TRUE(report.complete);
  ASSERT_EQ(report.documents, 41u);

  // What the report says of each document's references.
  std::map<std::string, std::set<std::string>> missing;
  for (const Finding& f : report.findings) {
    if (f.kind != FindingKind::kMissingFile &&
        f.kind != FindingKind::kEmptyTarget &&
        f.kind != FindingKind::kFolderWithoutIndex) {
      continue;
    }
    for (const Place& p : f.places) missing[p.document].insert(p.reference);
  }
  std::map<std::string, PageWeight> weights;
  for (const PageWeight& w : report.weights) weights[w.document] = w;

  platform::FileSystem& fs = platform::RealFileSystem();
  int compared = 0;
  for (const std::string& folder : folders) {
    ui::Navigation navigation(platform::RealFolderReader(), {},
                              site.root() + folder, "*.ht*");
    for (const std::string& name : navigation.Files()) {
      SCOPED_TRACE(folder + name);
      scan::TextBuffer editor1;
      scan::ScanResult scan = scan::ScanDocument(
          navigation.Folder(), navigation.Files(), name, editor1, fs);
      ASSERT_TRUE(scan.loaded);
      std::set<std::string> not_found;
      for (const auto* list : {&scan.links, &scan.images}) {
        for (const auto& entry : list->Entries()) {
          bool local =
              scan::ClassifyReference(entry.text) == scan::ReferenceKind::kFile;
          bool empty =
              local && fs.FileLength(entry.resolved_path) == std::uint64_t{0};
          if (local && (entry.status == scan::LinkStatus::NotFound || empty)) {
            not_found.insert(entry.text);
          }
        }
      }
      EXPECT_EQ(missing[folder + name], not_found);
      scan::InfoSizes sizes = scan::MeasureDocument(
          navigation.Folder(), name, scan.links, scan.images, fs);
      const PageWeight& w = weights[folder + name];
      EXPECT_EQ(w.document_bytes, sizes.document_size);
      EXPECT_EQ(w.images_bytes, sizes.images_total_size);
      EXPECT_EQ(w.images_count, sizes.images_count);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 41);

  // A check that keeps nothing for a later one gives its findings away as it
  // reports them: the same report, place for place.
  SiteCheckOptions once;
  once.site_folder = site.root();
  once.jobs = 4;
  once.keep_for_recheck = false;
  SiteCheck check(once, fs, platform::RealFolderReader(),
                  platform::RealPictureSizes());
  std::atomic<bool> cancel{false};
  EXPECT_EQ(ReportLines(check.Run(cancel)), ReportLines(report));
}

// The HTML report lists subjects as people count (slow/2 before slow/19,
// page9 before page10), and its chart writes weights as WEB Info does.
TEST(HtmlSiteReportTest, SubjectsInNaturalOrderAndWeightsAsWebInfoWrites) {
  SiteReport report;
  report.site_folder = "/site/";
  report.readable = report.complete = true;
  for (const char* subject : {"page10.htm", "page9.htm", "slow/19.gif",
                              "slow/2.gif", "slow/02b.gif", "Zebra.htm"}) {
    report.findings.push_back({FindingKind::kMissingFile,
                               subject,
                               "",
                               {{"index.htm", 1, 1, subject, std::nullopt}}});
  }
  std::sort(
      report.findings.begin(), report.findings.end(),
      [](const Finding& a, const Finding& b) { return a.subject < b.subject; });
  PageWeight weight;
  weight.document = "index.htm";
  weight.document_bytes = 20781;
  weight.images_bytes = 6000;
  weight.transfer_time = 74414;
  report.weights.push_back(weight);
  const std::string html = HtmlSiteReport(report);
  std::vector<std::size_t> at;
  for (const char* subject : {"Zebra.htm", "page9.htm", "page10.htm",
                              "slow/2.gif", "slow/02b.gif", "slow/19.gif"}) {
    at.push_back(html.find(std::string("<tr><td>") + subject + "</td>"));
    ASSERT_NE(at.back(), std::string::npos) << subject;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_NE(html.find("index.htm \xe2\x80\x94 26,781 bytes, 7.44 s</text>"),
            std::string::npos);
  EXPECT_NE(html.find("localeCompare(y,undefined,{numeric:true})"),
            std::string::npos)
      << "a click on a heading sorts the same way";
}

}  // namespace
}  // namespace skeinly::site
