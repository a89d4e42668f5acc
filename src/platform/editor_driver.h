#ifndef SKEINLY_PLATFORM_EDITOR_DRIVER_H_
#define SKEINLY_PLATFORM_EDITOR_DRIVER_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key_sender.h"
#include "platform/window_activator.h"

namespace skeinly::platform {

// How long the driver waits for an editor. The defaults are what the
// program uses; a test that expects no window passes shorter ones.
struct EditorWaits {
  // How long a just-started editor may take to show its window.
  std::chrono::milliseconds start{10'000};
};

// Drives an editor's own menus by keystrokes: File > Open with a path, and
// paste + File > Save As with a path. Each routine first re-activates the
// editor's window and stops at the first step that fails, so nothing is
// typed into a window that is not the editor's. The keys assume an editor
// that pastes on Ctrl+V and has Open and Save under Alt+F, O and S.
class EditorDriver {
 public:
  EditorDriver(WindowActivator& windows, KeySender& keys,
               const EditorWaits& waits = {});

  // The editor's window, activated: the running one answering to `title`,
  // or, when `just_started`, the first to appear within the start wait
  // (preferring `pid`'s windows). nullopt when none became active.
  [[nodiscard]] std::optional<WindowId> FindEditor(std::string_view title,
                                                   std::int64_t pid,
                                                   bool just_started);

  // Activates `window`, then "%FO", the path typed literally, "~". A path
  // that IsTypableFileName() refuses is refused before anything is sent; a
  // step failing once the dialog is open leaves it closed (CloseDialog).
  [[nodiscard]] bool OpenDocument(WindowId window, std::string_view path);

  // Activates `window`, then "^V" (the clipboard's text must be set before),
  // "%FS", the path typed literally, "~"; refused and closed as for
  // OpenDocument.
  [[nodiscard]] bool PasteAndSaveAs(WindowId window, std::string_view path);

  // Activates `window` and runs a menu command that opens no dialog, such
  // as "%WT".
  [[nodiscard]] bool RunCommand(WindowId window, std::string_view notation);

 private:
  bool EnterFileName(WindowId window, std::string_view path);

  WindowActivator& windows_;
  KeySender& keys_;
  EditorWaits waits_;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_EDITOR_DRIVER_H_
