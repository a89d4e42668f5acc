#include "ui/external_programs.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "scan/picture_list.h"
#include "settings/app_settings.h"
#include "support/fake_event_pump.h"
#include "support/fake_key_sender.h"
#include "support/fake_process_launcher.h"
#include "support/fake_window_activator.h"
#include "support/sample_settings.h"

namespace skeinly::ui {
namespace {

using Log = std::vector<std::string>;

class ExternalProgramsTest : public ::testing::Test {
 protected:
  ExternalProgramsTest()
      : processes_(&log_),
        events_(&log_),
        windows_(&log_),
        keys_(&log_),
        launch_({&processes_, &windows_, &keys_, &events_,
                 &platform::RealFileSystem()}) {}

  // A window of the started editor appears while ExternalPrograms waits for it.
  void EditorAppearsWhenStarted(const std::string& title) {
    // Adding the window only at the wait makes the first lookup by title fail, which forces a
    // start. The hook then clears itself, so a later wait does not add a second window.
    windows_.before_wait = [this, title] {
      windows_.AddWindow(title, 4242);
      windows_.before_wait = nullptr;
    };
  }

  // The log without the yields, which only let our own windows repaint.
  Log Steps() const {
    Log steps;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(steps),
                 [](const std::string& e) { return e != "yield"; });
    return steps;
  }

  // Looks for entries that begin with "keys:" or "text:" in everything logged since the log was
  // last cleared, so one check can cover several calls.
  bool Typed() const {
    return std::any_of(log_.begin(), log_.end(), [](const std::string& e) {
      return e.rfind("keys:", 0) == 0 || e.rfind("text:", 0) == 0;
    });
  }

  Log log_;
  fakes::FakeProcessLauncher processes_;
  fakes::FakeEventPump events_;
  fakes::FakeWindowActivator windows_;
  fakes::FakeKeySender keys_;
  ExternalProgramServices launch_;
  skeinly::settings::AppSettings settings_ = skeinly::testing::SampleSettings();
};

TEST_F(ExternalProgramsTest,
       OpensEachSelectedDocumentInListOrderAfterAnActivation) {
  windows_.AddWindow("index.htm - Bluefish");
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site",
                                             {"a.htm", "b.htm", "c d.htm"});
  // The title needs to hold "Bluefish" only somewhere. The window is activated again before each
  // document, then come the keys for the Open dialog, the path as plain text and the closing key.
  EXPECT_EQ(
      Steps(),
      (Log{"activate:Bluefish", "activate:#1", "keys:%FO", "text:/site/a.htm",
           "keys:~", "activate:#1", "keys:%FO", "text:/site/b.htm", "keys:~",
           "activate:#1", "keys:%FO", "text:/site/c d.htm", "keys:~"}));
  EXPECT_EQ(processes_.calls().size(), 0u) << "the running editor is reused";
}

TEST_F(ExternalProgramsTest, EditTextTilesAfterEachDocument) {
  windows_.AddWindow("Untitled 1 - Mousepad");
  ExternalPrograms(launch_).OpenInTextEditor(settings_, "/",
                                             {"a.htm", "b.htm"});
  // The folder "/" joins to "/a.htm", with no doubled slash. The extra activation before %WT
  // belongs to each document, not to the end of the list.
  EXPECT_EQ(Steps(),
            (Log{"activate:Mousepad", "activate:#1", "keys:%FO", "text:/a.htm",
                 "keys:~", "activate:#1", "keys:%WT", "activate:#1", "keys:%FO",
                 "text:/b.htm", "keys:~", "activate:#1", "keys:%WT"}));
}

TEST_F(ExternalProgramsTest, StartsTheEditorAloneAndWaitsForItsWindow) {
  EditorAppearsWhenStarted("Untitled 1 - Mousepad");
  ExternalPrograms(launch_).OpenInTextEditor(settings_, "/site", {"a.htm"});
  ASSERT_EQ(processes_.calls().size(), 1u);
  EXPECT_EQ(processes_.calls()[0].command_setting, "mousepad");
  // The document is typed into the editor's Open dialog later, so it is not passed at the start as
  // well.
  EXPECT_TRUE(processes_.calls()[0].args.empty());
  const Log steps = Steps();
  // Stops the test if there are fewer than four steps, since begin() + 4 would then run past the
  // end.
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(Log(steps.begin(), steps.begin() + 4),
            (Log{"activate:Mousepad", "start:mousepad", "wait:Mousepad",
                 "activate:#1"}));
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "text:/site/a.htm"), 1);

  // A second press finds the editor running and starts nothing.
  ExternalPrograms(launch_).OpenInTextEditor(settings_, "/site", {"b.htm"});
  EXPECT_EQ(processes_.calls().size(), 1u);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "text:/site/b.htm"), 1);
}

