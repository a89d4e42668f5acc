/*
 * Starts the programs set in Config and, for the two editors, types document paths into their
 * windows. Both editor actions go through OpenDocuments, which finds or starts one window and then
 * takes the names one by one; the browser, manual and graphics actions check their input and make
 * a single Start call. Each action returns an empty string or a sentence for the user. A failure
 * ends the action but undoes nothing, so documents opened before it stay open.
 */
#include "ui/external_programs.h"

#include <cstdint>
#include <optional>

#include "platform/editor_driver.h"
#include "platform/event_pump.h"
#include "platform/key_notation.h"
#include "platform/process_launcher.h"
#include "platform/window_activator.h"
#include "scan/path_rules.h"
#include "scan/picture_list.h"
#include "scan/scan_report.h"
#include "settings/app_settings.h"

namespace skeinly::ui {
namespace {

// Why `command`, the setting for `what`, started nothing.
std::string NotStarted(const char* what, const std::string& command) {
  // The comparison below depends on StartProblem's exact wording: if that text changed there, an
  // unset program would be told as "did not start" instead of pointing to Config. An empty problem
  // means that no reason was found.
  const std::string problem = platform::StartProblem(command);
  if (problem == "no program is set") {
    return std::string("No ") + what + " is set: name it in Config.";
  }
  return std::string("The ") + what +
         " did not start: " + (problem.empty() ? "it ended at once" : problem) +
         ".";
}

}  // namespace

std::string ExternalPrograms::OpenInHtmlEditor(
    const skeinly::settings::AppSettings& settings, std::string_view folder,
    const std::vector<std::string>& selected_names) {
  return OpenDocuments(settings.Editor, settings.EditorName, folder,
                       selected_names, false);
}

std::string ExternalPrograms::OpenInTextEditor(
    const skeinly::settings::AppSettings& settings, std::string_view folder,
    const std::vector<std::string>& selected_names) {
  return OpenDocuments(settings.TextEditor, settings.TextEditorName, folder,
                       selected_names, true);
}

// `tile` also tells the two editors apart: it picks the name used when the start fails. With no
// names the editor is still found or started, and nothing is typed.
std::string ExternalPrograms::OpenDocuments(
    const std::string& command, const std::string& title,
    std::string_view folder, const std::vector<std::string>& names, bool tile) {
  platform::EditorDriver editor(*services_.windows, *services_.keys,
                                services_.editor_waits);
  // An editor that is already running is looked for first, in any process, so that its window is
  // used again instead of starting a second one.
  std::optional<platform::WindowId> window =
      editor.FindEditor(title, platform::kAnyProcess, false);
  services_.events->YieldOnce();
  if (!window) {
    // The documents are not passed as arguments here; their paths are typed once the window is
    // there, the same way as for an editor that was already open.
    std::optional<std::int64_t> pid = services_.processes->Start(command, {});
    services_.events->YieldOnce();
    // An editor we could not start, or one without a title to find it by,
    // gets no keys: they would go to whichever window is active.
    if (!pid) return NotStarted(tile ? "text editor" : "HTML editor", command);
    if (title.empty()) {
      return "The editor's window name is not set: name it in Config.";
    }
    window = editor.FindEditor(title, *pid, true);
    // The program did start, so a window that was not found is not reported; no document is
    // opened.
    if (!window) return {};
  }
  for (const std::string& name : names) {
    const std::string path = scan::DocumentPath(folder, name);
    // The whole path is tested, not just the name: a tab in the folder's name stops the action at
    // the first document, although the message names that document.
    if (!platform::IsTypableFileName(path)) {
      return "The path of " + scan::TerminalSafeText(name) +
             " cannot be typed into the editor's Open dialog (it holds a "
             "line break, a tab, a double quote, a direction mark or bytes "
             "that are not UTF-8); open it from the editor.";
    }
    if (!editor.OpenDocument(*window, path)) {
      return "Typing into the editor stopped at " +
             scan::TerminalSafeText(name) +
             ": its Open dialog did not come up or was no longer the active "
             "window, and nothing more was typed.";
    }
    if (tile) {
      // Tiling is cosmetic, and when the menu does not open its letter is
      // not sent; the next document activates the window again anyway.
      (void)editor.RunCommand(*window, "%WT");
    }
  }
  return {};
}

std::string ExternalPrograms::OpenInBrowser(
    const skeinly::settings::AppSettings& settings, std::string_view folder,
    const std::vector<std::string>& file_names, int index) {
  // This covers an empty list too: with no names, even index 0 is out of range. With three names,
  // 0 to 2 pass.
  if (index < 0 || static_cast<std::size_t>(index) >= file_names.size()) {
    return "No document is selected: click one in the file list.";
  }
  if (!services_.processes->Start(
          settings.Browser, {scan::DocumentPath(folder, file_names[index])})) {
    return NotStarted("browser", settings.Browser);
  }
  return {};
}

std::string ExternalPrograms::OpenManual(
    const skeinly::settings::AppSettings& settings,
    const std::string& manual_path) {
  if (manual_path.empty()) {
    return "The user's guide is not installed: it is the first part of "
           "README.md.";
  }
  if (!services_.processes->Start(settings.Browser, {manual_path})) {
    return NotStarted("browser", settings.Browser);
  }
  return {};
}

std::string ExternalPrograms::OpenInGraphicsEditor(
    const skeinly::settings::AppSettings& settings,
    const scan::PictureList& images, int selected) {
  const int i = selected;
  if (i < 0 || i >= images.ListCount()) {
    return "No image is selected: click one in the image list.";
  }
  const scan::PictureList::Entry& entry = images.EntryAt(i);
  if (entry.status != scan::LinkStatus::Found) {
    // The path tells two cases apart: a picture that is not Found but has a path should be on this
    // machine and is missing, while one without a path is not a local file.
    return entry.resolved_path.empty()
               ? "This picture is not a local file: edit it where it is kept."
               : "This picture's file is missing.";
  }
  // The file the scan found, not the reference joined again to the folder
  // shown now, where a same-named picture would be another picture.
  if (entry.resolved_path.empty()) return "This picture's file is missing.";
  if (!services_.processes->Start(settings.GraphicsEditor,
                                  {entry.resolved_path})) {
    return NotStarted("graphics editor", settings.GraphicsEditor);
  }
  return {};
}

}  // namespace skeinly::ui
