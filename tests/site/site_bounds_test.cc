// The whole-site check stays inside the site folder: symbolic links that
// lead out of it, references to files outside it, and paths the system
// cannot resolve.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "site/site_check.h"
#include "site/site_fixture.h"
#include "support/run_unprivileged.h"

namespace skeinly::site {
namespace {

using testing::GifBytes;
using testing::TempSite;

// Every path the check asks of the disk, through the file system or the
// folder reader, that lies outside `site` once links are followed. The
// first such path cancels the check, so a walk that set out over the whole
// file system stops at once.
class Watch {
 public:
  Watch(std::string site, std::atomic<bool>& cancel)
      : site_(std::filesystem::weakly_canonical(site).string() + "/"),
        cancel_(cancel) {}

  void Asked(const std::string& path) {
    std::error_code error;
    std::string real = std::filesystem::weakly_canonical(path, error).string();
    if (error) real = path;
    if ((real + "/").starts_with(site_)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    outside_.insert(path);
    cancel_ = true;
  }

  std::set<std::string> Outside() {
    std::lock_guard<std::mutex> lock(mutex_);
    return outside_;
  }

 private:
  const std::string site_;
  std::atomic<bool>& cancel_;
  std::mutex mutex_;
  std::set<std::string> outside_;
};

class WatchedFileSystem final : public platform::FileSystem {
 public:
  explicit WatchedFileSystem(Watch& watch) : watch_(watch) {}
  std::optional<std::uint64_t> FileLength(const std::string& path) override {
    watch_.Asked(path);
    return real_.FileLength(path);
  }
  std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) override {
    watch_.Asked(path);
    return real_.ListFolder(path);
  }
  std::optional<platform::FileStamp> Stamp(const std::string& path) override {
    watch_.Asked(path);
    return real_.Stamp(path);
  }
  std::optional<std::string> ReadFile(const std::string& path) override {
    watch_.Asked(path);
    return real_.ReadFile(path);
  }
  bool IsWriteProtected(const std::string& path) override {
    return real_.IsWriteProtected(path);
  }
  bool WriteFile(const std::string&, std::string_view) override {
    return false;
  }

 private:
  Watch& watch_;
  platform::FileSystem& real_ = platform::RealFileSystem();
};

class WatchedReader final : public platform::FolderReader {
 public:
  explicit WatchedReader(Watch& watch) : watch_(watch) {}
  std::optional<std::vector<platform::FolderEntry>> ReadFolder(
      const std::string& path) override {
    watch_.Asked(path);
    return platform::RealFolderReader().ReadFolder(path);
  }
  std::optional<std::vector<platform::FolderEntry>> ReadFolderWithStamps(
      const std::string& path, bool& stamped) override {
    watch_.Asked(path);
    return platform::RealFolderReader().ReadFolderWithStamps(path, stamped);
  }

