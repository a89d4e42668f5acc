/*
 * Pins down how a window title is graded against a wanted text and how one window is picked from a
 * list of candidates. The result of the choice is an index into the list, not the window's id, and
 * is empty when no title matches. A matching window of the preferred process goes first, then the
 * better grade, then the earlier place in the list.
 */
#include "platform/window_match.h"

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

TEST(MatchTitleTest, Rules) {
  // One leading "*" may be skipped, but that lowers the grade from exact to prefix, and a second
  // star leaves only "contains". Case matters, and an empty text matches nothing, not even an
  // empty title.
  struct Case {
    std::string_view title, text;
    TitleMatch want;
  } cases[] = {
      {"Untitled", "Untitled", TitleMatch::kExact},
      {"*Untitled", "Untitled", TitleMatch::kPrefix},
      {"*Untitled", "*Untitled", TitleMatch::kExact},
      {"Untitled 1 - Mousepad", "Untitled", TitleMatch::kPrefix},
      {"*Untitled 1 - Mousepad", "Mousepad", TitleMatch::kContains},
      {"/p/a.htm - Mousepad", "Mousepad", TitleMatch::kContains},
      {"**Untitled", "Untitled", TitleMatch::kContains},
      {"untitled", "Untitled", TitleMatch::kNone},
      {"Untitle", "Untitled", TitleMatch::kNone},
      {"Untitled", "", TitleMatch::kNone},
      {"", "", TitleMatch::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchTitle(c.title, c.text), c.want)
        << "title \"" << c.title << "\" text \"" << c.text << "\"";
  }
}

TEST(ChooseWindowTest, BetterMatchWinsThenListOrder) {
  std::vector<WindowCandidate> windows = {
      {11, "Notes - Untitled", 100},
      {12, "*Untitled", 101},
      {13, "Untitled", 102},
      {14, "Untitled", 103},
  };
  // Entries 2 and 3 are both exact, so the earlier one wins.
  EXPECT_EQ(ChooseWindow(windows, "Untitled", kAnyProcess), 2u);
  // With the exact titles gone, "*Untitled" at index 1 is a prefix match and beats the mere
  // "contains" at index 0.
  windows.erase(windows.begin() + 2, windows.end());
  EXPECT_EQ(ChooseWindow(windows, "Untitled", kAnyProcess), 1u);
  EXPECT_EQ(ChooseWindow(windows, "Notes", kAnyProcess), 0u);
  EXPECT_EQ(ChooseWindow(windows, "Mousepad", kAnyProcess), std::nullopt);
  EXPECT_EQ(ChooseWindow(windows, "", kAnyProcess), std::nullopt);
  EXPECT_EQ(ChooseWindow({}, "Untitled", kAnyProcess), std::nullopt);
}

TEST(ChooseWindowTest, StartedProcessBeatsBetterMatchOfAnother) {
  // Another editor shows exactly "Untitled"; ours only contains it.
  std::vector<WindowCandidate> windows = {
      {21, "Untitled", 500},
      {22, "Untitled 1 - Mousepad", 777},
      {23, "Untitled 2 - Mousepad", 777},
  };
  EXPECT_EQ(ChooseWindow(windows, "Untitled", 777), 1u);
  // No candidate belongs to process 999, so the preference drops out and the exact title at index
  // 0 wins.
  EXPECT_EQ(ChooseWindow(windows, "Untitled", 999), 0u);
  // The preferred process must still answer to the title.
  EXPECT_EQ(ChooseWindow(windows, "Mousepad", 500), 1u);
}

}  // namespace
}  // namespace skeinly::platform
