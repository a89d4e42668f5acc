// skeinly-fix as a user runs it: the preview writes nothing, the site is
// found from skeinly.toml, a move is undone, wrong names are refused.
#include <string>

#include <gtest/gtest.h>

#include "fix/move_site.h"
#include "site/site_fixture.h"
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

  // Without --site, the folder holding skeinly.toml, found from below.
  EXPECT_EQ(Fix("move ../a\\ b.html .", "sub").status, 2);
  site_.Write("skeinly.toml", "");
  const auto configured = TreeBytes(site_.root());
  EXPECT_EQ(Fix("move ../a\\ b.html .", "sub").status, 0);
  const auto moved = TreeBytes(site_.root());
  EXPECT_TRUE(moved.count("sub/a b.html"));
  EXPECT_NE(moved.at("index.html").find("href=\"sub/a%20b.html#x\""),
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

}  // namespace
}  // namespace skeinly::fix
