/*
 * Hands files to external programs, in two ways. The editor buttons share OpenInEditor, which
 * finds or starts the editor and then opens each document through its window. The browser and
 * image buttons start their program with one path as its argument. Bad rows and failed steps end a
 * method quietly, with nothing reported to the caller.
 */
#include "ui/launcher.h"

#include <cstdint>
#include <optional>

#include "app/app_settings.h"
#include "platform/editor_driver.h"
#include "platform/event_pump.h"
#include "platform/process_launcher.h"
#include "platform/window_activator.h"
#include "scan/path_rules.h"
#include "scan/picture_list.h"

namespace skeinly::ui {

void Launcher::DoEditButton(const app::AppSettings& settings,
                            std::string_view folder,
                            const std::vector<std::string>& selected_names) {
  OpenInEditor(settings.Editor, settings.EditorName, folder, selected_names,
               false);
}

void Launcher::DoEdit2Button(const app::AppSettings& settings,
                             std::string_view folder,
                             const std::vector<std::string>& selected_names) {
  OpenInEditor(settings.TextEditor, settings.TextEditorName, folder,
               selected_names, true);
}

// Looks for a running editor by title first and starts `command` only when there is none. From
// then on both cases use the same window, and the names are opened in list order.
void Launcher::OpenInEditor(const std::string& command,
                            const std::string& title, std::string_view folder,
                            const std::vector<std::string>& names, bool tile) {
  platform::EditorDriver editor(*services_.windows, *services_.keys);
  std::optional<platform::WindowId> window =
      editor.FindEditor(title, platform::kAnyProcess, false);
  services_.events->YieldOnce();
  if (!window) {
    // Started without arguments: the documents are opened through the window below, as for an
    // editor that was already running.
    std::optional<std::int64_t> pid = services_.launcher->Start(command, {});
    services_.events->YieldOnce();
    // An editor we could not start, or one without a title to find it by,
    // gets no keys: they would go to whichever window is active.
    if (!pid || title.empty()) return;
    // This search is tied to the process just started, where the first one took a window of any
    // process.
    window = editor.FindEditor(title, *pid, true);
    if (!window) return;
  }
  for (const std::string& name : names) {
    // The first document that fails to open ends the loop, so the names after it are not tried.
    if (!editor.OpenDocument(*window, scan::DocumentPath(folder, name))) return;
    if (tile) {
      // Tiling is cosmetic, and when the menu does not open its letter is
      // not sent; the next document activates the window again anyway.
      (void)editor.RunCommand(*window, "%WT");
    }
  }
}

void Launcher::DoBrowseButton(const app::AppSettings& settings,
                              std::string_view folder,
                              const std::vector<std::string>& file_names,
                              int index) {
  // With three names, rows 0 to 2 pass. The test for a negative row comes first because the cast
  // would turn -1 into a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= file_names.size()) return;
  (void)services_.launcher->Start(
      settings.Browser, {scan::DocumentPath(folder, file_names[index])});
}

void Launcher::DoEditImage(const app::AppSettings& settings,
                           std::string_view folder,
                           const scan::PictureList& images, int selected) {
  const int i = selected;
  // The range test must come before Status and List, which are asked about this row.
  if (i < 0 || i >= images.ListCount()) return;
  if (images.Status(i) != scan::LinkStatus::Found) return;
  // The status only says what the last check found, so the reference is resolved against the disk
  // again to get the path to pass on.
  std::optional<std::string> path =
      scan::ResolveReference(folder, images.List(i), *services_.fs);
  if (!path) return;
  (void)services_.launcher->Start(settings.GraphicsEditor, {*path});
}

}  // namespace skeinly::ui
