/*
 * Checks in a table when the two remote check actions can run and which reason their tips give
 * when they cannot.
 */
#include "ui/remote_checks.h"

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

TEST(RemoteActionsTest, EachActionRunsOnlyWhenItCanAndOtherwiseSaysWhy) {
  const struct {
    // More than one reason can apply at once. In the second row there is also something left to
    // check, but the tip names the running check.
    bool available, running, any_remote, unchecked;
    bool check, again;
    const char* why;  // the tip of both, "" when they can run
  } cases[] = {
      {false, false, true, true, false, false, "not available"},
      {true, true, true, true, false, false, "is running"},
      {true, false, false, false, false, false, "no http or https"},
      {true, false, true, true, true, true, ""},
      {true, false, true, false, false, true, ""},  // all checked: again only
  };
  for (const auto& c : cases) {
    const RemoteActionsState state =
        RemoteActions(c.available, c.running, c.any_remote, c.unchecked);
    // This gives the row number only because c is a reference into cases; a copy would have an
    // unrelated address.
    const std::string row = std::to_string(&c - cases);
    EXPECT_EQ(state.check_enabled, c.check) << row;
    EXPECT_EQ(state.again_enabled, c.again) << row;
    // The check action has a tip even when it can run, unlike the other one.
    EXPECT_FALSE(state.check_tip.isEmpty()) << row;
    if (*c.why != '\0') {
      EXPECT_TRUE(state.check_tip.contains(QString::fromLatin1(c.why))) << row;
      EXPECT_EQ(state.again_tip, state.check_tip) << row;
    } else {
      EXPECT_TRUE(state.again_tip.isEmpty()) << row;
    }
  }
}

}  // namespace
}  // namespace skeinly::ui
