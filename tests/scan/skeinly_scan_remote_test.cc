// skeinly-scan --remote against a server the test starts on loopback.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/remote_test_server.h"
#include "support/temp_folder.h"

namespace {

using skeinly::testing::RemoteTestServer;

// Drives the skeinly-scan binary through a shell against a server the fixture starts, and judges
// it from two sides: what it prints and returns, and which requests the server recorded.
// GoogleTest builds a new fixture for each test, so server, folder and cache start empty. SetUp
// has to point the environment at the folder before the first Scan, because the child process
// inherits it. Tests write pages or whole sites there, run Scan, then compare the request log.
// That log keeps growing through a test, so expected counts are running totals, not the requests
// of the latest run.
class SkeinlyScanRemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scan inherits this process's environment. A proxy set in the developer's shell could
    // draw the loopback requests away from server_ and upset the counts.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY",
                             "all_proxy", "ALL_PROXY"}) {
      unsetenv(name);
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no scan runs against a
    // server that did not start.
    ASSERT_TRUE(server_.ready());
    // The last argument, 1, overwrites a value that is already set, which keeps the user's own
    // configuration out of the results.
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // The remote cache too: each test starts with none.
    setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before a scan reads it. The tests rely on the same thing wherever they write files this
    // way.
    std::ofstream(dir_ + "/Vantrel.INI")
        << "[RemoteChecks]\nRequestTimeout=3\n";
    // A local target that exists: a page linking to it has a sound local reference, so a status of
    // 1 has to come from the remote side.
    std::ofstream(dir_ + "/here.htm") << "x";
  }

  // Writes the body to one fixed path and returns that path. A second call in the same test
  // replaces the first page, so finish scanning one page before making the next.
  std::string Document(const std::string& body) {
    std::string path = dir_ + "/page.htm";
    std::ofstream(path) << body;
    return path;
  }

  // The status stays -1 when the program could not be started or did not exit normally, a value no
  // exit status can have, so it cannot pass for an expected 0, 1 or 2.
  struct Run {
    int status = -1;
    std::string out;
  };
  // The arguments go to the shell as they stand, so callers put paths in single quotes themselves.
  // Standard error is merged into out, which means a comparison of whole outputs also covers error
  // messages.
  Run Scan(const std::string& arguments) {
    std::string command =
        std::string("'") + SKEINLY_SCAN_BINARY + "' " + arguments + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    // Reads to the end of the output before pclose. A child with more to say than the pipe holds
    // would otherwise block, or be ended by writing to a closed pipe.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: an exit with 1 has to be unpacked by
    // WEXITSTATUS, which has a meaning only if WIFEXITED holds.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // How often the server was asked each "METHOD /path" so far.
  std::map<std::string, int> Asked() const {
    // Built anew from the full request log on each call. An address never asked has no entry, so
    // comparing whole maps also catches requests nobody expected.
    std::map<std::string, int> counts;
    for (const RemoteTestServer::Request& r : server_.Requests())
      ++counts[r.method + " " + r.path];
    return counts;
  }

  RemoteTestServer server_{{"127.0.0.1"}, /*tls=*/false};
  skeinly::testing::TempFolder folder_{"scan_remote"};
  // Refers to the string inside folder_, so folder_ must stay declared above it: members are
  // initialised in the order of declaration.
  const std::string& dir_ = folder_.path();
};

