/*
 * Answers questions about the windows on Qt's X display and asks for focus changes on it. Window
 * reads run under an ErrorTrap and go through the property and tree helpers at the top, so a
 * window that vanishes midway gives an empty or false result. HasWindowManager decides whether the
 * window manager's root properties or the raw window tree and input focus are consulted.
 * FocusChain feeds IsActiveAndFocused, which WhileFocused runs under a server grab just before
 * input is sent. Get has to succeed first, since it creates the one shared instance.
 */
#include "platform/x11/x11_desktop.h"

#include <algorithm>

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern "C" {
#include <xdo.h>
}

namespace skeinly::platform {
namespace {

// Windows come and go while we look at them; an X error about a window that
// has just gone must not end the program (Xlib's default handler exits).
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The error handler is global to the process, so traps must be destroyed in reverse order of
// creation, as scopes do. Nesting works: an inner trap, such as Title's inside TopLevelWindows,
// restores IgnoreError and leaves the outer trap in force.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display)
      : display_(display), previous_(XSetErrorHandler(&IgnoreError)) {}
  ~ErrorTrap() {
    // Requests without a reply report their errors late. The round trip brings those errors in
    // while IgnoreError is still installed; restored earlier, the previous handler would get them.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

Atom Intern(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

struct Property {
  Atom type = 0;
  int format = 0;
  std::vector<unsigned char> bytes;  // format 8
  std::vector<unsigned long> items;  // format 32, as Xlib hands them out
};

// Reads at most 65536 units of 32 bits (262144 bytes) from the start of the property. A property
// of format 16 yields a result with both vectors empty, so callers must check the format or for
// emptiness.
std::optional<Property> ReadProperty(Display* display, Window window,
                                     Atom name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 1 << 16, False,
                         AnyPropertyType, &type, &format, &count, &remaining,
                         &data) != Success) {
    return std::nullopt;
  }
  // The call also succeeds when the window lacks the property; type 0 is how that case shows.
  if (type == 0) {
    if (data) XFree(data);
    return std::nullopt;
  }
  Property property;
  property.type = type;
  property.format = format;
  if (format == 8) {
    property.bytes.assign(data, data + count);
  } else if (format == 32) {
    // Xlib returns format 32 data as an array of longs even where a long has 64 bits, so the items
    // must not be read as 32-bit integers.
    auto* longs = reinterpret_cast<unsigned long*>(data);
    property.items.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return property;
}

// Takes the first 32-bit item whatever the property's type, which is why it also serves for
// properties that hold a window id.
std::optional<unsigned long> ReadCardinal(Display* display, Window window,
                                          Atom name) {
  std::optional<Property> property = ReadProperty(display, window, name);
  if (!property || property->items.empty()) return std::nullopt;
  return property->items[0];
}

std::string TitleFromTextProperty(Display* display, Window window) {
  XTextProperty text{};
  if (!XGetWMName(display, window, &text) || !text.value) return {};
  std::string title;
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that could not be converted, and the list is still usable
  // then; only negative values are errors.
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success &&
      list) {
    if (count > 0 && list[0]) title = list[0];
    XFreeStringList(list);
  }
  XFree(text.value);
  return title;
}

// The parent of `window`, 0 when it has gone.
Window ParentOf(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
    return 0;
  }
  if (children) XFree(children);
  return parent;
}

}  // namespace

// Only success is remembered. A call made before the QGuiApplication exists returns nullptr, and a
// later one tries again.
X11Desktop* X11Desktop::Get() {
  static X11Desktop* desktop = nullptr;
  if (desktop) return desktop;
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display()) return nullptr;
  // The final 0 tells libxdo not to close the display when its handle is freed, because the
  // connection belongs to Qt.
  xdo_t* keyboard = xdo_new_with_opened_display(x11->display(), nullptr, 0);
  if (!keyboard) return nullptr;
  keyboard->quiet = 1;
  desktop = new X11Desktop(x11->display(), keyboard);
  return desktop;
}