// No window is open, so the editor is started once; with no documents there is nothing to type.
TEST_F(ExternalProgramsTest, NothingSelectedStillBringsUpTheEditor) {
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site", {});
  EXPECT_EQ(processes_.started(), 1);
  EXPECT_FALSE(Typed());
}

TEST_F(ExternalProgramsTest,
       WithoutATitleTheEditorStartsEachTimeAndGetsNoKeys) {
  // Without a title there is no window to look for, so the open Bluefish window is not reused and
  // both calls start the editor.
  settings_.EditorName.clear();
  windows_.AddWindow("Bluefish");
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site", {"a.htm"});
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site", {"a.htm"});
  EXPECT_EQ(processes_.started(), 2);
  EXPECT_FALSE(Typed());
}

TEST_F(ExternalProgramsTest, TypesNothingMoreOnceTheEditorIsLost) {
  // No window of that title ever appears.
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site", {"a.htm"});
  EXPECT_FALSE(Typed());

  // The editor cannot be started.
  processes_.fail_all = true;
  EditorAppearsWhenStarted("Bluefish");
  // The call above may have logged its own wait, which would spoil the count of waits after the
  // failed start.
  log_.clear();
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site", {"a.htm"});
  EXPECT_FALSE(Typed());
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "wait:Bluefish"), 0);
  processes_.fail_all = false;
  // A failed start is not followed by a wait, so the hook never ran and is still set; it is
  // cleared by hand.
  windows_.before_wait = nullptr;

  // The window is there but will not take the focus.
  windows_.AddWindow("Bluefish");
  windows_.refuse_focus = true;
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site",
                                             {"a.htm", "b.htm"});
  EXPECT_FALSE(Typed());
  windows_.refuse_focus = false;

  // The second document's Open dialog does not come up: the path and all
  // that follows stay untyped.
  log_.clear();
  // The second call falls on b.htm: the log holds all three entries for a.htm, then the activation
  // for b.htm and no key after it. c.htm is not tried, and the returned text names the document
  // where typing stopped.
  keys_.fail_at_call = 2;
  EXPECT_EQ(ExternalPrograms(launch_).OpenInHtmlEditor(
                settings_, "/site", {"a.htm", "b.htm", "c.htm"}),
            "Typing into the editor stopped at b.htm: its Open dialog did not "
            "come up or was no longer the active window, and nothing more was "
            "typed.");
  EXPECT_EQ(Steps(), (Log{"activate:Bluefish", "activate:#1", "keys:%FO",
                          "text:/site/a.htm", "keys:~", "activate:#1"}));
}

TEST_F(ExternalProgramsTest, FileNameWithKeyNotationCharactersIsTypedAsText) {
  windows_.AddWindow("Bluefish");
  // Characters such as ~ and % have a meaning in key strings like "%FO", so the name must arrive
  // whole in a single text entry to be typed as it is written.
  const std::string name = "a~b%c+d^e{f}(g) \xC3\xA9.htm";
  ExternalPrograms(launch_).OpenInHtmlEditor(settings_, "/site", {name});
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "text:/site/" + name), 1);
}

TEST_F(ExternalProgramsTest, BrowseOpensTheCurrentEntryAsOneArgument) {
  const std::vector<std::string> names = {"a.htm", "my page.htm", "c.htm"};
  ExternalPrograms(launch_).OpenInBrowser(settings_, "/my site", names, 1);
  ASSERT_EQ(processes_.calls().size(), 1u);
  EXPECT_EQ(processes_.calls()[0].command_setting, "firefox --new-window");
  // The folder and the name both hold spaces, yet the path stays one argument, apart from the
  // option that is part of the command setting.
  EXPECT_EQ(processes_.calls()[0].args,
            std::vector<std::string>{"/my site/my page.htm"});

  for (int index : {-1, 3}) {
    ExternalPrograms(launch_).OpenInBrowser(settings_, "/site", names, index);
  }
  EXPECT_EQ(processes_.calls().size(), 1u) << "no current entry starts nothing";
  EXPECT_FALSE(Typed());
}

