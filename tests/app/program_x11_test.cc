// The real program on a private X server with a window manager: what a user
// sees from start to end.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/shell.h"

// After gtest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

using skeinly::fakes::Shell;

template <typename Predicate>
bool Eventually(Predicate done, int timeout_ms = 10000) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    const char* home = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(home, nullptr);
    settings_path_ = std::string(home) + "/Vantrel.INI";
    std::remove(settings_path_.c_str());
  }
  void TearDown() override {
    if (pid_ > 0 && !Exited()) kill(pid_, SIGKILL);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    XCloseDisplay(display_);
  }

  void StartProgram() {
    const char* binary = std::getenv("SKEINLY_BINARY");
    ASSERT_NE(binary, nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      execl(binary, binary, static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid_, 0);
  }

  bool Exited() {
    if (exited_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      exit_status_ = status;
    }
    return exited_;
  }

  // The visible top-level window of ours whose title is `title`, or starts
  // with it when `title` ends in "...".
  std::optional<Window> FindWindow(std::string title) {
    const bool prefix = title.size() > 3 && title.ends_with("...");
    if (prefix) title.resize(title.size() - 3);
    std::istringstream ids(Shell("xdotool search --onlyvisible --pid " +
                                 std::to_string(pid_) + " 2>/dev/null"));
    for (unsigned long id; ids >> id;) {
      std::string name =
          Shell("xdotool getwindowname " + std::to_string(id) + " 2>/dev/null");
      if (!name.empty() && name.back() == '\n') name.pop_back();
      if (prefix ? name.starts_with(title) : name == title) {
        return static_cast<Window>(id);
      }
    }
    return std::nullopt;
  }

  struct Box {
    int x, y, width, height;
    double CentreX() const { return x + width / 2.0; }
    double CentreY() const { return y + height / 2.0; }
  };

  // The window's place on the screen, with the frame the window manager
  // put around it.
  Box FrameOf(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0;
    int y = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0,
                          &x, &y, &child);
    Box box{x, y, attributes.width, attributes.height};
    Atom type;
    int format;
    unsigned long count = 0;
    unsigned long left_over;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window,
                           XInternAtom(display_, "_NET_FRAME_EXTENTS", False),
                           0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &left_over, &data) == Success &&
        count == 4) {
      const long* extents = reinterpret_cast<long*>(data);  // l, r, t, b
      box = {box.x - static_cast<int>(extents[0]),
             box.y - static_cast<int>(extents[2]),
             box.width + static_cast<int>(extents[0] + extents[1]),
             box.height + static_cast<int>(extents[2] + extents[3])};
    }
    if (data) XFree(data);
    return box;
  }

  bool Framed(Window window) {
    Atom type = 0;
    int format;
    unsigned long count = 0;
    unsigned long left_over;
    unsigned char* data = nullptr;
    XGetWindowProperty(
        display_, window, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0,
        4, False, XA_CARDINAL, &type, &format, &count, &left_over, &data);
    if (data) XFree(data);
    return count == 4;
  }

  // The names of the atoms in the window's `property` (a list of atoms).
  std::vector<std::string> AtomNames(Window window, const char* property) {
    std::vector<std::string> names;
    Atom type = 0;
    int format;
    unsigned long count = 0;
    unsigned long left_over;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window,
                           XInternAtom(display_, property, False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &left_over,
                           &data) == Success &&
        data != nullptr) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i) {
        if (char* name = XGetAtomName(display_, atoms[i])) {
          names.emplace_back(name);
          XFree(name);
        }
      }
    }
    if (data) XFree(data);
    return names;
  }

  void ExpectCentred(Window window) {
    const Box frame = FrameOf(window);
    const Screen* screen = DefaultScreenOfDisplay(display_);
    EXPECT_NEAR(frame.CentreX(), screen->width / 2.0, 1.0);
    EXPECT_NEAR(frame.CentreY(), screen->height / 2.0, 1.0);
  }

  // A close command from the window system (as the window manager sends
  // for its close button or Alt+F4).
  void SendClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  // The program ends by itself, normally, within a few seconds.
  void ExpectEndsAtOnce() {
    ASSERT_TRUE(Eventually([&] { return Exited(); }, 5000));
    EXPECT_TRUE(WIFEXITED(exit_status_));
    EXPECT_EQ(WEXITSTATUS(exit_status_), 0);
  }

  std::string SettingsFile() {
    std::ifstream in(settings_path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Display* display_ = nullptr;
  std::string settings_path_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_status_ = 0;
};

constexpr char kSplashTitle[] = "Vantrel Skeinly";
constexpr char kMainTitle[] = "Vantrel Skeinly - ...";

TEST_F(ProgramTest, SplashThenMainWindowThenEnd) {
  StartProgram();
  std::optional<Window> splash;
  ASSERT_TRUE(Eventually([&] {
    return Exited() || (splash = FindWindow(kSplashTitle)).has_value();
  }));
  ASSERT_FALSE(Exited()) << "status " << exit_status_;
  ExpectCentred(*splash);
  // The main window is loaded but not shown yet.
  EXPECT_FALSE(FindWindow(kMainTitle).has_value());
  // The save at start created every key.
  EXPECT_EQ(SettingsFile(),
            "[TagInfo]\nMail=\nName=\n[Applications]\nEditor=\nBrowser=\n"
            "EditorName=\nTextEditor=\nTextEditorName=\nGraphicsEditor=\n");

  // Continue spans the splash's bottom: 240, 2400 twips inside a 2-pixel
  // frame, 96 dpi on Xvfb.
  const Box box = FrameOf(*splash);
  Shell("xdotool mousemove " + std::to_string(box.x + 197) + " " +
        std::to_string(box.y + 175) + " click 1");
  std::optional<Window> main;
  ASSERT_TRUE(
      Eventually([&] { return (main = FindWindow(kMainTitle)).has_value(); }));
  EXPECT_TRUE(
      Eventually([&] { return !FindWindow(kSplashTitle).has_value(); }));
  // Its frame may come a moment after the window itself.
  Eventually([&] { return Framed(*main); }, 2000);
  ExpectCentred(*main);
  // A fixed frame: the window manager offers to minimize and close it, but
  // neither to maximize nor to resize it.
  std::vector<std::string> actions;
  EXPECT_TRUE(Eventually([&] {
    actions = AtomNames(*main, "_NET_WM_ALLOWED_ACTIONS");
    return std::ranges::count(actions, "_NET_WM_ACTION_MINIMIZE") == 1;
  }));
  for (const char* refused :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
        "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_EQ(std::ranges::count(actions, refused), 0) << refused;
  }
  EXPECT_EQ(std::ranges::count(actions, "_NET_WM_ACTION_CLOSE"), 1);
  EXPECT_FALSE(Exited());

  SendClose(*main);
  ExpectEndsAtOnce();
}

// The window the window manager says is active, 0 when none is.
Window ActiveWindow(Display* display) {
  Atom type = 0;
  int format;
  unsigned long count = 0;
  unsigned long left_over;
  unsigned char* data = nullptr;
  Window active = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0,
                         1, False, XA_WINDOW, &type, &format, &count,
                         &left_over, &data) == Success &&
      count == 1) {
    active = *reinterpret_cast<Window*>(data);
  }
  if (data) XFree(data);
  return active;
}