X11Desktop::X11Desktop(_XDisplay* display, xdo* keyboard)
    : display_(display), xdo_(keyboard) {}

bool X11Desktop::HasWindowManager() {
  ErrorTrap trap(display_);
  Window root = DefaultRootWindow(display_);
  std::optional<unsigned long> check = ReadCardinal(
      display_, root, Intern(display_, "_NET_SUPPORTING_WM_CHECK"));
  // The property can outlast a window manager that died, so the window it names must still exist
  // as well.
  if (!check || *check == 0) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, *check, &attributes) != 0;
}

std::vector<WindowCandidate> X11Desktop::TopLevelWindows() {
  ErrorTrap trap(display_);
  Window root = DefaultRootWindow(display_);
  std::vector<Window> ids;
  std::optional<Property> clients =
      HasWindowManager()
          ? ReadProperty(display_, root, Intern(display_, "_NET_CLIENT_LIST"))
          : std::nullopt;
  // A window manager that publishes no client list also ends up in the tree walk below.
  if (clients) {
    ids.assign(clients->items.begin(), clients->items.end());
  } else {
    Window root_return = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &root_return, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Override-redirect windows are menus, tool tips and the like, which PopupWindows looks at
        // instead.
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            !attributes.override_redirect &&
            attributes.map_state == IsViewable) {
          ids.push_back(children[i]);
        }
      }
      if (children) XFree(children);
    }
  }
  std::vector<WindowCandidate> windows;
  Atom pid_atom = Intern(display_, "_NET_WM_PID");
  for (Window id : ids) {
    std::optional<std::string> title = Title(id);
    // Only a window that has gone is dropped here; one without a title has an empty string and
    // stays in the list.
    if (!title) continue;
    std::optional<unsigned long> pid = ReadCardinal(display_, id, pid_atom);
    windows.push_back(
        {id, *title, pid ? static_cast<std::int64_t>(*pid) : kAnyProcess});
  }
  return windows;
}

std::optional<std::string> X11Desktop::Title(WindowId window) {
  ErrorTrap trap(display_);
  if (!Exists(window)) return std::nullopt;
  std::optional<Property> name =
      ReadProperty(display_, window, Intern(display_, "_NET_WM_NAME"));
  // The UTF-8 name is preferred. Any other type or format falls back to the older WM_NAME
  // property, which needs converting.
  if (name && name->format == 8 &&
      name->type == Intern(display_, "UTF8_STRING")) {
    return std::string(name->bytes.begin(), name->bytes.end());
  }
  return TitleFromTextProperty(display_, window);
}

bool X11Desktop::Exists(WindowId window) {
  if (window == 0) return false;
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) != 0;
}

// Climbs from the focus window to the root. With focus on 30 inside 20 inside frame 10, the chain
// is {30, 20, 10}, so back() is the root's child.
std::vector<WindowId> X11Desktop::FocusChain() {
  ErrorTrap trap(display_);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  Window root = DefaultRootWindow(display_);
  std::vector<WindowId> chain;
  while (focus != None && focus != PointerRoot && focus != root) {
    chain.push_back(focus);
    focus = ParentOf(display_, focus);
  }
  // A chain that ended in a vanished window does not reach the root.
  if (focus != root) chain.clear();
  return chain;
}

WindowId X11Desktop::FocusTopLevel() {
  // The child of the root: the frame when a window manager reparents, else
  // the top-level itself.
  std::vector<WindowId> chain = FocusChain();
  return chain.empty() ? 0 : chain.back();
}

WindowId X11Desktop::ActiveWindow() {
  if (HasWindowManager()) {
    ErrorTrap trap(display_);
    std::optional<unsigned long> active =
        ReadCardinal(display_, DefaultRootWindow(display_),
                     Intern(display_, "_NET_ACTIVE_WINDOW"));
    // With a window manager running, a missing property means no active window; the focus is not
    // used as a substitute.
    return active ? *active : 0;
  }
  return FocusTopLevel();
}

