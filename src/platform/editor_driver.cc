/*
 * Operates an editor's window from outside by activating it and sending it menu commands, pasted
 * text and file names. The window id that the search returns is what the other operations take.
 * Each of them activates the window first and stops at the first step that fails, so no keys
 * follow a failed activation.
 */
#include "platform/editor_driver.h"

#include "platform/key_notation.h"

namespace skeinly::platform {

EditorDriver::EditorDriver(WindowActivator& windows, KeySender& keys,
                           const EditorWaits& waits)
    : windows_(windows), keys_(keys), waits_(waits) {}

std::optional<WindowId> EditorDriver::FindEditor(std::string_view title,
                                                 std::int64_t pid,
                                                 bool just_started) {
  if (!just_started) return windows_.ActivateByTitle(title, pid);
  // A newly started editor may not have its window yet, so this waits up to the start limit; an id
  // is returned here only once activation succeeded.
  std::optional<WindowId> window = windows_.WaitForWindow(
      title, pid, static_cast<int>(waits_.start.count()));
  if (!window || !windows_.Activate(*window)) return std::nullopt;
  return window;
}

bool EditorDriver::OpenDocument(WindowId window, std::string_view path) {
  // A path that cannot be typed is refused before any dialog opens.
  if (!IsTypableFileName(path)) return false;
  return windows_.Activate(window) &&
         keys_.RunMenuCommand(window, "%FO", MenuEffect::kOpensDialog) &&
         EnterFileName(window, path);
}

bool EditorDriver::PasteAndSaveAs(WindowId window, std::string_view path) {
  if (!IsTypableFileName(path)) return false;
  // The paste comes before the dialog opens, and a later failure does not undo it.
  return windows_.Activate(window) && keys_.Paste(window) &&
         keys_.RunMenuCommand(window, "%FS", MenuEffect::kOpensDialog) &&
         EnterFileName(window, path);
}

bool EditorDriver::EnterFileName(WindowId window, std::string_view path) {
  if (keys_.EnterFileName(window, path)) return true;
  // The dialog (or a message it raised) must not stay open over the
  // editor's document.
  keys_.CloseDialog(window);
  // Closing the dialog is only cleanup: the operation still counts as failed.
  return false;
}

bool EditorDriver::RunCommand(WindowId window, std::string_view notation) {
  return windows_.Activate(window) &&
         keys_.RunMenuCommand(window, notation, MenuEffect::kNone);
}

}  // namespace skeinly::platform
