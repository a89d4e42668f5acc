#include "scan/document_scan.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::scan {
namespace {

using Entries = std::vector<std::pair<std::string, LinkStatus>>;
constexpr LinkStatus kFound = LinkStatus::Found;
constexpr LinkStatus kNotFound = LinkStatus::NotFound;
constexpr LinkStatus kNoURL = LinkStatus::NoURL;

Entries EntriesOf(const PictureList& list) {
  Entries out;
  for (const PictureList::Entry& entry : list.Entries()) {
    out.emplace_back(entry.text, entry.status);
  }
  return out;
}

// A small site in memory: the document lives in /web; the process's own
// folder is elsewhere and plays no part.
class DocumentScanTest : public ::testing::Test {
 protected:
  DocumentScanTest() : editor1_(fs_) {
    fs_.AddFile("/web/page.htm", "page");
    fs_.AddFile("/web/notes.txt", "notes");
    fs_.AddFile("/web/empty.htm", "");
    fs_.AddFile("/web/my page.htm", "x");
    fs_.AddFile("/web/sub/Page.htm", "sub page");
    fs_.AddFile("/web/images/logo.gif", "GIF89a");
    fs_.AddFile("/web/images/bg.gif", "GIF89a");
    fs_.AddFile("/web/images/zero.gif", "");
    fs_.AddFile("/srv/other/a.htm", "elsewhere");
    fs_.AddFile("/web/git-web--browse.html", "manual");
  }

  ScanResult Scan(const std::string& html,
                  std::vector<std::string> file_entries = {"index.htm",
                                                           "page.htm"}) {
    fs_.AddFile("/web/index.htm", html);
    fs_.ResetCounts();
    return ScanDocument("/web", file_entries, "index.htm", editor1_, fs_);
  }