// Both tests are needed, as the active window is what the window manager published while the focus
// is server state, and the two can differ for a moment. Searching the chain accepts focus on a
// child of the window.
bool X11Desktop::IsActiveAndFocused(WindowId window) {
  if (window == 0 || ActiveWindow() != window) return false;
  std::vector<WindowId> chain = FocusChain();
  return std::find(chain.begin(), chain.end(), window) != chain.end();
}

std::optional<bool> X11Desktop::WhileFocused(
    WindowId window, const std::function<bool()>& send) {
  // The grab does not hold up this connection, so the check's own round trips still work. They
  // read state kept in the server and need no answer from the window manager.
  XGrabServer(display_);
  std::optional<bool> sent;
  // When the check fails, sent stays empty, which callers can tell apart from a send that ran and
  // returned false.
  if (IsActiveAndFocused(window)) sent = send();
  // The server has handled the input before any other client may act.
  XSync(display_, False);
  XUngrabServer(display_);
  // A round trip after the release leaves this connection with nothing
  // queued, so the server serves the other clients before a next grab:
  // typing a long text key by key must not starve the program reading it.
  XSync(display_, False);
  return sent;
}

// Returns before the window is active, so a caller has to wait for IsActiveAndFocused.
void X11Desktop::RequestActivation(WindowId window) {
  ErrorTrap trap(display_);
  if (HasWindowManager()) {
    xdo_activate_window(xdo_, window);
  } else {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  }
  XFlush(display_);
}

// The process test also holds for a window compared with itself or with a sibling top-level, so
// callers must rule out dialog == owner first.
bool X11Desktop::BelongsTo(WindowId dialog, WindowId owner) {
  if (dialog == 0 || owner == 0) return false;
  ErrorTrap trap(display_);
  Window parent = 0;
  if (XGetTransientForHint(display_, dialog, &parent) && parent == owner) {
    return true;
  }
  Atom pid_atom = Intern(display_, "_NET_WM_PID");
  std::optional<unsigned long> dialog_pid =
      ReadCardinal(display_, dialog, pid_atom);
  std::optional<unsigned long> owner_pid =
      ReadCardinal(display_, owner, pid_atom);
  // A missing or zero process id matches nothing: 4242 and 4242 belong together, 0 and 0 do not.
  return dialog_pid && owner_pid && *dialog_pid != 0 &&
         *dialog_pid == *owner_pid;
}

// The caller compares the sets from before and after a key to spot a newly opened menu, so a
// window that states no type counts as a pop-up.
std::set<WindowId> X11Desktop::PopupWindows() {
  ErrorTrap trap(display_);
  std::set<WindowId> popups;
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent,
                  &children, &count)) {
    return popups;
  }
  Atom type_atom = Intern(display_, "_NET_WM_WINDOW_TYPE");
  const Atom not_menus[] = {
      Intern(display_, "_NET_WM_WINDOW_TYPE_TOOLTIP"),
      Intern(display_, "_NET_WM_WINDOW_TYPE_NOTIFICATION"),
      Intern(display_, "_NET_WM_WINDOW_TYPE_DND"),
  };
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, children[i], &attributes) ||
        !attributes.override_redirect || attributes.map_state != IsViewable) {
      continue;
    }
    std::optional<Property> type =
        ReadProperty(display_, children[i], type_atom);
    bool excluded = false;
    if (type) {
      // The type property is a list in order of preference; one excluded entry anywhere in it is
      // enough.
      for (unsigned long item : type->items) {
        for (Atom other : not_menus) excluded = excluded || item == other;
      }
    }
    if (!excluded) popups.insert(children[i]);
  }
  if (children) XFree(children);
  return popups;
}

void X11Desktop::Flush() { XFlush(display_); }

}  // namespace skeinly::platform
