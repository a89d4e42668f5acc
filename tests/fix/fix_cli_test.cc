// skeinly-fix as a user runs it: the preview writes nothing, the site is
// found from skeinly.toml, a move or fix is undone, wrong names and kinds
// are refused, a moved remote link gets the address a loopback server
// redirects to.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "fix/move_site.h"
#include "site/site_fixture.h"
#include "support/remote_test_server.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace skeinly::fix {
namespace {

using testing::RunCommand;
using testing::TreeBytes;

class FixCliTest : public ::testing::Test {
 protected:
  FixCliTest() { testing::WriteMoveSite(site_); }

  // Runs skeinly-fix in the folder `in` (relative to the site), its
  // journal in a state folder of the test's own.
  testing::CommandResult Fix(const std::string& arguments,
                             const std::string& in = "") {
    return RunCommand("cd '" + site_.root() + in + "' && XDG_STATE_HOME='" +
                      state_.path() + "' " SKEINLY_FIX_BINARY " " + arguments +
                      " 2>/dev/null");
  }

  testing::TempSite site_;
  testing::TempFolder state_{"skeinly-state"};
};

TEST_F(FixCliTest, PreviewMoveAndUndo) {
  const auto before = TreeBytes(site_.root());
  const testing::CommandResult preview =
      Fix("move 'a b.html' sub --site . --dry-run");
  EXPECT_EQ(preview.status, 0);
  EXPECT_TRUE(preview.out.starts_with("--- a/a b.html\n+++ b/sub/a b.html\n"))
      << preview.out;
  EXPECT_NE(preview.out.find("+<a href=\"sub/a%20b.html#x\">space</a>\n"),
            std::string::npos);
  EXPECT_EQ(TreeBytes(site_.root()), before);

  // Without --site, the folder holding skeinly.toml, found from below; its
  // site addresses follow as addresses.
  std::filesystem::remove(site_.root() + "skeinly.toml");
  EXPECT_EQ(Fix("move ../a\\ b.html .", "sub").status, 2);
  site_.Write("skeinly.toml", testing::kMoveSiteConfig);
  const auto configured = TreeBytes(site_.root());
  EXPECT_EQ(Fix("move ../a\\ b.html .", "sub").status, 0);
  const auto moved = TreeBytes(site_.root());
  EXPECT_TRUE(moved.count("sub/a b.html"));
  EXPECT_NE(moved.at("index.html").find("href=\"sub/a%20b.html#x\""),
            std::string::npos);
  EXPECT_NE(moved.at("index.html")
                .find("href=\"HTTPS://WWW.Example.ORG/sub/a%20b.html?v=1#x\""),
            std::string::npos);

  EXPECT_EQ(Fix("undo").status, 0);
  EXPECT_EQ(TreeBytes(site_.root()), configured);
  EXPECT_EQ(Fix("undo").status, 1);  // nothing left to undo
}

// NEW with a final "/" is a folder to move into, made when missing.
TEST_F(FixCliTest, AFinalSlashMovesIntoANewFolder) {
  ASSERT_EQ(Fix("move 'a b.html' new/ --site .").status, 0);
  const auto moved = TreeBytes(site_.root());
  EXPECT_TRUE(moved.count("new/a b.html"));
  EXPECT_FALSE(moved.count("new"));
}

// The site's skeinly.toml says which files are pages: their links follow
// a move too. A file that cannot be used stops the run before anything is
// written.
TEST_F(FixCliTest, TheSitesDocumentNamesFollowTheMove) {
  site_.Write("notes.page", "<a href=\"a%20b.html\">a</a>");
  site_.Write("skeinly.toml", "documents = [\"*.html\", \"*.page\"]\n");
  ASSERT_EQ(Fix("move 'a b.html' 'c.html'").status, 0);
  EXPECT_EQ(TreeBytes(site_.root()).at("notes.page"),
            "<a href=\"c.html\">a</a>");

  site_.Write("skeinly.toml", "documents = 3\n");
  const auto before = TreeBytes(site_.root());
  for (const char* arguments :
       {"move c.html d.html", "apply works-only-here --site ."}) {
    EXPECT_EQ(Fix(arguments).status, 2) << arguments;
  }
  EXPECT_EQ(TreeBytes(site_.root()), before);
}

TEST_F(FixCliTest, RefusesWrongNames) {
  const auto before = TreeBytes(site_.root());
  for (const char* arguments : {"move missing.html x.html --site .",
                                "move 'a b.html' Case.html --site .",
                                "move 'a b.html' /elsewhere.html --site .",
                                "move 'a b.html' --site .", "frobnicate"}) {
    EXPECT_EQ(Fix(arguments).status, 2) << arguments;
  }
  EXPECT_EQ(TreeBytes(site_.root()), before);
}

// skeinly-fix apply over the fixture of the fixes, its remote link at
// `remote`; standard error joins standard output.
class FixApplyCliTest : public ::testing::Test {
 protected:
  void WriteSite(const std::string& remote = "http://127.0.0.1:1/never") {
    testing::WriteFixSite(site_, remote);
  }
  testing::CommandResult Fix(const std::string& arguments) {
    return RunCommand("cd '" + site_.root() +
                      "' && env -u http_proxy -u https_proxy -u HTTPS_PROXY "
                      "-u all_proxy -u ALL_PROXY XDG_STATE_HOME='" +
                      state_.path() + "' " SKEINLY_FIX_BINARY " " + arguments +
                      " 2>&1");
  }