TEST_F(ExternalProgramsTest, EditImageOpensOnlyAFoundImageByTheScansPath) {
  // The editor gets the file the scan found, as the scan found it (its
  // spelling on disk), never the reference joined to some folder.
  scan::PictureList images;
  // The status and the path are set separately, so an entry can have a path and still be NotFound,
  // as gone.gif does.
  auto add = [&images](const char* text, scan::LinkStatus status,
                       const char* resolved) {
    const int i = images.AddItem(text);
    images.SetStatus(i, status);
    images.SetResolvedPath(i, resolved);
  };
  add("images/logo.gif", scan::LinkStatus::Found, "/site/images/logo.gif");
  add("IMAGES/photo%20one.jpg#x", scan::LinkStatus::Found,
      "/site/images/Photo One.JPG");
  add("images/gone.gif", scan::LinkStatus::NotFound, "/site/images/gone.gif");
  add("http://example.org/a.gif", scan::LinkStatus::NoURL, "");

  ExternalPrograms programs(launch_);
  // Only rows 0 and 1 are Found, which gives two starts. Row 2 has a path but no file, row 3 has
  // no path, and -1 and 4 are outside the list.
  for (int selected : {0, 1, 2, 3, -1, 4}) {
    programs.OpenInGraphicsEditor(settings_, images, selected);
  }
  ASSERT_EQ(processes_.calls().size(), 2u);
  EXPECT_EQ(processes_.calls()[0].command_setting, "gimp");
  EXPECT_EQ(processes_.calls()[0].args,
            std::vector<std::string>{"/site/images/logo.gif"});
  EXPECT_EQ(processes_.calls()[1].args,
            std::vector<std::string>{"/site/images/Photo One.JPG"});
}

TEST_F(ExternalProgramsTest, AnActionThatDoesNothingSaysWhy) {
  scan::PictureList images;
  images.SetStatus(images.AddItem("http://example.org/a.gif"),
                   scan::LinkStatus::NotFound);  // remote: no local path
  const int gone = images.AddItem("images/gone.gif");
  images.SetStatus(gone, scan::LinkStatus::NotFound);
  images.SetResolvedPath(gone, "/site/images/gone.gif");
  const std::vector<std::string> names = {"a.htm"};
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::function<std::string(ExternalPrograms&)> act;
    std::string reason;
  };
  const Case cases[] = {
      {"browse without a current entry", [] {},
       [&](ExternalPrograms& l) {
         return l.OpenInBrowser(settings_, "/s", names, -1);
       },
       "No document is selected: click one in the file list."},
      {"browse without a browser", [&] { settings_.Browser.clear(); },
       [&](ExternalPrograms& l) {
         return l.OpenInBrowser(settings_, "/s", names, 0);
       },
       "No browser is set: name it in Config."},
      {"a browser that is not there",
       [&] {
         settings_.Browser = "no-such-browser-here --new";
         processes_.fail_all = true;
       },
       [&](ExternalPrograms& l) {
         return l.OpenInBrowser(settings_, "/s", names, 0);
       },
       "The browser did not start: \"no-such-browser-here\" is not found."},
      {"edit a remote picture", [] {},
       [&](ExternalPrograms& l) {
         return l.OpenInGraphicsEditor(settings_, images, 0);
       },
       "This picture is not a local file: edit it where it is kept."},
      {"edit a missing picture", [] {},
       [&](ExternalPrograms& l) {
         return l.OpenInGraphicsEditor(settings_, images, 1);
       },
       "This picture's file is missing."},
      {"edit no picture", [] {},
       [&](ExternalPrograms& l) {
         return l.OpenInGraphicsEditor(settings_, images, -1);
       },
       "No image is selected: click one in the image list."},
      {"no HTML editor", [&] { settings_.Editor = "  "; },
       [&](ExternalPrograms& l) {
         return l.OpenInHtmlEditor(settings_, "/s", names);
       },
       "No HTML editor is set: name it in Config."},
      {"a document whose path cannot be typed",
       [&] { windows_.AddWindow("Bluefish"); },
       [&](ExternalPrograms& l) {
         return l.OpenInHtmlEditor(settings_, "/s", {"a\xe2\x80\xaelmth.exe"});
       },
       "The path of a\\u202Elmth.exe cannot be typed into the editor's Open "
       "dialog (it holds a line break, a tab, a double quote, a direction "
       "mark or bytes that are not UTF-8); open it from the editor."},
      {"a document whose name holds a double quote",
       [&] { windows_.AddWindow("Bluefish"); },
       [&](ExternalPrograms& l) {
         return l.OpenInHtmlEditor(settings_, "/s", {"say \"hi\".htm"});
       },
       "The path of say \"hi\".htm cannot be typed into the editor's Open "
       "dialog (it holds a line break, a tab, a double quote, a direction "
       "mark or bytes that are not UTF-8); open it from the editor."},
      {"a started browser says nothing", [] {},
       [&](ExternalPrograms& l) {
         return l.OpenInBrowser(settings_, "/s", names, 0);
       },
       ""},
  };
  for (const Case& c : cases) {
    settings_.Browser = "firefox";
    processes_.fail_all = false;
    c.set_up();
    ExternalPrograms programs(launch_);
    EXPECT_EQ(c.act(programs), c.reason) << c.what;
  }
  EXPECT_FALSE(Typed());
}

}  // namespace
}  // namespace skeinly::ui