  fakes::FakeFileSystem fs_;
  TextBuffer editor1_;
};

TEST_F(DocumentScanTest, LinkListOrderUniquenessAndTargets) {
  struct Case {
    std::string html;
    Entries links;
  } cases[] = {
      {"<P>no links</P>", {}},
      {R"(<A HREF="page.htm">1</A><a href="Page.htm">2</a><A HREF="page.htm">)",
       {{"page.htm", kFound}, {"Page.htm", kFound}}},
      {R"(<A HREF="">a</A><A HREF="">b</A>)", {{"", kFound}}},
      // Every spelling a browser reads: two spaces, another attribute
      // first, an unquoted value.
      {R"(<A  HREF="x.htm"><A NAME=n HREF="y.htm"><A HREF=z.htm>)",
       {{"x.htm", kNotFound}, {"y.htm", kNotFound}, {"z.htm", kNotFound}}},
      // A tag the document ends inside is none; a "<" inside a value is
      // text.
      {R"(<A HREF=")", {}},
      {"<A HREF=\"<A HREF=\"page.htm\"", {}},
      {"<A HREF=\"sub/Page.htm\">x<A HREF=\"last", {{"sub/Page.htm", kFound}}},
      {"<A TITLE=\"<A HREF=no.htm>\" HREF=\"page.htm\">",
       {{"page.htm", kFound}}},
  };
  for (const Case& c : cases) {
    ScanResult result = Scan(c.html);
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(EntriesOf(result.links), c.links) << c.html;
  }
}

TEST_F(DocumentScanTest, LinkVerdictsAreJudgedInTheDocumentsFolder) {
  struct Case {
    const char* reference;
    LinkStatus status;
    const char* resolved_path;
  } cases[] = {
      {"page.htm", kFound, "/web/page.htm"},  // the file list's fast path
      {"PAGE.HTM", kFound, "/web/page.htm"},
      {"notes.txt", kFound, "/web/notes.txt"},  // on disk, not in the list
      {"sub/page.htm", kFound, "/web/sub/Page.htm"},
      {"SUB\\PAGE.HTM", kFound, "/web/sub/Page.htm"},
      {"page.htm#top", kFound, "/web/page.htm"},
      {"sub/Page.htm?x=1", kFound, "/web/sub/Page.htm"},
      {"my%20page.htm", kFound, "/web/my page.htm"},
      {" page.htm\t", kFound, "/web/page.htm"},
      {"#top", kFound, "/web/index.htm"},
      {"?q=1", kFound, "/web/index.htm"},
      {"file:///srv/other/a.htm", kFound, "/srv/other/a.htm"},
      {"FILE:///SRV/OTHER/A.HTM", kFound, "/srv/other/a.htm"},
      {"file:///srv/other/none.htm", kNotFound, "/srv/other/none.htm"},
      {"empty.htm", kNotFound, "/web/empty.htm"},  // zero bytes
      {"missing.htm", kNotFound, "/web/missing.htm"},
      {"sub", kNotFound, "/web/sub"},  // a folder without an index page
      {"C:\\web\\page.htm", kNotFound, "/web/C:/web/page.htm"},
      {"http://example.org/", kNoURL, ""},
      {"HTTPS://example.org/", kNoURL, ""},
      {"ftp://example.org/f", kNoURL, ""},
      {"mailto:me@example.org", kNoURL, ""},
      {"javascript:history.back()", kNoURL, ""},
      {"tel:+1234", kNoURL, ""},
      {"news:comp.infosystems", kNoURL, ""},
      {"data:text/html,hi", kNoURL, ""},
      {"//example.org/x.htm", kNoURL, ""},
      // Character references are decoded before anything else is read.
      {"git-web&#45;&#45;browse.html", kFound, "/web/git-web--browse.html"},
      {"&#35;top", kFound, "/web/index.htm"},
      {"sub/Page.htm?x=1&amp;y=2", kFound, "/web/sub/Page.htm"},
      {"http&#58;//example.org/", kNoURL, ""},
      {"&bogus;.htm", kNotFound, "/web/&bogus;.htm"},
  };
  for (const Case& c : cases) {
    ScanResult result =
        Scan(std::string("<A HREF=\"") + c.reference + "\">x</A>");
    ASSERT_EQ(result.links.ListCount(), 1) << c.reference;
    const PictureList::Entry& entry = result.links.EntryAt(0);
    EXPECT_EQ(entry.text, c.reference);  // the text stays exact
    EXPECT_EQ(entry.status, c.status) << c.reference;
    EXPECT_EQ(entry.resolved_path, c.resolved_path) << c.reference;
  }
  // With Page.htm and page.htm both in the list, each names its own file.
  ScanResult both = Scan(R"(<A HREF="page.htm"><A HREF="Page.htm">)",
                         {"Page.htm", "page.htm"});
  ASSERT_EQ(both.links.ListCount(), 2);
  EXPECT_EQ(both.links.EntryAt(0).resolved_path, "/web/page.htm");
  EXPECT_EQ(both.links.EntryAt(1).resolved_path, "/web/Page.htm");
}

TEST_F(DocumentScanTest, ALinkToAFolderIsFoundByItsIndexPage) {
  fs_.AddFile("/web/howto/index.html", "how");
  fs_.AddFile("/web/Guide/Default.HTM", "guide");
  // An empty index page does not count; the next name is tried.
  fs_.AddFile("/web/faq/index.html", "");
  fs_.AddFile("/web/faq/index.htm", "faq");
  fs_.AddFolder("/web/bare");
  struct Case {
    const char* reference;
    LinkStatus status;
    const char* resolved_path;
    StatusNote note;
  } cases[] = {
      {"howto/", kFound, "/web/howto/index.html", StatusNote::kFolderIndexPage},
      {"howto", kFound, "/web/howto/index.html", StatusNote::kFolderIndexPage},
      {"HOWTO#part", kFound, "/web/howto/index.html",
       StatusNote::kFolderIndexPage},
      {"guide", kFound, "/web/Guide/Default.HTM", StatusNote::kFolderIndexPage},
      {"faq/", kFound, "/web/faq/index.htm", StatusNote::kFolderIndexPage},
      {"./", kFound, "/web/index.htm", StatusNote::kFolderIndexPage},
      {"file:///web/howto/", kFound, "/web/howto/index.html",
       StatusNote::kFolderIndexPage},
      {"bare", kNotFound, "/web/bare", StatusNote::kFolderWithoutIndexPage},
      {"sub/", kNotFound, "/web/sub/", StatusNote::kFolderWithoutIndexPage},
      {"missing/", kNotFound, "/web/missing/", StatusNote::kNone},
      {"page.htm", kFound, "/web/page.htm", StatusNote::kNone},
  };
  for (const Case& c : cases) {
    ScanResult result = Scan(std::string("<A HREF=\"") + c.reference +
                             "\"><IMG SRC=\"" + c.reference + "\">");
    ASSERT_EQ(result.links.ListCount(), 1) << c.reference;
    const PictureList::Entry& link = result.links.EntryAt(0);
    EXPECT_EQ(link.status, c.status) << c.reference;
    EXPECT_EQ(link.resolved_path, c.resolved_path) << c.reference;
    EXPECT_EQ(link.note, c.note) << c.reference;
    // A folder is never a picture.
    if (c.note != StatusNote::kNone) {
      EXPECT_EQ(result.images.Status(0), kNotFound) << c.reference;
      EXPECT_EQ(result.images.EntryAt(0).note, StatusNote::kNone);
    }
  }
  // An image on another site is noted as such.
  ScanResult remote = Scan(R"(<IMG SRC="https://example.org/a.png">)");
  EXPECT_EQ(remote.images.Status(0), kNotFound);
  EXPECT_EQ(remote.images.EntryAt(0).note, StatusNote::kImageNotLocal);
}

TEST_F(DocumentScanTest, OneQueryPerDistinctLocalReference) {
  std::string html;
  for (int round = 0; round < 50; ++round) {
    html += R"(<A HREF="page.htm"><A HREF="notes.txt"><A HREF="sub/page.htm">)"
            R"(<A HREF="missing.htm"><A HREF="http://example.org/">)"
            R"(<IMG SRC="images/logo.gif"><IMG SRC="images/none.gif">)"
            R"(<IMG SRC="IMAGES/LOGO.GIF"><IMG SRC="http://example.org/a.gif">)"
            R"(<BODY BACKGROUND="images/bg.gif">)";
  }
  ScanResult result = Scan(html);
  EXPECT_EQ(result.links.ListCount(), 5);
  EXPECT_EQ(result.images.ListCount(), 5);
  // page.htm is answered by the file list; the remote ones need no disk,
  // nor do the names their folders' listings lack (missing.htm, none.gif);
  // every other distinct reference is one query, however often it occurs
  // (IMAGES/LOGO.GIF is a reference of its own, naming the same file).
  std::map<std::string, int> expected_lengths = {
      {"/web/notes.txt", 1},
      {"/web/sub/Page.htm", 1},
      {"/web/images/logo.gif", 2},
      {"/web/images/bg.gif", 1},
  };
  EXPECT_EQ(EntriesOf(result.links)[3],
            std::make_pair(std::string("missing.htm"), kNotFound));
  EXPECT_EQ(EntriesOf(result.images)[2],
            std::make_pair(std::string("images/none.gif"), kNotFound));
  EXPECT_EQ(fs_.LengthQueries(), expected_lengths);
  std::map<std::string, int> expected_listings = {
      {"/web/", 1}, {"/web/sub/", 1}, {"/web/images/", 1}};
  EXPECT_EQ(fs_.ListQueries(), expected_listings);
}

TEST_F(DocumentScanTest, ImageListBackgroundFirstThenEveryImageTag) {
  struct Case {
    std::string html;
    Entries images;
    std::vector<std::string> alt_list;
  } cases[] = {
      {R"(<BODY BACKGROUND="images/bg.gif"><IMG SRC="images/logo.gif">)"
       R"(<IMG SRC="images/logo.gif" ALT="again">)",
       {{"images/bg.gif", kFound}, {"images/logo.gif", kFound}},
       {R"(ALT="" HEIGHT=? WIDTH=?)", R"(ALT="" HEIGHT=? WIDTH=?)"}},
      // No background: the image tags are still listed.
      {R"(<IMG SRC="images/logo.gif" ALT="Logo"><img src="images/zero.gif">)",
       {{"images/logo.gif", kFound}, {"images/zero.gif", kNotFound}},
       {R"(ALT="Logo" HEIGHT=? WIDTH=?)", R"(ALT="" HEIGHT=? WIDTH=?)"}},
      // Images before the background are listed; the first background is
      // entry 0; a later one (a table's) is listed in text order; an image
      // equal to the background adds nothing.
      {R"(<IMG SRC="images/logo.gif"><BODY BACKGROUND="images/bg.gif">)"
       R"(<TABLE BACKGROUND="images/table.gif"><IMG SRC="images/bg.gif">)",
       {{"images/bg.gif", kFound},
        {"images/logo.gif", kFound},
        {"images/table.gif", kNotFound}},
       {R"(ALT="" HEIGHT=? WIDTH=?)", R"(ALT="" HEIGHT=? WIDTH=?)",
        R"(ALT="" HEIGHT=? WIDTH=?)"}},
      // Remote images are NotFound; an empty reference is an entry.
      {R"(<IMG SRC="http://example.org/a.gif"><IMG SRC=""><IMG SRC="">)",
       {{"http://example.org/a.gif", kNotFound}, {"", kNotFound}},
       {R"(ALT="" HEIGHT=? WIDTH=?)", R"(ALT="" HEIGHT=? WIDTH=?)"}},
      // File URLs, and the cut, decoding and trimming, hold for images too.
      {R"(<IMG SRC="file:///web/images/logo.gif"><IMG SRC="FILE:///web/x.gif">)"
       R"(<IMG SRC=" IMAGES\BG.GIF?v=2 "><IMG SRC="images/%62g.gif#x">)",
       {{"file:///web/images/logo.gif", kFound},
        {"FILE:///web/x.gif", kNotFound},
        {" IMAGES\\BG.GIF?v=2 ", kFound},
        {"images/%62g.gif#x", kFound}},
       {R"(ALT="" HEIGHT=? WIDTH=?)", R"(ALT="" HEIGHT=? WIDTH=?)",
        R"(ALT="" HEIGHT=? WIDTH=?)", R"(ALT="" HEIGHT=? WIDTH=?)"}},
      {R"(<IMG SRC="images/logo.gif)", {}, {}},
      // A tag left open takes the text up to the next ">" as attributes;
      // the one the document ends inside is none.
      {R"(<IMG SRC="a.gif" ALT="A"><IMG SRC="b.gif" ALT="B" <IMG SRC="c.gif">)",
       {{"a.gif", kNotFound}, {"b.gif", kNotFound}},
       {R"(ALT="A" HEIGHT=? WIDTH=?)",
        R"(ALT="B" <IMG SRC="c.gif" HEIGHT=? WIDTH=?)"}},
      {R"(<IMG SRC="a.gif" ALT="A"><IMG SRC="b.gif" ALT="B" <IMG SRC="c.gif")",
       {{"a.gif", kNotFound}},
       {R"(ALT="A" HEIGHT=? WIDTH=?)"}},
  };
  for (const Case& c : cases) {
    ScanResult result = Scan(c.html);
    EXPECT_EQ(EntriesOf(result.images), c.images) << c.html;
    EXPECT_EQ(result.alt_list, c.alt_list) << c.html;
  }
  // A remote image is never looked up on disk.
  Scan(R"(<IMG SRC="http://example.org/a.gif">)");
  EXPECT_EQ(fs_.TotalLengthQueries(), 0);
  EXPECT_EQ(fs_.TotalListQueries(), 0);
}

// A scan that keeps only the occurrences its lists are made of lists
// exactly what a scan keeping every one lists.
TEST_F(DocumentScanTest, KeepingFirstOccurrencesOnlyListsTheSame) {
  auto entries = [](const PictureList& list) {
    std::vector<std::tuple<std::string, LinkStatus, std::string, StatusNote,
                           HtmlReferenceKind>>
        out;
    for (const PictureList::Entry& e : list.Entries()) {
      out.emplace_back(e.text, e.status, e.resolved_path, e.note, e.kind);
    }
    return out;
  };
  struct Case {
    std::string html;
    std::size_t kept;  // references the smaller readout holds
  } cases[] = {
      // An image before the background names the same picture: the
      // background is entry 0 with its own tag's attributes, the image tag
      // adds nothing, nor does the second background.
      {R"~(<IMG SRC="images/bg.gif" ALT="x"><BODY BACKGROUND="images/bg.gif">)~"
       R"~(<TD BACKGROUND="images/bg.gif"><IMG SRC="images/bg.gif">)~",
       2},
      {R"~(<A HREF="page.htm"><A HREF="page.htm"><A HREF="PAGE.HTM">)~"
       R"~(<IMG SRC="page.htm"><IMG SRC="page.htm">)~",
       3},
      // One tag's references in byte order, whatever reads them first.
      {R"~(<IMG STYLE="background: url(images/logo.gif)" SRC="images/x.gif")~"
       R"~( SRCSET="images/logo.gif 2x, images/y.gif 3x">)~"
       R"~(<IMG SRC="images/x.gif"><TABLE BACKGROUND="images/logo.gif">)~",
       5},
      // The base comes after the references it governs.
      {R"~(<A HREF="page.htm"><A HREF="page.htm"><BASE HREF="sub/">)~"
       R"~(<A HREF="Page.htm"><IMG SRC="../images/logo.gif">)~",
       3},
      {R"~(<STYLE>@import "a.css"; x { background: url(a.css) }</STYLE>)~"
       R"~(<LINK REL=stylesheet HREF="a.css"><!-- skeinly-ignore -->)~"
       R"~(<A HREF="gone.htm"><A HREF="gone.htm">)~",
       2},
      // Long references too, each text once, letter case counting.
      {"<A HREF=" + std::string(5000, 'a') + "><A HREF=" +
           std::string(5000, 'a') + "><IMG SRC=" + std::string(5000, 'a') +
           "><A HREF=" + std::string(5000, 'A') + "><IMG SRC=" +
           std::string(5000, 'a') + "><A HREF=" + std::string(4999, 'a') + ">",
       4},
      {"", 0},
  };
  for (const Case& c : cases) {
    ScanResult every = Scan(c.html);
    ScanParts parts;
    parts.occurrences = false;
    PresenceCheck check("/web", {"index.htm", "page.htm"}, "/web/index.htm",
                        fs_);
    ScanResult firsts =
        ScanLoadedDocument("/web/index.htm", editor1_, check, parts);
    // Without a text buffer, the text is let go of before the verdicts.
    ScanResult lists_only =
        ScanDocumentText("/web", {"index.htm", "page.htm"}, "/web/index.htm",
                         c.html, fs_, parts);
    for (const ScanResult* result : {&firsts, &lists_only}) {
      EXPECT_EQ(entries(result->links), entries(every.links)) << c.html;
      EXPECT_EQ(entries(result->images), entries(every.images)) << c.html;
      EXPECT_EQ(result->alt_list, every.alt_list) << c.html;
      EXPECT_EQ(result->has_background, every.has_background) << c.html;
    }
    EXPECT_EQ(firsts.readout.base_href, every.readout.base_href) << c.html;
    EXPECT_EQ(firsts.readout.references.size(), c.kept) << c.html;
    EXPECT_TRUE(lists_only.readout.references.empty());
  }
  // A style sheet's references are each listed once too.
  ScanParts parts;
  parts.occurrences = false;
  ScanResult sheet = ScanDocumentText(
      "/web", {}, "/web/site.css",
      "@import 'images/logo.gif'; a { background: url(images/logo.gif) }", fs_,
      parts);
  EXPECT_EQ(EntriesOf(sheet.links), (Entries{{"images/logo.gif", kFound}}));
}

TEST_F(DocumentScanTest, ManyDistinctLongReferencesAreAllListed) {
  std::string html;
  for (int i = 0; i < 100000; ++i) {
    html += "<A HREF=\"p" + std::to_string(i) + ".htm\">";
  }
  const std::string long_reference(40000, 'x');
  html += "<IMG SRC=\"" + long_reference + "\">";
  ScanResult result = Scan(html);
  ASSERT_EQ(result.links.ListCount(), 100000);
  EXPECT_EQ(result.links.List(99999), "p99999.htm");
  ASSERT_EQ(result.images.ListCount(), 1);
  EXPECT_EQ(result.images.List(0), long_reference);
  EXPECT_EQ(fs_.TotalListQueries(), 1);
}

TEST_F(DocumentScanTest, LeavesTheTextAloneAndReportsAnUnreadableDocument) {
  const std::string html = R"(<A HREF="page.htm"><IMG SRC="images/logo.gif">)";
  Scan(html);
  EXPECT_EQ(editor1_.WholeText(), html);

  ScanResult result = ScanDocument("/web", {}, "gone.htm", editor1_, fs_);
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.document_path, "/web/gone.htm");
  EXPECT_EQ(result.links.ListCount(), 0);
  EXPECT_EQ(result.images.ListCount(), 0);
  EXPECT_TRUE(result.alt_list.empty());
  EXPECT_EQ(editor1_.TextLength(), 0u);
}

}  // namespace
}  // namespace skeinly::scan