  testing::TempSite site_;
  testing::TempFolder state_{"skeinly-state"};
};

// The fixes of a kind list: previewed, written, undone; a suggestion only
// when its kind is named.
TEST_F(FixApplyCliTest, PreviewWriteAndUndo) {
  WriteSite();
  const auto before = TreeBytes(site_.root());
  const testing::CommandResult preview =
      Fix("apply works-only-here,missing-anchor --dry-run --site .");
  EXPECT_EQ(preview.status, 0);
  EXPECT_NE(preview.out.find("--- a/index.html\n+++ b/index.html\n"),
            std::string::npos)
      << preview.out;
  EXPECT_NE(preview.out.find("+<a href=\"page.html#part\">page</a>\n"),
            std::string::npos);
  EXPECT_EQ(TreeBytes(site_.root()), before);

  const testing::CommandResult suggested =
      Fix("apply missing-file --dry-run --site .");
  EXPECT_NE(suggested.out.find("+<a href=\"docs/about.html#team\">"),
            std::string::npos)
      << suggested.out;
  EXPECT_NE(suggested.out.find("suggested: index.html:"), std::string::npos);
  EXPECT_NE(suggested.out.find("not fixed: index.html:"), std::string::npos);

  ASSERT_EQ(Fix("apply all --site .").status, 0);
  const auto fixed = TreeBytes(site_.root());
  EXPECT_NE(fixed.at("index.html").find("<a href=\"page.html#part\">"),
            std::string::npos);
  // A link written as one of the site's addresses is fixed as one.
  EXPECT_NE(fixed.at("sub/page2.html")
                .find("<a href=\"HTTPS://WWW.Example.org/docs/about.html\">"),
            std::string::npos);
  // A suggestion is never taken by "all".
  EXPECT_NE(fixed.at("index.html").find("<a href=\"gone/about.html#team\">"),
            std::string::npos);
  EXPECT_EQ(Fix("undo").status, 0);
  EXPECT_EQ(TreeBytes(site_.root()), before);
}

TEST_F(FixApplyCliTest, RefusesKindsWithoutAFixAndWritesNothing) {
  WriteSite();
  const auto before = TreeBytes(site_.root());
  const struct {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"apply image-without-alt", "no ALT text is written for you"},
      {"apply all,image-without-alt", "no ALT text is written for you"},
      {"apply remote-moved", "--remote"},
      {"apply orphan", "no fix is known"},
      {"apply missing-files", "no such kind of finding: missing-files"},
      {"apply ,", "name the kinds"},
      {"apply", "KINDS"},
  };
  for (const auto& c : cases) {
    const testing::CommandResult run =
        Fix(std::string(c.arguments) + " --site .");
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.out.find(c.says), std::string::npos)
        << c.arguments << ": " << run.out;
  }
  EXPECT_EQ(TreeBytes(site_.root()), before);
}

// --remote asks the addresses, and a permanent redirect's end is written.
TEST_F(FixApplyCliTest, AMovedRemoteLinkGetsTheAddressItMovedTo) {
  testing::RemoteTestServer server({"127.0.0.1"}, /*tls=*/false);
  ASSERT_TRUE(server.ready());
  WriteSite(server.Url("/redirect/301/to/ok") + "#sec");
  const testing::CommandResult run =
      Fix("apply remote-moved --remote --site .");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(TreeBytes(site_.root())
                .at("index.html")
                .find("<a href=\"" + server.Url("/ok") + "#sec\">remote</a>"),
            std::string::npos)
      << run.out;
}

// The moved link is asked as a browser asks it ("&amp;" decoded), and its
// fix is found from the reference as the page writes it.
TEST_F(FixApplyCliTest, AMovedRemoteLinkIsAskedWithItsCharacterReferencesRead) {
  testing::RemoteTestServer server({"127.0.0.1"}, /*tls=*/false);
  ASSERT_TRUE(server.ready());
  WriteSite(server.Url("/redirect/301/to/ok?a=1&amp;b=2"));
  const testing::CommandResult run =
      Fix("apply remote-moved --remote --site .");
  EXPECT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[0].path, "/redirect/301/to/ok?a=1&b=2");
  EXPECT_NE(TreeBytes(site_.root())
                .at("index.html")
                .find("<a href=\"" + server.Url("/ok") + "\">remote</a>"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace skeinly::fix