TEST_F(SkeinlyScanRemoteTest,
       BrokenRemoteLinkMakesStatusOneAndEachAddressIsAskedOnce) {
  // Three references lead to /ok: the plain link, the one with #part and the image. A fragment is
  // not sent to a server, so they share one address and should cost one request between them.
  const std::string page =
      Document("<a href=\"here.htm\">l</a><a href=\"" + server_.Url("/ok") +
               "\">a</a>"
               "<a href=\"" +
               server_.Url("/ok#part") +
               "\">b</a>"
               "<a href=\"" +
               server_.Url("/status/404") +
               "\">c</a>"
               "<a href=\"" +
               server_.Url("/redirect/301/to/ok") +
               "\">d</a>"
               "<a href=\"mailto:ann@example.org\">m</a>"
               "<img src=\"" +
               server_.Url("/ok") + "\" alt=x height=1 width=1>");

  // Off by default: nothing is asked.
  Run local = Scan("'" + page + "'");
  EXPECT_EQ(local.status, 0) << local.out;
  EXPECT_TRUE(server_.Requests().empty());

  Run json = Scan("--json --remote '" + page + "'");
  EXPECT_EQ(json.status, 1) << json.out;
  const std::string ok = server_.Url("/ok");
  // The elements of a braced list in a range-for must have one type, hence the std::string around
  // the plain literals. The mailto entry closes right after its status, which shows that it gets
  // no "remote" member.
  for (const std::string& expected :
       {"{\"reference\": \"" + ok + "\", \"kind\": \"link\", \"url\": \"" + ok +
            "\", \"status\": \"NoURL\", \"remote\": {\"verdict\": "
            "\"Reachable\", \"words\": \"reachable (200)\", \"http_status\": "
            "200, \"final_url\": \"" +
            ok + "\"}}",
        std::string(
            "\"verdict\": \"Broken\", \"words\": \"broken (404 Not Found)\", "
            "\"http_status\": 404"),
        "\"verdict\": \"MovedPermanently\", \"words\": \"moved permanently "
        "to " +
            ok + "\"",
        std::string("{\"reference\": \"mailto:ann@example.org\", \"kind\": "
                    "\"link\", \"url\": \"mailto:ann@example.org\", "
                    "\"status\": \"NoURL\"}")}) {
    EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n"
                                                          << json.out;
  }
  // Taken before the table run below, so these are the requests of the JSON run alone; the local
  // run added none.
  std::map<std::string, int> asked;
  for (const RemoteTestServer::Request& r : server_.Requests())
    ++asked[r.method + " " + r.path];
  EXPECT_EQ(asked, (std::map<std::string, int>{
                       {"HEAD /ok", 2},  // once itself, once redirected to
                       {"HEAD /status/404", 1},
                       {"HEAD /redirect/301/to/ok", 1}}));

  Run table = Scan("--remote '" + page + "'");
  EXPECT_EQ(table.status, 1);
  EXPECT_NE(table.out.find("broken (404 Not Found)"), std::string::npos)
      << table.out;
  // The count is 1 although the page also has a moved link: a permanent redirect that ends at a
  // reachable address is not counted as broken.
  EXPECT_NE(table.out.find("1 remote reference(s) broken."), std::string::npos)
      << table.out;
}

TEST_F(SkeinlyScanRemoteTest, EveryRemoteLinkReachableIsStatusZero) {
  const std::string page =
      Document("<a href=\"" + server_.Url("/ok") +
               "\">a</a>"
               "<a href=\"" +
               server_.Url("/redirect/302/to/ok") + "\">b</a>");
  Run run = Scan("--remote '" + page + "'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("No checked remote reference is broken."),
            std::string::npos)
      << run.out;
}

TEST_F(SkeinlyScanRemoteTest,
       SiteCheckReportsBrokenAndMovedLinksAskingEachAddressOnce) {
  const std::string site = dir_ + "/site";
  ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
  const std::string links = "<a href=\"" + server_.Url("/ok") +
                            "\">a</a><a href=\"" + server_.Url("/status/410") +
                            "\">g</a><a href=\"" +
                            server_.Url("/redirect/308/to/ok#top") + "\">m</a>";
  // Both documents carry the same three remote links, so the counts below show that a second
  // document naming an address adds no request.
  std::ofstream(site + "/index.htm") << links << "<a href=\"page.htm\">p</a>";
  std::ofstream(site + "/page.htm") << links << "<a href=\"index.htm\">i</a>";

  Run local = Scan("--site '" + site + "' --json");
  EXPECT_EQ(local.status, 0) << local.out;
  EXPECT_TRUE(server_.Requests().empty());

  Run run = Scan("--site '" + site + "' --json --remote");
  EXPECT_EQ(run.status, 1) << run.out;
  const std::string gone = server_.Url("/status/410");
  const std::string moved = server_.Url("/redirect/308/to/ok#top");
  // Each finding under its kind, with its advice.
  const std::size_t broken_kind = run.out.find("\"remote-broken\": [");
  // The subject keeps the reference as written, with #top, while the advice for the moved link
  // names the address without it.
  const std::size_t broken = run.out.find(
      "{\"subject\": \"" + gone + "\", \"advice\": \"broken (410 Gone)\"");
  const std::size_t moved_kind = run.out.find("\"remote-moved\": [");
  const std::size_t moved_at =
      run.out.find("{\"subject\": \"" + moved + "\", \"advice\": \"link to " +
                   server_.Url("/ok") + " instead\"");
  // find returns npos, the largest size_t, for a missing text. The strict chain therefore fails if
  // any of the first three is missing, since nothing is greater than npos, and only the last
  // position needs its own check.
  EXPECT_TRUE(broken_kind < broken && broken < moved_kind &&
              moved_kind < moved_at && moved_at != std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"remote-not-checked\": 0"), std::string::npos);
  std::map<std::string, int> asked;
  for (const RemoteTestServer::Request& r : server_.Requests())
    ++asked[r.method + " " + r.path];
  EXPECT_EQ(asked,
            (std::map<std::string, int>{{"HEAD /ok", 2},
                                        {"HEAD /status/410", 1},
                                        {"HEAD /redirect/308/to/ok", 1}}));
}

