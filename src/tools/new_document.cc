#include "tools/new_document.h"

#include <algorithm>
#include <cstdint>

#include "platform/ascii.h"
#include "platform/clipboard.h"
#include "platform/editor_driver.h"
#include "platform/file_system.h"
#include "platform/key_sender.h"
#include "platform/pointer.h"
#include "platform/process_launcher.h"
#include "platform/window_activator.h"
#include "scan/char_refs.h"
#include "scan/html_tokenizer.h"
#include "scan/path_rules.h"
#include "scan/utf8.h"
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
    if (platform::EqualsIgnoringCase(entry, name)) return true;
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

// The names of `path` with "." dropped and ".." taking the name before it
// away (at the root it stays there), as a browser resolves a URL's path.
std::vector<std::string_view> NormalizedNames(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    const std::size_t slash = std::min(path.find('/', pos), path.size());
    const std::string_view name = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(name);
  }
  return names;
}

// Appends `name` as one name of a link's path, percent-encoded as
// PreviousPageLink says; `first` when nothing stands before it.
void AppendLinkName(std::string& out, std::string_view name, bool first) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) {
      if (const std::size_t length = scan::Utf8SequenceLength(name, i)) {
        out.append(name.substr(i, length));
        i += length;
        continue;
      }
    }
    const bool keep =
        c > 0x20 && c < 0x7F &&
        std::string_view("\"#%&'<>?\\").find(static_cast<char>(c)) ==
            std::string_view::npos &&
        !(first && c == ':');
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
    ++i;
  }
}

}  // namespace

std::string PreviousPageLink(std::string_view document_path,
                             std::string_view new_document_path) {
  const std::vector<std::string_view> page = NormalizedNames(document_path);
  std::vector<std::string_view> from = NormalizedNames(new_document_path);
  if (!from.empty()) from.pop_back();  // the new document's folder
  if (page.empty()) return std::string();
  std::size_t common = 0;
  while (common < from.size() && common + 1 < page.size() &&
         from[common] == page[common]) {
    ++common;
  }
  std::string link;
  for (std::size_t i = common; i < from.size(); ++i) link += "../";
  for (std::size_t i = common; i < page.size(); ++i) {
    AppendLinkName(link, page[i], link.empty());
    if (i + 1 < page.size()) link += '/';
  }
  return link;
}

QString TitleFromReference(std::string_view reference) {
  std::string path = scan::PresencePath(reference);
  while (!path.empty() && path.back() == '/') path.pop_back();
  std::string name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty() || name == "." || name == "..") {
    return TextFromBytes(reference);
  }
  return TextFromBytes(name);
}

namespace {

// `text` without its comments and tags, references decoded, white space
// collapsed to single blanks and cut at both ends.
std::string VisibleWords(std::string_view raw, DocumentEncoding encoding) {
  // Read as the page's letters first: a character reference decodes to
  // UTF-8, which must not be read as the page's encoding again.
  const std::string utf8 = scan::Utf8FromBytes(raw, encoding);
  const std::string_view text = utf8;
  std::string bare;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 4) == "<!--") {
      const std::size_t close = text.find("-->", i + 4);
      i = close == std::string_view::npos ? text.size() : close + 3;
    } else if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      i = close == std::string_view::npos ? text.size() : close + 1;
      bare += ' ';  // a tag may stand between two words
    } else {
      bare += text[i++];
    }
  }
  const std::string decoded = scan::DecodeAttributeValue(bare);
  std::string words;
  for (char c : decoded) {
    if (platform::IsAsciiSpace(c)) {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += c;
    }
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

}  // namespace

std::string LinkTextOf(std::string_view document, std::string_view reference) {
  const DocumentEncoding encoding = DetectEncoding(document);
  scan::HtmlTokenizer tokenizer(document);
  scan::HtmlToken token;
  std::size_t text_begin = std::string_view::npos;
  while (tokenizer.Next(token)) {
    const bool is_a = scan::NameIs(token.name, "a");
    if (text_begin != std::string_view::npos &&
        ((token.type == scan::HtmlToken::Type::kEndTag && is_a) ||
         (token.type == scan::HtmlToken::Type::kStartTag && is_a))) {
      return VisibleWords(document.substr(text_begin, token.begin - text_begin),
                          encoding);
    }
    if (token.type != scan::HtmlToken::Type::kStartTag || !is_a) continue;
    const scan::HtmlAttribute* href = token.Find("href");
    if (href == nullptr) continue;
    const std::string value = scan::DecodeAttributeValue(document.substr(
        href->value_begin, href->value_end - href->value_begin));
    if (platform::TrimAsciiSpace(value) == reference) text_begin = token.end;
  }
  return text_begin == std::string_view::npos
             ? std::string()
             : VisibleWords(document.substr(text_begin), encoding);
}

QString TitleFromLink(std::string_view document, std::string_view reference) {
  const std::string text = LinkTextOf(document, reference);
  return text.empty() ? TitleFromReference(reference)
                      : QString::fromUtf8(text.data(),
                                          static_cast<qsizetype>(text.size()));
}

QString TodaysDateText(const QDate& date, const QLocale& locale) {
  return locale.toString(date, QStringLiteral("MMMM dd, yyyy"));
}

std::optional<std::string> AlreadyExistsMessage(
    std::string_view drag_target_path, std::string_view folder,
    const std::vector<std::string>& file1_names, platform::FileSystem& fs) {
  bool exists = PresentOnDisk(drag_target_path, fs);
  for (std::size_t i = 0; !exists && i < file1_names.size(); ++i) {
    exists = platform::EqualsIgnoringCase(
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
  const std::string filled =
      FillTemplate(scan::Utf8FromBytes(template_text), values);
  std::optional<std::int64_t> pid = services.launcher->Start(text_editor, {});
  services.clipboard->SetText(filled);

  // Only a window that answers to the configured title gets keys: with none,
  // the keys would land in whatever window happens to be active.
  if (text_editor_name.empty()) return NewDocumentResult::kNoEditorWindow;
  platform::EditorDriver editor(*services.windows, *services.keys,
                                services.editor_waits);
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
