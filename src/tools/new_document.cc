#include "tools/new_document.h"

#include <cstdint>

#include "platform/clipboard.h"
#include "platform/editor_driver.h"
#include "platform/file_system.h"
#include "platform/key_sender.h"
#include "platform/pointer.h"
#include "platform/process_launcher.h"
#include "platform/window_activator.h"
#include "scan/ascii.h"
#include "scan/path_rules.h"
#include "tools/document_encoding.h"

namespace skeinly::tools {

namespace {

// True when the folder of `path` holds an entry named like its last
// component, ASCII letter case ignored.
bool PresentOnDisk(std::string_view path, platform::FileSystem& fs) {
  std::string full(path);
  if (fs.FileLength(full)) return true;
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return false;
  std::string_view name = path.substr(slash + 1);
  if (name.empty()) return false;
  std::string parent(path.substr(0, slash == 0 ? 1 : slash));
  auto names = fs.ListFolder(parent);
  if (!names) return false;
  for (const std::string& entry : *names) {
    if (scan::EqualsIgnoringCase(entry, name)) return true;
  }
  return false;
}

// Returns the pointer to its default shape however the creation ends.
class DefaultPointerOnExit {
 public:
  explicit DefaultPointerOnExit(platform::Pointer& pointer)
      : pointer_(pointer) {}
  ~DefaultPointerOnExit() { pointer_.SetDefault(); }
  DefaultPointerOnExit(const DefaultPointerOnExit&) = delete;
  DefaultPointerOnExit& operator=(const DefaultPointerOnExit&) = delete;

 private:
  platform::Pointer& pointer_;
};

}  // namespace

QString TodaysDateText(const QDate& date, const QLocale& locale) {
  return locale.toString(date, QStringLiteral("MMMM dd, yyyy"));
}

std::optional<std::string> AlreadyExistsMessage(
    std::string_view drag_target_path, std::string_view folder,
    const std::vector<std::string>& file1_names, platform::FileSystem& fs) {
  bool exists = PresentOnDisk(drag_target_path, fs);
  for (std::size_t i = 0; !exists && i < file1_names.size(); ++i) {
    exists = scan::EqualsIgnoringCase(
        scan::DocumentPath(folder, file1_names[i]), drag_target_path);
  }
  if (!exists) return std::nullopt;
  return std::string(drag_target_path) +
         " already exists.\nSelect another URL.";
}

NewDocumentResult CreateNewDocument(std::string_view path,
                                    std::string_view template_text,
                                    const TemplateValues& values,
                                    std::string_view text_editor,
                                    std::string_view text_editor_name,
                                    const NewDocumentServices& services) {
  services.pointer->SetBusy();
  DefaultPointerOnExit restore(*services.pointer);

  // The clipboard carries UTF-8; a template from an older site written in
  // windows-1252 is read as such, so its accented letters arrive as written
  // instead of as replacement marks.
  const std::string filled = FillTemplate(
      DecodeDocumentText(template_text, DetectEncoding(template_text))
          .toStdString(),
      values);
  std::optional<std::int64_t> pid = services.launcher->Start(text_editor, {});
  services.clipboard->SetText(filled);

  // Only a window that answers to the configured title gets keys: with none,
  // the keys would land in whatever window happens to be active.
  if (text_editor_name.empty()) return NewDocumentResult::kNoEditorWindow;
  platform::EditorDriver editor(*services.windows, *services.keys);
  std::optional<platform::WindowId> window =
      pid ? editor.FindEditor(text_editor_name, *pid, true)
          : editor.FindEditor(text_editor_name, platform::kAnyProcess, false);
  if (!window) return NewDocumentResult::kNoEditorWindow;
  bool typed = false;
  if (!filled.empty()) {
    typed = editor.PasteAndSaveAs(*window, path);
  } else {
    // Nothing to paste, so no paste could show; the empty page is saved all
    // the same.
    typed = services.windows->Activate(*window) &&
            services.keys->RunMenuCommand(*window, "%FS",
                                          platform::MenuEffect::kOpensDialog) &&
            services.keys->EnterFileName(*window, path);
  }
  return typed ? NewDocumentResult::kSaveTyped : NewDocumentResult::kStopped;
}

}  // namespace skeinly::tools