// A reference is asked as a browser asks it, its character references
// decoded once: "&amp;" and "&" are one address, asked once, while
// "&amp;amp;" asks "&amp;". The reports show each reference as written.
// The site, the one document, and the cache between runs agree.
TEST_F(SkeinlyScanRemoteTest,
       AsksAddressesWithTheirCharacterReferencesDecoded) {
  // The first two come down to the same request, /status/404?a=1&b=2, once the first is decoded
  // and the second loses its fragment. The third stays apart, so three references make two
  // requests.
  const std::string written[] = {
      server_.Url("/status/404?a=1&amp;b=2"),
      server_.Url("/status/404?a=1&b=2#part"),
      server_.Url("/status/404?a=1&amp;amp;b=2"),
  };
  std::string links;
  for (const std::string& reference : written)
    links += "<a href=\"" + reference + "\">r</a>";
  const std::string site = dir_ + "/amp";
  ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
  std::ofstream(site + "/index.htm") << links;
  const std::string page = Document(links);
  const std::map<std::string, int> once = {{"HEAD /status/404?a=1&b=2", 1},
                                           {"HEAD /status/404?a=1&amp;b=2", 1}};
  // The total after the document run. It asks both addresses again, so the --no-cache site run
  // before it must not have left verdicts for it to use.
  const std::map<std::string, int> twice = {
      {"HEAD /status/404?a=1&b=2", 2}, {"HEAD /status/404?a=1&amp;b=2", 2}};

  const Run site_run = Scan("--site '" + site + "' --json --remote --no-cache");
  EXPECT_EQ(site_run.status, 1) << site_run.out;
  EXPECT_EQ(Asked(), once);
  EXPECT_NE(site_run.out.find("\"remote-not-checked\": 0"), std::string::npos)
      << site_run.out;
  for (const std::string& reference : written) {
    EXPECT_NE(site_run.out.find("{\"subject\": \"" + reference +
                                "\", \"advice\": \"broken (404 Not Found)\""),
              std::string::npos)
        << reference << "\n"
        << site_run.out;
  }

  const Run document_run = Scan("--json --remote '" + page + "'");
  EXPECT_EQ(document_run.status, 1) << document_run.out;
  EXPECT_EQ(Asked(), twice);
  for (const std::string& reference : written) {
    const std::size_t at =
        document_run.out.find("{\"reference\": \"" + reference + "\"");
    ASSERT_NE(at, std::string::npos) << reference << "\n" << document_run.out;
    // Both searches start at this reference and agree when the first "remote" member from there is
    // a Broken one. Comparing positions keeps the verdict of a later reference from standing in
    // for this one.
    EXPECT_EQ(document_run.out.find("\"remote\": {\"verdict\": \"Broken\"", at),
              document_run.out.find("\"remote\": ", at))
        << reference;
  }
  const Run cached = Scan("--json --remote '" + page + "'");
  EXPECT_EQ(cached.out, document_run.out);
  EXPECT_EQ(Asked(), twice);
}

