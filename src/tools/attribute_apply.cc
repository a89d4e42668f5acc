#include "tools/attribute_apply.h"

#include <utility>

#include "tools/image_attributes.h"

namespace skeinly::tools {

namespace {

// The line break `text` writes (its first one; "\n" when it has none).
QString LineBreakOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') {
    return QStringLiteral("\n");
  }
  return at + 1 < text.size() && text[at + 1] == '\n' ? QStringLiteral("\r\n")
                                                      : QStringLiteral("\r");
}

// `text` with every line break written as `line_break`. A text box hands
// every break over as "\n": a tag of a document written with "\r\n" must
// keep the document's own breaks.
QString WithLineBreaks(QString text, const QString& line_break) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (line_break != QStringLiteral("\n")) {
    text.replace(QLatin1Char('\n'), line_break);
  }
  return text;
}

}  // namespace

ApplyResult ApplyAttributesToFile(scan::TextBuffer& document,
                                  const std::string& path,
                                  std::string_view reference,
                                  const QString& attribute_text,
                                  platform::FileSystem& fs) {
  ApplyResult result;
  scan::TextBuffer current(fs);
  if (path.empty() || !current.LoadFile(path)) return result;
  const std::string_view text = current.WholeText();
  result.encoding = DetectEncoding(text);
  const auto edit = RewriteImageTag(
      text, reference,
      EncodeDocumentText(WithLineBreaks(attribute_text, LineBreakOf(text)),
                         result.encoding));
  if (!edit) {
    result.status = ApplyStatus::kTagMissing;
  } else if (text.substr(edit->start, edit->end - edit->start) == edit->text) {
    result.status = ApplyStatus::kUnchanged;
  } else {
    current.SetSelectionStart(edit->start);
    current.SetSelectionEnd(edit->end);
    current.SetSelectedText(edit->text);
    result.status = current.SaveFile(path) ? ApplyStatus::kWritten
                                           : ApplyStatus::kWriteFailed;
  }
  document = std::move(current);
  return result;
}

}  // namespace skeinly::tools