 private:
  Watch& watch_;
};

// "kind subject (advice) document:line" for each place, in report order.
std::vector<std::string> Lines(const SiteReport& report) {
  std::vector<std::string> lines;
  for (const Finding& finding : report.findings) {
    for (const Place& place : finding.places) {
      lines.push_back(std::string(FindingKindName(finding.kind)) + " " +
                      finding.subject + " (" + finding.advice + ") " +
                      place.document + ":" + std::to_string(place.line));
    }
  }
  return lines;
}

SiteReport CheckSite(const std::string& root, platform::FileSystem& fs,
                     platform::FolderReader& reader,
                     const std::atomic<bool>& cancel, bool again = false) {
  SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = 3;
  SiteCheck check(options, fs, reader, platform::RealPictureSizes());
  SiteReport report = check.Run(cancel);
  if (again) report = check.Recheck(cancel);
  return report;
}

// A link that leads out of the site (up to the folder above it, to "/", to
// a sibling folder; the folder's own link or a document's) is "Leaves the
// site" and is never followed: nothing there is listed, read, measured or
// linked to, so a document outside gives no finding of its own and its
// remote links are never met. A link inside the site is followed as
// before, its folder read once.
TEST(SiteBoundsTest, LinksOutOfTheSiteAreNeverFollowed) {
  TempSite top;
  top.Write("private/diary.htm",
            "<p id=\"p\"><a href=\"http://127.0.0.1:9/private?token=SECRET\">"
            "<a href=\"gone.htm\"><img src=\"pic.gif\">");
  top.Write("private/pic.gif", GifBytes(1, 1));
  const std::string site = top.root() + "site/";
  const struct Case {
    const char* link;
    std::string target;
    // The link's folder as a reference reaches private/ through it.
    std::string to_private;
  } cases[] = {
      {"ext", "../private", "ext/"},
      {"up", "..", "up/private/"},
      {"root", "/", "root" + top.root() + "private/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::filesystem::remove_all(site);
    top.Write("site/index.htm",
              "<a href=\"" + c.to_private + "diary.htm#p\">\n<img src=\"" +
                  c.to_private + "pic.gif\" alt=x height=9 width=9>\n" +
                  "<a href=\"doc.htm\"><a href=\"alias/page.htm\">");
    top.Write("site/sub/page.htm", "<a href=\"../index.htm\">");
    top.Link("site/" + std::string(c.link), c.target);
    top.Link("site/doc.htm", "../private/diary.htm");
    top.Link("site/alias", "sub");

    for (bool again : {false, true}) {
      SCOPED_TRACE(again ? "checked again" : "first check");
      std::atomic<bool> cancel{false};
      Watch watch(site, cancel);
      WatchedFileSystem fs(watch);
      WatchedReader reader(watch);
      const SiteReport report = CheckSite(site, fs, reader, cancel, again);
      EXPECT_EQ(watch.Outside(), std::set<std::string>());
      EXPECT_TRUE(report.complete);
      EXPECT_EQ(report.documents, 2u);  // index.htm, alias/page.htm
      const std::string link = std::string(c.link) + "/";
      const std::string real_private =
          std::filesystem::canonical(top.root() + "private").string();
      std::vector<std::string> expected = {
          "leaves-site " + c.to_private +
              "diary.htm (a symbolic link on its way leads outside the site "
              "folder, to " +
              real_private + "/diary.htm) index.htm:1",
          "leaves-site " + c.to_private +
              "pic.gif (a symbolic link on its way leads outside the site "
              "folder, to " +
              real_private + "/pic.gif) index.htm:2",
          "leaves-site doc.htm (a symbolic link on its way leads outside the "
          "site folder, to " +
              real_private + "/diary.htm) index.htm:3",
          "leaves-site doc.htm (a symbolic link to " + real_private +
              "/diary.htm, outside the site folder: it is not checked) "
              "doc.htm:0",
          "leaves-site " + link + " (a symbolic link to " +
              std::filesystem::canonical(site + c.link).string() +
              ", outside the site folder: it is not checked) " + link + ":0",
      };
      std::vector<std::string> lines = Lines(report);
      std::sort(expected.begin(), expected.end());
      std::sort(lines.begin(), lines.end());
      EXPECT_EQ(lines, expected);
      ASSERT_FALSE(report.weights.empty());
      // The page weighs itself only: the picture outside is not measured.
      for (const PageWeight& weight : report.weights) {
        EXPECT_EQ(weight.images_bytes, 0) << weight.document;
      }
    }
  }
}

// A link whose target outside the site is missing leads there all the
// same: "Leaves the site", not a file of the site that cannot be read.
TEST(SiteBoundsTest, ADanglingLinkOutOfTheSiteLeavesIt) {
  TempSite top;
  top.Write("site/index.htm", "<a href=\"dang.htm\">");
  top.Link("site/dang.htm", "../out/missing.htm");
  std::atomic<bool> cancel{false};
  const SiteReport report =
      CheckSite(top.root() + "site/", platform::RealFileSystem(),
                platform::RealFolderReader(), cancel);
  const std::string out =
      std::filesystem::canonical(top.root()).string() + "/out/missing.htm";
  EXPECT_EQ(Lines(report),
            std::vector<std::string>({
                "leaves-site dang.htm (a symbolic link on its way leads "
                "outside the site folder, to " +
                    out + ") index.htm:1",
                "leaves-site dang.htm (a symbolic link to " + out +
                    ", outside the site folder: it is not checked) dang.htm:0",
            }));
}

// A reference to a file outside the site folder, there or not, is "Leaves
// the site" and nothing else: the file is not measured, its picture not
// read, its anchors not looked for.
TEST(SiteBoundsTest, OutsideFilesAreNeitherOpenedNorMeasured) {
  TempSite top;
  top.Write("outside.gif", GifBytes(5, 5));
  top.Write("outside.htm", "<p id=\"x\">");
  const std::string site = top.root() + "site/";
  top.Write("site/index.htm",
            "<img src=\"../outside.gif\" alt=x height=1 width=1>\n"
            "<img src=\"file://" +
                top.root() +
                "outside.gif\" alt=x "
                "height=1 width=1>\n<a href=\"../outside.htm#nowhere\">\n"
                "<a href=\"../gone.htm\"><img src=\"file:///gone/x.gif\" alt=x "
                "height=1 width=1>");
  std::atomic<bool> cancel{false};
  Watch watch(site, cancel);
  WatchedFileSystem fs(watch);
  WatchedReader reader(watch);
  const SiteReport report = CheckSite(site, fs, reader, cancel);
  EXPECT_EQ(watch.Outside(), std::set<std::string>());
  const std::string outside =
      "(it lies outside the site folder: copy it into the site) index.htm:";
  const std::string up =
      std::filesystem::path(top.root()).lexically_normal().string();
  std::vector<std::string> lines = Lines(report);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, std::vector<std::string>({
                       "leaves-site /gone/x.gif " + outside + "4",
                       "leaves-site " + up + "gone.htm " + outside + "4",
                       "leaves-site " + up + "outside.gif " + outside + "1",
                       "leaves-site " + up + "outside.gif " + outside + "2",
                       "leaves-site " + up + "outside.htm " + outside + "3",
                   }));
  ASSERT_EQ(report.weights.size(), 1u);
  EXPECT_EQ(report.weights[0].images_bytes, 0);
}

// Where the system cannot resolve a path, the file is "Cannot be read",
// once, in the system's words, and nothing else: not missing, not an
// orphan. A folder that can be listed but not searched, and a document
// whose path is longer than the system takes.
TEST(SiteBoundsTest, PathsTheSystemCannotResolveAreSaidOnce) {
  TempSite site;
  site.Write("index.htm",
             "<a href=\"locked/a.htm\">\n<img src=\"locked/"
             "a.gif\" alt=x height=1 width=1>");
  site.Write("locked/a.htm", "<a href=\"../index.htm\">");
  site.Write("locked/a.gif", GifBytes(1, 1));
  site.Write("locked/lone.gif", GifBytes(1, 1));
  ASSERT_EQ(::chmod((site.root() + "locked").c_str(), 0644), 0);
  testing::RunUnprivileged(site.root(), [&] {
    std::atomic<bool> cancel{false};
    const SiteReport report = CheckSite(site.root(), platform::RealFileSystem(),
                                        platform::RealFolderReader(), cancel);
    EXPECT_EQ(Lines(report),
              std::vector<std::string>({
                  "unreadable locked/a.gif (Permission denied) index.htm:2",
                  "unreadable locked/a.htm (Permission denied) index.htm:1",
                  "unreadable locked/a.htm (Permission denied) locked/a.htm:0",
                  "unreadable locked/lone.gif (Permission denied) "
                  "locked/lone.gif:0",
              }));
  });
  ::chmod((site.root() + "locked").c_str(), 0755);

  // Folders nested until a document's path is longer than PATH_MAX, while
  // its folder's is not: the folder is read, the document is not.
  TempSite deep;
  std::string folder;
  while (deep.root().size() + folder.size() + 101 < 4090) {
    folder += std::string(100, 'd') + "/";
  }
  folder += std::string(4090 - deep.root().size() - folder.size() - 1, 'e');
  deep.MakeFolder(folder);
  {
    // The document is made from inside its folder: its whole path is too
    // long to be opened.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(deep.root() + folder);
    std::FILE* file = std::fopen("page.htm", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<a href=\"../up.htm\">", file);
    std::fclose(file);
    std::filesystem::current_path(here);
  }
  const std::string last = folder.substr(folder.rfind('/') + 1);
  const std::string above = folder.substr(0, folder.rfind('/') + 1);
  deep.Write(above + "up.htm", "<a href=\"" + last + "/page.htm\">");
  deep.Write("index.htm", "<a href=\"" + above + "up.htm\">");
  std::atomic<bool> cancel{false};
  const SiteReport report = CheckSite(deep.root(), platform::RealFileSystem(),
                                      platform::RealFolderReader(), cancel);
  EXPECT_EQ(Lines(report),
            std::vector<std::string>({
                "unreadable " + folder + "/page.htm (File name too long) " +
                    above + "up.htm:1",
                "unreadable " + folder + "/page.htm (File name too long) " +
                    folder + "/page.htm:0",
            }));
}

}  // namespace
}  // namespace skeinly::site
