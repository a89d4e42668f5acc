/*
 * Writes two small sites into a temporary folder and reads a folder back as a map, so that tests
 * can compare a whole tree before and after a change. Both writers store the same configuration
 * text, so the example.org addresses in their pages and style sheets mean the site's own files.
 * The pages depend on each other: ids, picture sizes and file names written in one place are what
 * links and attributes elsewhere refer to. TreeBytes needs no knowledge of either site.
 */
#include "fix/move_site.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace skeinly::testing {

void WriteMoveSite(const TempSite& site) {
  site.Write(
      "index.html",
      "<html><head><title>Home</title>\n"
      "<link rel=\"stylesheet\" href=\"css/site.css\"></head>\n"
      "<body id=\"top\"><p>caf\xe9 au lait</p>\n"
      "<a href=\"a%20b.html#x\">space</a>\n"
      "<a class=nav href='sub/page.html?q=1'>page</a>\n"
      "<a href=R&amp;D.html>r and d</a>\n"
      "<a href=\"Case.html\">case</a>\n"
      "<a href=\"/sub2/based.html\">based</a>\n"
      "<a href=\"caf%E9.html\">latin-1 name, escaped</a>\n"
      "<a href=\"HTTPS://WWW.Example.ORG/a%20b.html?v=1#x\">by address</a>\n"
      "<!-- <a href=\"sub/page.html\">old</a> -->\n"
      "<script>var u = '<a href=\"a%20b.html\">';</script>\n"
      "<img src=\"img/logo.gif\" alt=\"logo\" width=\"2\" height=\"3\">\n"
      "</body></html>\n");
  // The id x is the target of the #x links in index.html and sub/page.html; the move test starts
  // from a site without findings, so it must stay.
  site.Write("a b.html",
             "<html><body><p id=\"x\">x</p><a href=\"index.html\">home</a>"
             "</body></html>\n");
  // The name holds the single byte E9, reached as caf%E9.html from index.html and as the raw byte
  // from sub/page.html. The hex escape stops at the dot; a hex digit right after it would be taken
  // into the escape.
  site.Write("caf\xe9.html",
             "<html><body><a href=\"index.html\">home</a></body></html>\n");
  // No line end after the last tag: the diff test relies on a file of this kind.
  site.Write("R&D.html",
             "<html><body><a href=\"index.html\">home</a></body></html>");
  site.Write(
      "Case.html",
      "<html><body><a href=\"./index.html\">home</a>\n"
      "<a href=\"http://example.org/R&amp;D.html?a=1&amp;b=2\">r&amp;d</a>"
      "</body></html>\n");
  site.Write("sub/page.html",
             "<html><body>\n"
             "<a href=\"../index.html\">home</a>\n"
             "<a href=\"../a%20b.html#x\">space</a>\n"
             "<a href=\"../caf\xe9.html\">latin-1 name</a>\n"
             "<img alt=\"l\" src=\"../img/logo.gif\" height=3 width=2>\n"
             "<a href=\"http://example.org/sub/page.html\">itself</a>\n"
             "<img alt=\"l\" src=http://example.org/img/logo.gif width=2 "
             "height=3>\n"
             "</body></html>\n");
  // The base turns page.html into sub/page.html and ../index.html into the root's index.html,
  // although the page itself lies in sub2.
  site.Write("sub2/based.html",
             "<html><head><base href=\"../sub/\"></head><body>\n"
             "<a href=\"page.html\">page</a>\n"
             "<a href=\"../index.html#top\">home</a>\n"
             "</body></html>\n");
  site.Write("css/site.css",
             "@import url(\"more.css\");\n"
             "body { background: url(../img/bg.gif) }\n"
             "h1 { background: url(https://www.example.org/img/bg.gif) }\n");
  site.Write("skeinly.toml", kMoveSiteConfig);
  site.Write("css/more.css", "p { color: red }\n");
  site.Write("img/logo.gif", GifBytes(2, 3));
  site.Write("img/bg.gif", GifBytes(4, 4));
}

// The text of remote goes into a double-quoted href as it stands, so the caller has to escape it
// for HTML first.
void WriteFixSite(const TempSite& site, const std::string& remote) {
  site.Write(
      "index.html",
      "<html><head><title>Home</title>\n"
      "<link rel=\"stylesheet\" href=\"CSS/site.css\"></head>\n"
      "<body><h1 id=\"Intro\">caf\xe9</h1>\n"
      "<a href=\"Page.HTML#Part\">page</a>\n"
      "<a href='sub\\page2.html'>backslash</a>\n"
      "<p>\xc3\xa9t\xc3\xa9 <a href=#intro>here</a></p>\n"
      "<a href=\"gone/about.html#team\">moved away</a>\n"
      "<a href=\"http://example.org/page.html?v=1#PART\">by address</a>\n"
      "<a href=\"nowhere.html\">never was</a>\n"
      "<a href=\"twice.html\">which one</a>\n"
      "<a href=\"" +
          remote +
          "\">remote</a>\n"
          "<img src=\"img/logo.gif\" alt=\"logo\">\n"
          "<img alt='l' SRC='img/logo.gif' height='9' width='2'>\n"
          "<IMG SRC=img/logo.gif>\n"
          "<!-- <a href=\"Page.HTML#Part\">a comment</a> -->\n"
          "</body></html>\n");
  site.Write("page.html",
             "<html><body><p id=\"part\">part</p>"
             "<a href=\"index.html#INTRO\">home</a>\n"
             "<img src=\"img/logo.gif\" alt=\"\" width=\"2\" />"
             "</body></html>\n");
  site.Write(
      "sub/page2.html",
      "<html><body><a href=\"../index.html\">home</a>\n"
      "<a href=\"../docs/about.html\">about</a>\n"
      "<a href=\"HTTPS://WWW.Example.org/DOCS/About.html\">by address</a>\n"
      "<a href=\"../a/twice.html\">a</a><a href=\"../b/twice.html\">b</a>"
      "</body></html>\n");
  // The one about.html on this site, so gone/about.html in index.html has a single candidate, and
  // the id team keeps the fragment valid there.
  site.Write("docs/about.html",
             "<html><body><p id=\"team\">team</p></body></html>\n");
  site.Write("a/twice.html", "<html><body>a</body></html>\n");
  site.Write("b/twice.html", "<html><body>b</body></html>\n");
  site.Write("css/site.css", "body { background: url(../IMG/Bg.GIF) }\n");
  site.Write("skeinly.toml", kMoveSiteConfig);
  site.Write("img/logo.gif", GifBytes(2, 3));
  site.Write("img/bg.gif", GifBytes(4, 4));
}

// Folders get a key with a final slash and an empty value, so a folder left behind or lost makes
// two maps differ even when it holds no file.
std::map<std::string, std::string> TreeBytes(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative =
        std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[relative + "/"] = "";
      continue;
    }
    // Binary mode and the stream buffer iterator keep blanks, line ends and non-UTF-8 bytes as
    // they are on disk.
    std::ifstream in(entry.path(), std::ios::binary);
    tree[relative] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

}  // namespace skeinly::testing
