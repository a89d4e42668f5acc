/*
 * Runs NewDocumentFromLink against fakes for the disk, the profile store and the desktop. Begin
 * judges the picked link and offers defaults for the dialog; Finish takes the answer and the
 * template text, and works on the target that the last asking Begin picked, so a test calls Begin
 * first. The five desktop fakes share one log, so an empty log shows that nothing was started or
 * sent.
 */
#include "ui/new_document_from_link.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/app_settings.h"
#include "support/fake_clipboard.h"
#include "support/fake_file_system.h"
#include "support/fake_key_sender.h"
#include "support/fake_pointer.h"
#include "support/fake_process_launcher.h"
#include "support/fake_profile_store.h"
#include "support/fake_window_activator.h"

namespace skeinly::ui {
namespace {

using scan::LinkStatus;

class NewDocumentFromLinkTest : public testing::Test {
 protected:
  NewDocumentFromLinkTest()
      : processes_(&log_),
        pointer_(&log_),
        clipboard_(&log_),
        windows_(&log_),
        keys_(&log_),
        maker_({settings_,
                store_,
                fs_,
                {&processes_, &pointer_, &clipboard_, &windows_, &keys_}}) {
    // Name and mail are both the dialog's defaults and what Finish compares the answer with. The
    // editor's command appears in the log as "start:mousepad"; its name matches the title of the
    // window added below.
    settings_.Name = "Ann";
    settings_.Mail = "ann@example.org";
    settings_.TextEditor = "mousepad";
    settings_.TextEditorName = "Mousepad";
    // Adds the editor's window only while there is none, so a second Finish in one test meets the
    // same window.
    windows_.before_wait = [this] {
      if (windows_.windows.empty()) windows_.AddWindow("Mousepad", 4242);
    };
    // Sub and THERE.HTM differ in letter case from the links below, so only a lookup that ignores
    // case finds them.
    fs_.AddFile("/site/index.htm", "");
    fs_.AddFile("/site/Sub/keep", "");
    fs_.AddFile("/site/THERE.HTM", "");
    // The tests name these links by position, 0 to 3, so a new one belongs at the end.
    const std::pair<const char*, LinkStatus> links[] = {
        {"index.htm", LinkStatus::Found},
        {"sub/page%20two.htm#top", LinkStatus::NotFound},
        {"there.htm", LinkStatus::NotFound},  // made on disk since the scan
        {"http://example.org/", LinkStatus::NoURL},
    };
    for (const auto& [text, status] : links) {
      links_.SetStatus(links_.AddItem(text), status);
    }
  }

  NewDocumentFromLink::Link LinkAt(int index) const {
    return {"/site/index.htm", "/site", {"index.htm"}, &links_, index};
  }
  // A fixed day and the C locale give the same date text on every machine: "March 05, 1997".
  NewDocumentFromLink::Begun Begin(int index) {
    return maker_.Begin(LinkAt(index), QDate(1997, 3, 5), QLocale::c(),
                        QStringLiteral("/pictures"));
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
  }