TEST_F(ProgramTest, SplashTakesTheFocusFromTheActiveProgram) {
  // Another program's window, active and taking keys, as an editor would be.
  const Window other = XCreateSimpleWindow(
      display_, DefaultRootWindow(display_), 0, 0, 300, 200, 0, 0, 0);
  XStoreName(display_, other, "Other program");
  XSelectInput(display_, other, KeyPressMask);
  XMapWindow(display_, other);
  XFlush(display_);
  ASSERT_TRUE(Eventually([&] { return ActiveWindow(display_) == other; }));

  StartProgram();
  std::optional<Window> splash;
  ASSERT_TRUE(Eventually([&] {
    return Exited() || (splash = FindWindow(kSplashTitle)).has_value();
  }));
  ASSERT_FALSE(Exited()) << "status " << exit_status_;
  EXPECT_TRUE(Eventually([&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == *splash;
  }));
  // A Return right away presses Continue; none reaches the other window.
  Shell("xdotool key Return");
  EXPECT_TRUE(
      Eventually([&] { return FindWindow(kMainTitle).has_value(); }, 5000));
  XEvent event;
  EXPECT_FALSE(XCheckWindowEvent(display_, other, KeyPressMask, &event));
  XDestroyWindow(display_, other);
}

TEST_F(ProgramTest, ClosingTheSplashEndsTheProgram) {
  StartProgram();
  std::optional<Window> splash;
  ASSERT_TRUE(Eventually([&] {
    return Exited() || (splash = FindWindow(kSplashTitle)).has_value();
  }));
  ASSERT_FALSE(Exited()) << "status " << exit_status_;
  // Nothing may keep running unseen behind a closed splash.
  SendClose(*splash);
  ExpectEndsAtOnce();
}

}  // namespace