// The exit status of the remote kinds under --fail-on, for one document
// and for a site: broken fails by default, moved and not checked only when
// named.
TEST_F(SkeinlyScanRemoteTest, RemoteKindsUnderTheExitPolicy) {
  const std::string site = dir_ + "/policy";
  ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
  // The third row shows that --fail-on replaces the default set instead of adding to it: with only
  // remote-moved named, a broken link gives 0.
  const struct {
    std::string path;  // the one remote link
    std::string options;
    int status;
  } cases[] = {
      {"/status/404", "--remote", 1},
      {"/status/404", "--remote --fail-on none", 0},
      {"/status/404", "--remote --fail-on remote-moved", 0},
      {"/redirect/301/to/ok", "--remote", 0},
      {"/redirect/301/to/ok", "--remote --fail-on remote-moved", 1},
      {"/redirect/301/to/ok", "--remote --fail-on all", 1},
      {"/ok", "--remote --fail-on all", 0},
      {"/status/404", "", 0},  // not asked: not checked, a warning
      {"/status/404", "--fail-on remote-not-checked", 1},
      {"/status/404", "--remote --fail-on remote-not-checked", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.options);
    const std::string link = "<a href=\"" + server_.Url(c.path) + "\">r</a>";
    const std::string page = Document(link + "<a href=\"here.htm\">h</a>");
    EXPECT_EQ(Scan(c.options + " '" + page + "'").status, c.status);
    // Replaces the index of the previous round, so the site holds just the current link and both
    // forms are judged on the same address.
    std::ofstream(site + "/index.htm") << link;
    EXPECT_EQ(Scan(c.options + " --site '" + site + "'").status, c.status);
  }
}

// Symbolic links out of the site (to a sibling folder, to the folder above
// the site, to "/") are "Leaves the site" and never followed: a document
// out there is not read, so an address found only in it is never asked.
TEST_F(SkeinlyScanRemoteTest, SiteCheckNeverAsksWhatOnlyADocumentOutsideNames) {
  const std::string site = dir_ + "/site";
  const std::string private_folder = dir_ + "/private";
  ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(private_folder.c_str(), 0755), 0);
  std::ofstream(private_folder + "/diary.htm")
      << "<a href=\"" << server_.Url("/private?token=SECRET") << "\">s</a>";
  std::ofstream(site + "/index.htm")
      << "<a href=\"" << server_.Url("/ok") << "\">a</a>"
      << "<a href=\"ext/diary.htm\">d</a>";
  // A relative target is resolved from the folder that holds the link, so ext leads to the private
  // folder beside the site, and up leads to the folder above it, from which the site could be
  // entered again.
  ASSERT_EQ(symlink("../private", (site + "/ext").c_str()), 0);
  ASSERT_EQ(symlink("..", (site + "/up").c_str()), 0);
  ASSERT_EQ(symlink("/", (site + "/root").c_str()), 0);

  Run run = Scan("--site '" + site + "' --json --remote");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\"documents\": 1,"), std::string::npos) << run.out;
  // Four is the three symbolic links plus the reference to ext/diary.htm. The status above is
  // still 0, so this kind does not fail a run by default.
  EXPECT_NE(run.out.find("\"leaves-site\": 4,"), std::string::npos) << run.out;
  // The address must not show up in the report either, which would betray that the diary was read
  // even if nothing was asked.
  EXPECT_EQ(run.out.find("SECRET"), std::string::npos) << run.out;
  std::map<std::string, int> asked;
  for (const RemoteTestServer::Request& r : server_.Requests())
    ++asked[r.method + " " + r.path];
  EXPECT_EQ(asked, (std::map<std::string, int>{{"HEAD /ok", 1}}));
}