namespace skeinly::scan {
namespace {

TEST_F(DocumentScanTest, BaseHrefDecidesWhereRelativeReferencesResolve) {
  struct Case {
    std::string html;
    std::string reference;
    LinkStatus status;
    std::string resolved;
    StatusNote note;
  } cases[] = {
      {R"(<base href="sub/"><a href="Page.htm">)", "Page.htm", kFound,
       "/web/sub/Page.htm", StatusNote::kNone},
      // A base naming a file: its folder; only the first base counts.
      {R"(<base href="sub/x.htm"><base href="images/"><a href="Page.htm">)",
       "Page.htm", kFound, "/web/sub/Page.htm", StatusNote::kNone},
      // Under a base the document's own file list is not consulted.
      {R"(<base href="sub/"><a href="page.htm">)", "page.htm", kFound,
       "/web/sub/Page.htm", StatusNote::kNone},
      {R"(<base href="sub/"><a href="../page.htm">)", "../page.htm", kFound,
       "/web/sub/../page.htm", StatusNote::kNone},
      {R"(<base href="file:///srv/other/"><a href="a.htm">)", "a.htm", kFound,
       "/srv/other/a.htm", StatusNote::kNone},
      // A remote base makes every relative reference remote.
      {R"(<base href="https://example.org/"><a href="page.htm">)", "page.htm",
       LinkStatus::NoURL, "", StatusNote::kRemoteBase},
      {R"(<base target="_top"><a href="page.htm">)", "page.htm", kFound,
       "/web/page.htm", StatusNote::kNone},
      // An empty reference is the document itself.
      {R"(<a href="">)", "", kFound, "/web/index.htm",
       StatusNote::kEmptyReference},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    ScanResult result = Scan(c.html);
    const int row = result.links.RowOf(c.reference);
    ASSERT_GE(row, 0);
    const PictureList::Entry& entry = result.links.EntryAt(row);
    EXPECT_EQ(entry.status, c.status);
    EXPECT_EQ(entry.resolved_path, c.resolved);
    EXPECT_EQ(entry.note, c.note);
  }
  // A remote base: images are not local.
  ScanResult remote =
      Scan(R"(<base href="http://example.org/"><img src="images/logo.gif">)");
  EXPECT_EQ(remote.images.EntryAt(0).status, kNotFound);
  EXPECT_EQ(remote.images.EntryAt(0).note, StatusNote::kRemoteBase);
}

}  // namespace
}  // namespace skeinly::scan
