/*
 * Runs an EditorDriver on a fake window activator and a fake key sender and checks what it does to
 * them, step by step. Both fakes write to one shared log, so a single list shows the order of
 * activations, key strokes and typed text. A test sets up a window, tells a fake how to fail where
 * needed, calls the driver, then compares the log.
 */
#include "platform/editor_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_key_sender.h"
#include "support/fake_window_activator.h"

namespace skeinly::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EditorDriverTest : public ::testing::Test {
 protected:
  // Must stay the first member: the fakes take its address and the driver takes the fakes, and
  // members are built in the order they are declared.
  std::vector<std::string> log_;
  fakes::FakeWindowActivator windows_{&log_};
  fakes::FakeKeySender keys_{&log_};
  EditorDriver driver_{windows_, keys_};
};

TEST_F(EditorDriverTest, OpensAndSavesWithActivationFirst) {
  WindowId editor = windows_.AddWindow("Untitled");
  EXPECT_TRUE(driver_.OpenDocument(editor, "/site/a b~%+^{}.htm"));
  EXPECT_TRUE(driver_.PasteAndSaveAs(editor, "/site/new.htm"));
  EXPECT_TRUE(driver_.RunCommand(editor, "%WT"));
  // The path arrives as "text:" with its ~, %, +, ^ and braces unchanged, while in "keys:" entries
  // the same signs are key notation.
  EXPECT_THAT(
      log_,
      ElementsAre("activate:#1", "keys:%FO", "text:/site/a b~%+^{}.htm",
                  "keys:~", "activate:#1", "keys:^V", "keys:%FS",
                  "text:/site/new.htm", "keys:~", "activate:#1", "keys:%WT"));
  EXPECT_THAT(keys_.windows, ::testing::Each(editor));
}

TEST_F(EditorDriverTest, TypesNothingWhenTheEditorCannotBeActivated) {
  WindowId editor = windows_.AddWindow("Untitled");
  windows_.refuse_focus = true;
  EXPECT_FALSE(driver_.OpenDocument(editor, "/site/a.htm"));
  EXPECT_FALSE(driver_.PasteAndSaveAs(editor, "/site/a.htm"));
  windows_.refuse_focus = false;
  windows_.RemoveWindow(editor);
  EXPECT_FALSE(driver_.OpenDocument(editor, "/site/a.htm"));
  EXPECT_THAT(keys_.log(),
              ElementsAre("activate:#1", "activate:#1", "activate:#1"));
  EXPECT_EQ(keys_.calls, 0);
}

TEST_F(EditorDriverTest, StopsAtTheFirstStepWithoutItsEffect) {
  WindowId editor = windows_.AddWindow("Untitled");
  // Calls count from 0, so this fails ^V itself. A failed call is not logged, and the first
  // attempt leaves only its activation.
  keys_.fail_at_call = 0;  // the paste never shows
  EXPECT_FALSE(driver_.PasteAndSaveAs(editor, "/site/new.htm"));
  // The count runs on across driver calls. Set back to 0, call 0 is ^V and call 1 is %FS.
  keys_.calls = 0;
  keys_.fail_at_call = 1;  // the Save dialog never appears
  EXPECT_FALSE(driver_.PasteAndSaveAs(editor, "/site/new.htm"));
  EXPECT_THAT(log_, ElementsAre("activate:#1", "activate:#1", "keys:^V"));
}

TEST_F(EditorDriverTest, AnUntypablePathOpensNoDialogAndAFailedOneIsClosed) {
  WindowId editor = windows_.AddWindow("Untitled");
  for (const char* path : {"/site/a\nb.htm", "/site/a\tb.htm",
                           "/site/caf\xe9"
                           ".htm",
                           "/site/\xe2\x80\xae"
                           "exe.htm"}) {
    EXPECT_FALSE(driver_.OpenDocument(editor, path));
    EXPECT_FALSE(driver_.PasteAndSaveAs(editor, path));
  }
  EXPECT_THAT(log_, IsEmpty());

  keys_.fail_at_call =
      1;  // the path typed into the open dialog shows no effect
  EXPECT_FALSE(driver_.OpenDocument(editor, "/site/a.htm"));
  EXPECT_THAT(log_, ElementsAre("activate:#1", "keys:%FO", "close-dialog"));
  EXPECT_THAT(keys_.windows, ::testing::Each(editor));
}

TEST_F(EditorDriverTest, FindsRunningOrJustStartedEditorWithinItsStartWait) {
  EditorDriver driver(windows_, keys_,
                      EditorWaits{.start = std::chrono::milliseconds(1500)});
  EXPECT_EQ(driver.FindEditor("Mousepad", kAnyProcess, false), std::nullopt);
  // Adds the window only once the driver waits. The log covers both FindEditor calls and holds one
  // wait, so the first call, with false, gave up without waiting.
  windows_.before_wait = [this] {
    windows_.AddWindow("Untitled 1 - Mousepad", 42);
  };
  std::optional<WindowId> found = driver.FindEditor("Mousepad", 42, true);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(windows_.active, *found);
  EXPECT_EQ(windows_.last_wait_ms, 1500);
  EXPECT_THAT(log_,
              ElementsAre("activate:Mousepad", "wait:Mousepad", "activate:#1"));
}

}  // namespace
}  // namespace skeinly::platform
