/*
 * Checks the steps that turn a link or a request into a new page: whether the name is taken, how
 * the new page links back, what title and date go into it, and how the filled template reaches an
 * external editor. The first groups feed tables of inputs to free functions, two of them against a
 * real temporary folder. The last group drives CreateNewDocument through fakes for the launcher,
 * pointer, clipboard, windows and keys. Those fakes write to one shared log, so the order of
 * effects across services can be compared as a single list.
 */
#include "tools/new_document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "scan/path_rules.h"
#include "support/fake_clipboard.h"
#include "support/fake_key_sender.h"
#include "support/fake_pointer.h"
#include "support/fake_process_launcher.h"
#include "support/fake_window_activator.h"
#include "support/temp_folder.h"

namespace skeinly::tools {
namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

TEST(AlreadyExistsTest, MessageAndWhatCounts) {
  skeinly::testing::TempFolder site("skeinly-newdoc");
  site.Write("NOTES.txt", "x");  // hidden from File1 by the type filter
  site.Write("empty.htm", "");   // there, though without content
  site.Write("sub/Deep.HTM", "x");
  site.Write("sub/folder/x", "x");  // sub/folder is a folder
  const std::string dir = site.path();
  // NEW.HTM is never written to the folder, so the new.htm case can be answered only from this
  // list. NOTES.txt is the reverse: on disk but not listed.
  const std::vector<std::string> file1 = {"NEW.HTM", "index.htm"};
  platform::FileSystem& disk = platform::RealFileSystem();

  struct Case {
    std::string target;
    bool exists;
  } cases[] = {
      {dir + "/new.htm", true},    // only File1 lists it, other case
      {dir + "/notes.TXT", true},  // only the disk has it
      {dir + "/empty.htm", true},
      {dir + "/sub/deep.htm", true},
      {dir + "/sub/folder", true},
      {dir + "/missing.htm", false},
      {dir + "/sub/missing.htm", false},
      {dir + "/nosuch/new.htm", false},  // File1's names are bare names
  };
  for (const Case& c : cases) {
    std::optional<std::string> message =
        AlreadyExistsMessage(c.target, dir, file1, disk);
    // The assertion stops the test at the first wrong answer. The message repeats the target as it
    // was asked for, so notes.TXT is reported in that spelling although the disk has NOTES.txt.
    ASSERT_EQ(message.has_value(), c.exists) << c.target;
    if (message) {
      EXPECT_EQ(*message, c.target + " already exists.\nSelect another URL.");
    }
  }
}

// The back link is written from the new document's folder, so that the scan
// of the new page finds the page it came from.
TEST(PreviousPageLinkTest, RelativeToTheNewDocumentsFolder) {
  // The link climbs from the new page's folder to the nearest shared folder, then goes down. From
  // /web/x/y/new.htm to /web/a/b.htm that is two steps up to /web, then a/b.htm. Dot segments are
  // resolved before counting: /web/docs/../up is /web/up, one step below /web. A colon is encoded
  // only in the first segment, so it stays as it is after "../".
  struct Case {
    const char* document;
    const char* new_document;
    const char* link;
  } cases[] = {
      {"/web/index.html", "/web/tulips.html", "index.html"},
      {"/web/index.html", "/web/sub/tulips.html", "../index.html"},
      {"/web/a/b.htm", "/web/x/y/new.htm", "../../a/b.htm"},
      {"/web/a/b.htm", "/web/c/new.htm", "../a/b.htm"},  // a sibling folder
      {"/web/sub/page.htm", "/web/new.htm", "sub/page.htm"},
      // The resolver keeps ".." as the link wrote it.
      {"/web/docs/index.htm", "/web/docs/../up/new.htm", "../docs/index.htm"},
      {"/web/./a.htm", "/web/new.htm", "a.htm"},
      // Only what a link cannot hold as itself is encoded.
      {"/web/my page #2.htm", "/web/sub/new.htm", "../my%20page%20%232.htm"},
      {"/web/100%&<'q'>?.htm", "/web/new.htm", "100%25%26%3C%27q%27%3E%3F.htm"},
      {"/web/back\\slash.htm", "/web/new.htm", "back%5Cslash.htm"},
      {"/web/caf\xC3\xA9.htm", "/web/new.htm", "caf\xC3\xA9.htm"},  // UTF-8
      {"/web/caf\xE9.htm", "/web/new.htm", "caf%E9.htm"},  // Latin-1 bytes
      // A first name with ":" would read as a URL scheme.
      {"/web/mail:box.htm", "/web/new.htm", "mail%3Abox.htm"},
      {"/web/a:b/c:d.htm", "/web/x/new.htm", "../a:b/c:d.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousPageLink(c.document, c.new_document), c.link)
        << c.document << " from " << c.new_document;
  }
}

// Each back link, written into a page where the new document stands, is
// found by the scan's own rules.
TEST(PreviousPageLinkTest, TheScanFindsTheLinkItWrote) {
  skeinly::testing::TempFolder site("skeinly-newdoc");
  // Each name but the first holds a character with a meaning of its own in a reference: "#" starts
  // a fragment, "%" an escape, and "a:" reads as a scheme. A link written without encoding would
  // lead elsewhere.
  const std::string pages[] = {"index.htm", "my page #2.htm", "100%.htm",
                               "a:b.htm"};
  for (const std::string& page : pages) site.Write(page, "x");
  // This creates both nested folders. The file new.htm itself is never written, as only its folder
  // matters to the link.
  site.Write("sub/deeper/other.htm", "x");
  platform::FileSystem& disk = platform::RealFileSystem();
  for (const std::string& page : pages) {
    for (const char* sub : {"", "sub/", "sub/deeper/"}) {
      // Each sub is empty or ends in a slash, so the folder ends in one too and new.htm can be
      // appended directly.
      const std::string folder = site.path() + "/" + sub;
      const std::string link =
          PreviousPageLink(site.path() + "/" + page, folder + "new.htm");
      const std::optional<std::string> resolved =
          scan::ResolveReference(folder, link, disk);
      ASSERT_TRUE(resolved) << link;
      EXPECT_TRUE(scan::FileIsPresent(*resolved, disk)) << link;
    }
  }
}

// Character references must be decoded before the fragment is cut: cutting
// git-web&#45;&#45;browse.html at its first "#" would leave "git-web&". A backslash separates
// folders like a slash, only the last extension is dropped, and a leading dot does not start one,
// so .profile stays whole.
TEST(TitleFromReferenceTest, DecodedNameWithoutExtension) {
  struct Case {
    const char* reference;
    const char* title;
  } cases[] = {
      {"order%20form.html", "order form"},
      {"sub/order%20form.html#top", "order form"},
      {"git-web&#45;&#45;browse.html", "git-web--browse"},
      {"SUB\\Tulips.HTM?x=1", "Tulips"},
      {"howto/", "howto"},
      {"archive.tar.gz", "archive.tar"},
      {".profile", ".profile"},
      {"caf%C3%A9.htm", "caf\xC3\xA9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleFromReference(c.reference), QString::fromUtf8(c.title))
        << c.reference;
  }
}

// The words a reader sees on a link: tags, comments and blanks as a
// browser shows them, references decoded; the first link of that href.
TEST(LinkTextOfTest, VisibleWordsOfTheFirstLinkToTheReference) {
  // The reference is given decoded, while the href in the page may have blanks around it or
  // character references inside. A second <a> ends the first link even without a closing tag, and
  // a link left open runs to the end of the page. An image's alt text does not count as words.
  struct Case {
    const char* document;
    const char* reference;
    const char* text;
  } cases[] = {
      {"<a href=\"map.htm\"> <b>Site</b>&#32;map </a>", "map.htm", "Site map"},
      {"<A HREF=' map.htm '>Site\n\t  map</A>", "map.htm", "Site map"},
      {"<a href=map.htm>caf&eacute; <!-- not <b>this</b> -->menu</a>",
       "map.htm", "caf\xC3\xA9 menu"},
      {"<a href=\"a&amp;b.htm\">A and B</a>", "a&b.htm", "A and B"},
      {"<a href=x.htm>first</a><a href=map.htm>Map<a href=y.htm>Y</a>",
       "map.htm", "Map"},
      {"<a href=map.htm>One</a> <a href=map.htm>Two</a>", "map.htm", "One"},
      {"<a href=map.htm><img src=map.gif alt=Map></a>", "map.htm", ""},
      {"<a href=map.htm>runs to the end", "map.htm", "runs to the end"},
      {"<a href=other.htm>Other</a>", "map.htm", ""},
      {"<a name=map.htm>Anchor</a>", "map.htm", ""},
      // windows-1252 letters, and a reference beside them, both readable.
      {"<a href=map.htm>\x93"
       "Caf\xe9\x94 &eacute;</a>",
       "map.htm",
       "\xe2\x80\x9c"
       "Caf\xc3\xa9\xe2\x80\x9d \xc3\xa9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinkTextOf(c.document, c.reference), c.text) << c.document;
  }
  EXPECT_EQ(
      TitleFromLink("<a href=order%20form.html></a>", "order%20form.html"),
      QStringLiteral("order form"))
      << "no words: the name, as before";
}

// Only the month's name follows the locale. The order, the comma and the padded day are the same
// for German as for English.
TEST(TodaysDateTextTest, FullMonthTwoDigitDayFourDigitYear) {
  EXPECT_EQ(TodaysDateText(QDate(1997, 3, 5), QLocale(QLocale::English)),
            QStringLiteral("March 05, 1997"));
  EXPECT_EQ(TodaysDateText(QDate(2026, 12, 20), QLocale(QLocale::German)),
            QStringLiteral("Dezember 20, 2026"));
}

class CreateNewDocumentTest : public ::testing::Test {
 protected:
  CreateNewDocumentTest()
      : launcher_(&log_),
        pointer_(&log_),
        clipboard_(&log_),
        windows_(&log_),
        keys_(&log_) {
    services_ = {&launcher_, &pointer_, &clipboard_, &windows_, &keys_};
    // The editor's window appears once the program has been started.
    windows_.before_wait = [this] {
      // The window appears only after a start, and the check for an empty list keeps repeated
      // waits from adding a second one. A test that clears the list gets a fresh editor window at
      // its next wait.
      if (!launcher_.calls().empty() && windows_.windows.empty()) {
        windows_.AddWindow("Untitled 1 - Mousepad", 4242);
      }
    };
    values_.title = "New";
  }

  NewDocumentResult Create(
      const std::string& path,
      const std::string& template_text = "<h1>|Title|</h1>",
      const std::string& editor = "mousepad",
      const std::string& title = "Mousepad") {
    return CreateNewDocument(path, template_text, values_, editor, title,
                             services_);
  }

  // The log is declared before the fakes because they are constructed with its address; it is
  // built first and destroyed last.
  Log log_;
  fakes::FakeProcessLauncher launcher_;
  fakes::FakePointer pointer_;
  fakes::FakeClipboard clipboard_;
  fakes::FakeWindowActivator windows_;
  fakes::FakeKeySender keys_;
  NewDocumentServices services_;
  TemplateValues values_;
};

TEST_F(CreateNewDocumentTest, PastesAndSavesInTheStartedEditor) {
  // Characters the key notation would take as commands are typed as text.
  const std::string path = "/site/a~b%c+d^e{f}g h.htm";
  EXPECT_EQ(Create(path), NewDocumentResult::kSaveTyped);
  // In the key notation ^V is Ctrl+V, %FS is Alt+F then S, and ~ is Enter. The path goes out as a
  // text entry instead, so its own ~, % and ^ stay plain characters. The clipboard is filled
  // before the window is activated, and the pointer is restored last.
  EXPECT_EQ(log_,
            (Log{"pointer:busy", "start:mousepad", "clipboard:<h1>New</h1>",
                 "wait:Mousepad", "activate:#1", "activate:#1", "keys:^V",
                 "keys:%FS", "text:" + path, "keys:~", "pointer:default"}));
  for (platform::WindowId w : keys_.windows) EXPECT_EQ(w, 1u);
}

TEST_F(CreateNewDocumentTest, TemplateIsPastedAsUtf8Text) {
  // The values typed in the dialog are UTF-8 whatever the template's bytes.
  values_.title = "\u00dcber";
  // The title is UTF-8 in both cases, so a windows-1252 template has to be converted before the
  // two are joined; otherwise the result would mix encodings.
  const std::pair<const char*, const char*> cases[] = {
      {"<p>caf\u00e9 |Title|</p>", "<p>caf\u00e9 \u00dcber</p>"},
      // windows-1252, as older pages are written: e-acute and the euro sign.
      {"<p>caf\xe9 \x80 |Title|</p>", "<p>caf\u00e9 \u20ac \u00dcber</p>"},
  };
  for (const auto& [template_text, pasted] : cases) {
    log_.clear();
    windows_.windows.clear();
    EXPECT_EQ(Create("/site/n.htm", template_text),
              NewDocumentResult::kSaveTyped);
    EXPECT_EQ(clipboard_.Text(), pasted) << template_text;
  }
}

// Both titles contain "Mousepad", so the title alone could pick window 1, which belongs to process
// 77. The keys must go to window 2, that of the started process 4242.
TEST_F(CreateNewDocumentTest, PrefersTheStartedEditorsWindow) {
  windows_.AddWindow("Untitled 1 - Mousepad", 77);  // someone else's
  windows_.before_wait = [this] {
    windows_.AddWindow("Untitled 2 - Mousepad", 4242);
  };
  EXPECT_EQ(Create("/site/n.htm"), NewDocumentResult::kSaveTyped);
  for (platform::WindowId w : keys_.windows) EXPECT_EQ(w, 2u);
}

// Without a focused editor window, keystrokes would land in whatever program has the focus. An
// empty title must be refused as well, since it is contained in every window title.
TEST_F(CreateNewDocumentTest, TypesNothingWithoutTheEditorsWindow) {
  struct Case {
    const char* name;
    std::string editor;
    std::string title;
    bool refuse_focus;
  } cases[] = {
      {"title matches no window", "mousepad", "Kate", false},
      {"empty title", "mousepad", "", false},
      {"window will not take the focus", "mousepad", "Mousepad", true},
      {"editor not started, none running", "", "Mousepad", false},
  };
  for (const Case& c : cases) {
    log_.clear();
    windows_.windows.clear();
    windows_.refuse_focus = c.refuse_focus;
    EXPECT_EQ(Create("/site/n.htm", "<p>|Title|</p>", c.editor, c.title),
              NewDocumentResult::kNoEditorWindow)
        << c.name;
    for (const std::string& entry : log_) {
      // rfind with position 0 matches only at the start, so a result of 0 would mean that the
      // entry begins with this prefix.
      EXPECT_NE(entry.rfind("keys:", 0), 0u) << c.name << ": " << entry;
      EXPECT_NE(entry.rfind("text:", 0), 0u) << c.name << ": " << entry;
    }
    EXPECT_EQ(log_.back(), "pointer:default") << c.name;
    EXPECT_FALSE(pointer_.busy());
  }
}

// With no process started there is nothing to wait for: the entry after the clipboard is an
// activation by title, where a started editor has a wait.
TEST_F(CreateNewDocumentTest, UsesARunningEditorWhenNoneCouldBeStarted) {
  windows_.AddWindow("Untitled 1 - Mousepad", 50);
  EXPECT_EQ(Create("/site/n.htm", "x", ""), NewDocumentResult::kSaveTyped);
  EXPECT_EQ(log_[1], "start:");
  EXPECT_EQ(log_[3], "activate:Mousepad");
}

TEST_F(CreateNewDocumentTest, StopsAtTheFirstStepWithoutEffect) {
  // Calls are counted from 0: call 0 is the paste and call 1 opens the Save dialog. The counter
  // runs on between runs, so it is reset before the second one.
  keys_.fail_at_call = 0;  // the paste shows no change
  EXPECT_EQ(Create("/site/n.htm"), NewDocumentResult::kStopped);
  EXPECT_EQ(keys_.calls, 1);
  EXPECT_EQ(log_.back(), "pointer:default");

  log_.clear();
  keys_.calls = 0;
  keys_.fail_at_call = 1;  // no Save dialog came up: the path is not typed
  windows_.windows.clear();
  EXPECT_EQ(Create("/site/n.htm"), NewDocumentResult::kStopped);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "text:/site/n.htm"), 0);
}

// Pasting nothing would change nothing in the editor, which would look like a failed step and stop
// the run.
TEST_F(CreateNewDocumentTest, EmptyTemplateIsSavedWithoutAPaste) {
  EXPECT_EQ(Create("/site/n.htm", ""), NewDocumentResult::kSaveTyped);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "keys:^V"), 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "text:/site/n.htm"), 1);
}

}  // namespace
}  // namespace skeinly::tools