// Verdicts the server gave are kept between runs: a run within the age asks
// nothing again and reports the same, one with an age it has passed or with
// --no-cache asks again; what depends on the moment (a refused connection)
// is asked every time.
TEST_F(SkeinlyScanRemoteTest, SecondRunWithinTheAgeAsksNothing) {
  // Expects nothing to listen on port 1. These attempts never reach server_, so they are missing
  // from the expected counts.
  const std::string refused = "http://127.0.0.1:1/";
  const std::string page = Document(
      "<a href=\"" + server_.Url("/ok") + "\">a</a><a href=\"" +
      server_.Url("/status/404") + "\">b</a><a href=\"" + refused + "\">c</a>");
  const std::string site = dir_ + "/cached";
  ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
  std::ofstream(site + "/index.htm")
      << "<a href=\"" << server_.Url("/status/410") << "\">g</a>";
  const std::map<std::string, int> once = {{"HEAD /ok", 1},
                                           {"HEAD /status/404", 1}};
  const std::map<std::string, int> twice = {{"HEAD /ok", 2},
                                            {"HEAD /status/404", 2}};
  const std::map<std::string, int> thrice = {{"HEAD /ok", 3},
                                             {"HEAD /status/404", 3}};
  const Run first = Scan("--json --remote '" + page + "'");
  EXPECT_EQ(first.status, 1) << first.out;
  EXPECT_NE(first.out.find("\"http_status\": 404"), std::string::npos);
  EXPECT_EQ(Asked(), once);

  // The totals for /ok and /status/404 go 1, 1, 2, 3: the first run asks, the 1h run uses what was
  // kept, then 0s and --no-cache each ask once more. The output is the same throughout, so a
  // report does not tell whether a verdict came from the cache.
  const Run again = Scan("--json --remote --cache-age 1h '" + page + "'");
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(Asked(), once);

  EXPECT_EQ(Scan("--json --remote --cache-age 0s '" + page + "'").out,
            first.out);
  EXPECT_EQ(Asked(), twice);
  EXPECT_EQ(Scan("--json --remote --no-cache '" + page + "'").out, first.out);
  EXPECT_EQ(Asked(), thrice);

  // Reads the cache file itself, below the XDG_CACHE_HOME given in SetUp. The broken 404 is kept
  // like any answer of the server, while the refused address must be absent.
  std::ifstream in(dir_ + "/skeinly/remote-verdicts");
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_NE(kept.str().find(server_.Url("/status/404")), std::string::npos)
      << kept.str();
  EXPECT_EQ(kept.str().find(refused), std::string::npos) << kept.str();

  // The whole site's check takes and keeps them the same way.
  const Run site_first = Scan("--site '" + site + "' --json --remote");
  EXPECT_EQ(site_first.status, 1) << site_first.out;
  // The page above does not name /status/410, so its count starts with this site run. at() throws
  // if the address was never asked, which fails the test too.
  EXPECT_EQ(Asked().at("HEAD /status/410"), 1);
  EXPECT_EQ(Scan("--site '" + site + "' --json --remote").out, site_first.out);
  EXPECT_EQ(Asked().at("HEAD /status/410"), 1);
}

// The site's remote keys reach the requests; its accepted statuses count
// for the verdicts the cache gives too, and --accept replaces them.
TEST_F(SkeinlyScanRemoteTest, SiteRemoteSettingsAndWhatReplacesThem) {
  const std::string site = dir_ + "/configured";
  ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
  std::ofstream(site + "/index.htm")
      << "<a href=\"" << server_.Url("/status/404") << "\">a</a><a href=\""
      << server_.Url("/fail-times/1/500") << "\">b</a>";
  std::ofstream(site + "/skeinly.toml")
      << "[remote]\naccept = [404]\nretries = 1\nuser-agent = \"site-bot/1\"\n"
         "[remote.headers.\"127.0.0.1\"]\nX-Token = \"t\"\n";
  const Run first = Scan("--site '" + site + "' --remote");
  EXPECT_EQ(first.status, 0) << first.out;
  std::map<std::string, int> asked;
  for (const RemoteTestServer::Request& r : server_.Requests()) {
    // Counted by path without the method, so the total for a retried address holds whichever
    // method the second attempt uses.
    ++asked[r.path];
    EXPECT_EQ(r.ua, "site-bot/1");
    EXPECT_EQ(r.token, "t");
  }
  EXPECT_EQ(asked["/status/404"], 1);
  EXPECT_EQ(asked["/fail-times/1/500"], 2);  // asked again once

  // The cache kept what the server said: a 404, broken unless accepted.
  const Run replaced = Scan("--site '" + site + "' --remote --accept 410");
  // The 404 that passed under accept = [404] now fails, because --accept 410 takes the place of
  // that list and does not extend it.
  EXPECT_EQ(replaced.status, 1) << replaced.out;
  EXPECT_NE(replaced.out.find("404 Not Found"), std::string::npos)
      << replaced.out;
  // One request for /status/404 and two for /fail-times/1/500 make 3, all from the first run. The
  // second run added none, so its different status comes from judging the kept answers anew.
  EXPECT_EQ(server_.Requests().size(), 3u);
}

}  // namespace