  // Declared before the fakes, whose constructors take its address.
  std::vector<std::string> log_;
  skeinly::settings::AppSettings settings_;
  fakes::FakeProfileStore store_;
  fakes::FakeFileSystem fs_;
  fakes::FakeProcessLauncher processes_;
  fakes::FakePointer pointer_;
  fakes::FakeClipboard clipboard_;
  fakes::FakeWindowActivator windows_;
  fakes::FakeKeySender keys_;
  scan::PictureList links_;
  // Declared last: it is built from the settings, the store and the fakes above, and members are
  // constructed in declaration order.
  NewDocumentFromLink maker_;
};

TEST_F(NewDocumentFromLinkTest, OnlyAMissingLinkAsksAndItsDefaultsComeFromIt) {
  for (int index : {0, 3}) {
    EXPECT_EQ(Begin(index).step, NewDocumentFromLink::Step::kNothing) << index;
    EXPECT_EQ(maker_.TargetPath(), "") << "nothing picked for " << index;
  }

  // The scan's status is not the last word: Begin looks at the disk again, finds the page there
  // and names it in the disk's spelling.
  const NewDocumentFromLink::Begun there = Begin(2);
  EXPECT_EQ(there.step, NewDocumentFromLink::Step::kExists);
  EXPECT_NE(there.message.find("THERE.HTM"), std::string::npos)
      << there.message;

  // The folder as the disk names it, the escapes decoded, the fragment cut.
  const NewDocumentFromLink::Begun asked = Begin(1);
  ASSERT_EQ(asked.step, NewDocumentFromLink::Step::kAsk);
  EXPECT_EQ(maker_.TargetPath(), "/site/Sub/page two.htm");
  // index.htm is still empty and gives no words for the link, so the title falls back to the
  // file's name without its extension.
  EXPECT_EQ(asked.defaults.link_text, QStringLiteral("page two"));
  // Relative to the new page's folder: from /site/Sub one step up leads to index.htm.
  EXPECT_EQ(asked.defaults.previous_page, QStringLiteral("../index.htm"));
  EXPECT_EQ(asked.defaults.user, QStringLiteral("Ann"));
  EXPECT_EQ(asked.defaults.mail, QStringLiteral("ann@example.org"));
  EXPECT_EQ(asked.defaults.todays_date, QStringLiteral("March 05, 1997"));
  EXPECT_EQ(asked.defaults.picture_folder, QStringLiteral("/pictures"));

  // A link with words of its own gives them as the title.
  fs_.AddFile("/site/index.htm",
              "<a href=\"sub/page%20two.htm#top\">The <i>second</i>\n"
              "page</a>");
  // The document's present text is used: the markup is dropped and the line break becomes a space.
  EXPECT_EQ(Begin(1).defaults.link_text, QStringLiteral("The second page"));
  EXPECT_TRUE(log_.empty()) << "nothing starts before the answer";
}

TEST_F(NewDocumentFromLinkTest, CancelMakesNothingAndKeepsTheIdentity) {
  ASSERT_EQ(Begin(1).step, NewDocumentFromLink::Step::kAsk);
  maker_.Finish(std::nullopt, "<title>|Title|</title>");
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(store_.writes().empty());
  EXPECT_EQ(settings_.Name, "Ann");
}

TEST_F(NewDocumentFromLinkTest, OkayFillsTheTemplateAndKeepsAChangedIdentity) {
  ASSERT_EQ(Begin(1).step, NewDocumentFromLink::Step::kAsk);
  tools::DocumentEntries entries;
  // The first parameter is the title, which replaces |Title| in the template.
  entries.parameters = {"Two", "Page two", "../index.htm", "March 05, 1997"};
  entries.Name = "Ann";
  entries.Mail = "ann@example.org";
  maker_.Finish(entries, "<title>|Title|</title>|theUser|");
  EXPECT_TRUE(store_.writes().empty())
      << "an unchanged identity is not written";
  EXPECT_EQ(clipboard_.Text(), "<title>Two</title>Ann");
  // Counted before the second Finish, since the log keeps growing through the test.
  EXPECT_EQ(Count("start:mousepad"), 1);
  EXPECT_EQ(Count("text:/site/Sub/page two.htm"), 1);
  EXPECT_EQ(maker_.Parameters().Title, "Two");

  entries.Name = "Bo";
  maker_.Finish(entries, "|theUser|");
  EXPECT_EQ(settings_.Name, "Bo");
  // One write only: the mail is the same as before and is not written again.
  ASSERT_EQ(store_.writes().size(), 1u);
  EXPECT_EQ(store_.Get("TagInfo", "Name"), "Bo");
  EXPECT_EQ(clipboard_.Text(), "Bo") << "the new document is signed anew";
}

}  // namespace
}  // namespace skeinly::ui
