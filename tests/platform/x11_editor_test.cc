// Drives real editors on a private X display: what the window activator and
// the key sender do must hold for the programs users configure.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/editor_driver.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_key_sender.h"
#include "platform/x11/x11_window_activator.h"
#include "support/test_editor.h"

// After Qt's headers: Xlib's macros would clash with them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace skeinly::platform {
namespace {

std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

class X11EditorTest : public ::testing::TestWithParam<fakes::EditorKind> {
 protected:
  void SetUp() override {
    if (!fakes::EditorInstalled(GetParam())) {
      GTEST_SKIP() << GetParam().binary << " is not installed";
    }
    ASSERT_TRUE(folder_.isValid());
    editor_ = fakes::TestEditor::Start(GetParam(), events_);
    ASSERT_NE(editor_, nullptr);
    std::optional<WindowId> window =
        driver_.FindEditor(GetParam().title, editor_->pid(), true);
    ASSERT_TRUE(window.has_value()) << "no window titled " << GetParam().title;
    window_ = *window;
  }

  std::optional<std::string> TitleAfter(WindowId window,
                                        std::string_view wanted) {
    std::optional<std::string> title;
    events_.WaitUntil(
        [&] {
          title = X11Desktop::Get()->Title(window);
          return title && title->find(wanted) != std::string::npos;
        },
        5000);
    return title;
  }

  // Starts the decoy terminal recording into `typed`; it is then active.
  void StartDecoy(const QString& typed,
                  std::unique_ptr<fakes::TestEditor>& decoy, WindowId& window) {
    decoy = fakes::TestEditor::StartDecoy(events_, typed.toStdString());
    ASSERT_NE(decoy, nullptr);
    std::optional<WindowId> found =
        driver_.FindEditor(fakes::TestEditor::kDecoyTitle, decoy->pid(), true);
    ASSERT_TRUE(found.has_value());
    window = *found;
  }

  EventPump& events_ = RealEventPump();
  X11WindowActivator windows_{events_};
  X11KeySender keys_{events_};
  QtClipboard clipboard_;
  EditorDriver driver_{windows_, keys_};
  QTemporaryDir folder_;
  std::unique_ptr<fakes::TestEditor> editor_;
  WindowId window_ = 0;
};

TEST_P(X11EditorTest, PastedTextIsSavedUnderAPathTypedExactly) {
  const std::string text =
      "<HTML><TITLE>|Title|</TITLE>\n<P>50% ~ a+b ^ {x} caf\xc3\xa9</P>\n";
  const std::string name = "new page ~%+^{}\xc3\xa9\xe2\x82\xac.htm";
  QString path = folder_.path() + "/" + QString::fromStdString(name);
  clipboard_.SetText(text);
  ASSERT_TRUE(driver_.PasteAndSaveAs(window_, path.toStdString()));
  EXPECT_TRUE(TitleAfter(window_, name).has_value());
  EXPECT_EQ(ReadFile(path), text);
}

TEST_P(X11EditorTest, CapsLockDoesNotChangeTheTypedPath) {
  Display* display = X11Desktop::Get()->display();
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
  XSync(display, False);
  QString path = folder_.path() + "/Mixed Case.htm";
  clipboard_.SetText("<P>x</P>");
  bool saved = driver_.PasteAndSaveAs(window_, path.toStdString());
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
  XSync(display, False);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadFile(path), "<P>x</P>");
}

// Runs a program to its end; true when it exited with 0.
bool RunProgram(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) !=
      0) {
    return false;
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST_P(X11EditorTest, SecondKeyboardLayoutDoesNotChangeTheTypedPath) {
  if (!RunProgram({"setxkbmap", "-layout", "us,ru"}))
    GTEST_SKIP() << "no setxkbmap";
  Display* display = X11Desktop::Get()->display();
  XkbLockGroup(display, XkbUseCoreKbd, 1);
  XSync(display, False);
  QString path = folder_.path() + "/layout.htm";
  clipboard_.SetText("<P>y</P>");
  bool saved = driver_.PasteAndSaveAs(window_, path.toStdString());
  XkbLockGroup(display, XkbUseCoreKbd, 0);
  XSync(display, False);
  RunProgram({"setxkbmap", "-layout", "us"});
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadFile(path), "<P>y</P>");
}

TEST_P(X11EditorTest, OpensDocumentsByKeystrokes) {
  QString first = folder_.path() + "/first.htm";
  QString second = folder_.path() + "/second page.htm";
  for (const QString& path : {first, second}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<P>hello</P>\n");
  }
  ASSERT_TRUE(driver_.OpenDocument(window_, first.toStdString()));
  EXPECT_TRUE(TitleAfter(window_, "first.htm"));
  // The second round finds the same window again although its title changed.
  ASSERT_TRUE(driver_.OpenDocument(window_, second.toStdString()));
  EXPECT_TRUE(TitleAfter(window_, "second page.htm"));
}

TEST_P(X11EditorTest, NewDocumentLeavesTheOpenOneAlone) {
  QString mine = folder_.path() + "/mine.htm";
  {
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<P>my work</P>\n");
  }
  ASSERT_TRUE(driver_.OpenDocument(window_, mine.toStdString()));
  ASSERT_TRUE(TitleAfter(window_, "mine.htm"));

  // Started again, the single-instance editor shows a new untitled window
  // or tab: that one gets the paste, never the user's open document.
  std::int64_t again = editor_->StartAgain();
  ASSERT_NE(again, 0);
  std::optional<WindowId> fresh =
      driver_.FindEditor(GetParam().title, again, true);
  ASSERT_TRUE(fresh.has_value());
  std::optional<std::string> title = X11Desktop::Get()->Title(*fresh);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->find("mine.htm"), std::string::npos) << *title;

  QString made = folder_.path() + "/made.htm";
  clipboard_.SetText("<P>new</P>\n");
  ASSERT_TRUE(driver_.PasteAndSaveAs(*fresh, made.toStdString()));
  EXPECT_EQ(ReadFile(made), "<P>new</P>\n");
  EXPECT_EQ(ReadFile(mine), "<P>my work</P>\n");
}

TEST_P(X11EditorTest, CommandOfAMissingMenuTypesNothing) {
  // Neither editor has a menu on Alt+W: neither its "T" nor a "w" taken
  // from Alt+W may stay in the document, neither in a fresh window (where
  // the whole menu wait is spent, so a shorter one is given) nor after an
  // opened document, when the menu gets only its learnt shorter wait.
  std::optional<std::string> before = X11Desktop::Get()->Title(window_);
  ASSERT_TRUE(before.has_value());
  X11KeySender quick_keys(events_, {.menu = std::chrono::milliseconds(500)});
  EXPECT_FALSE(EditorDriver(windows_, quick_keys).RunCommand(window_, "%WT"));
  EXPECT_EQ(X11Desktop::Get()->Title(window_), before);

  QString opened = folder_.path() + "/opened.htm";
  {
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<P>opened</P>\n");
  }
  ASSERT_TRUE(driver_.OpenDocument(window_, opened.toStdString()));
  before = TitleAfter(window_, "opened.htm");
  ASSERT_TRUE(before.has_value());
  EXPECT_FALSE(driver_.RunCommand(window_, "%WT"));
  EXPECT_EQ(X11Desktop::Get()->Title(window_), before);
  clipboard_.SetText("x");
  ASSERT_TRUE(keys_.Paste(window_));  // proves the editor still takes keys
  EXPECT_EQ(X11Desktop::Get()->Title(window_), "*" + *before);
}

TEST_P(X11EditorTest, TypesNothingIntoAnotherActiveWindow) {
  if (!fakes::TestEditor::DecoyInstalled()) GTEST_SKIP() << "no xterm";
  const QString typed = folder_.path() + "/typed";
  std::unique_ptr<fakes::TestEditor> decoy;
  WindowId decoy_window = 0;
  StartDecoy(typed, decoy, decoy_window);
  if (HasFatalFailure()) return;

  // A misconfigured title finds nothing; the known editor window is not the
  // active one, so no step sends anything.
  EXPECT_EQ(windows_.ActivateByTitle("Untitled 9 - Nothing", kAnyProcess),
            std::nullopt);
  EXPECT_FALSE(keys_.Paste(window_));
  EXPECT_FALSE(keys_.RunMenuCommand(window_, "%FO", MenuEffect::kOpensDialog));
  EXPECT_FALSE(keys_.EnterFileName(window_, "/tmp/x.htm"));
  // The decoy is active but is no dialog of the editor's.
  EXPECT_FALSE(keys_.EnterFileName(decoy_window, "/tmp/x.htm"));
  editor_->Stop();
  EXPECT_FALSE(driver_.OpenDocument(window_, "/tmp/x.htm"));
  ASSERT_TRUE(windows_.Activate(decoy_window));
  events_.WaitUntil([] { return false; }, 300);
  EXPECT_EQ(ReadFile(typed), "");

  // The decoy does record what reaches it.
  ASSERT_TRUE(keys_.TypeText("ok"));
  events_.WaitUntil([&] { return ReadFile(typed) == "ok"; }, 3000);
  EXPECT_EQ(ReadFile(typed), "ok");
}

// The output of a shell command, white space at its end removed.
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
    out.pop_back();
  }
  return out;
}

TEST_P(X11EditorTest, TypingStopsWhenAnotherWindowTakesTheFocus) {
  if (!fakes::TestEditor::DecoyInstalled()) GTEST_SKIP() << "no xterm";
  if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
  const QString typed = folder_.path() + "/typed";
  std::unique_ptr<fakes::TestEditor> decoy;
  WindowId decoy_window = 0;
  StartDecoy(typed, decoy, decoy_window);
  if (HasFatalFailure()) return;

  // Another program takes the focus while the path is being typed into the
  // editor's Open dialog: once the dialog is active and the typing under
  // way, the decoy is activated from outside this process.
  std::string path = folder_.path().toStdString();
  for (int i = 0; i < 120; ++i) path += "/folder" + std::to_string(i);
  path += "/page.htm";
  std::atomic<bool> stolen = false;
  std::atomic<bool> stop = false;
  const std::string editor_id = std::to_string(window_);
  const std::string decoy_id = std::to_string(decoy_window);
  std::thread thief([&] {
    while (!stop) {
      const std::string active = CommandOutput("xdotool getactivewindow");
      if (!active.empty() && active != editor_id && active != decoy_id) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (stop) return;
    // The dialog settles, its location field opens, the first characters
    // go in; then the focus moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(
        X11KeySender::kDialogSettleMs + X11KeySender::kLocationSettleMs + 100));
    CommandOutput("xdotool windowactivate " + decoy_id);
    stolen = true;
  });
  ASSERT_TRUE(windows_.Activate(window_));
  const bool opened = driver_.OpenDocument(window_, path);
  stop = true;
  thief.join();
  ASSERT_TRUE(stolen) << "the editor's dialog never became active";
  EXPECT_FALSE(opened);
  events_.WaitUntil([] { return false; }, 500);
  EXPECT_EQ(ReadFile(typed), "") << "bytes reached the decoy";
}

INSTANTIATE_TEST_SUITE_P(Editors, X11EditorTest,
                         ::testing::ValuesIn(fakes::TestEditorKinds()),
                         [](const auto& info) { return info.param.program; });

}  // namespace
}  // namespace skeinly::platform
