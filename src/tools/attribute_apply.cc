/*
 * Rewrites one image tag in a document file on disk and words the outcome for the user.
 * ApplyAttributesToFile loads the file afresh into its own buffer, brings the typed text to the
 * file's line breaks and encoding, asks RewriteImageTag for the range to replace, and saves only
 * when that range would change. The caller's buffer is replaced at the end, so it takes over the
 * text read here. ApplyMessage works from the status alone.
 */
#include "tools/attribute_apply.h"

#include <utility>

#include "tools/image_attributes.h"

namespace skeinly::tools {

namespace {

// The line break `text` writes (its first one; "\n" when it has none).
QString LineBreakOf(std::string_view text) {
  // The first break decides for the whole text, even where breaks are mixed. Past the next test
  // text[at] is "\r": "a\r\nb" gives "\r\n", while "a\rb" or a "\r" at the very end gives "\r".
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
  // "\r\n" goes before the lone "\r": the other way round "a\r\nb" would become "a\n\nb" and gain
  // a line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (line_break != QStringLiteral("\n")) {
    text.replace(QLatin1Char('\n'), line_break);
  }
  return text;
}

}  // namespace

QString ApplyMessage(ApplyStatus status, const QString& document) {
  switch (status) {
    case ApplyStatus::kWritten:
    case ApplyStatus::kUnchanged:
      return {};
    case ApplyStatus::kTagMissing:
      return QStringLiteral(
                 "No image tag of %1 names this picture any more; the "
                 "document was not changed.")
          .arg(document);
    case ApplyStatus::kUnreadable:
      return QStringLiteral("%1 cannot be read; nothing was written.")
          .arg(document);
    case ApplyStatus::kReadOnly:
      return QStringLiteral(
                 "%1 is read-only; nothing was written. Make it writable to "
                 "change its image tags.")
          .arg(document);
    case ApplyStatus::kWriteFailed:
      return QStringLiteral(
                 "%1 could not be saved; the file on disk is as it was.")
          .arg(document);
    case ApplyStatus::kBackground:
      return QStringLiteral(
          "This is the page's background picture. Its attributes belong to "
          "the tag that sets the background, which has no ALT, HEIGHT or "
          "WIDTH to edit; nothing was written.");
  }
  return {};
}

ApplyResult ApplyAttributesToFile(scan::TextBuffer& document,
                                  const std::string& path,
                                  std::string_view reference,
                                  const QString& attribute_text,
                                  platform::FileSystem& fs) {
  ApplyResult result;
  scan::TextBuffer current(fs);
  // This return leaves the status at its default, kUnreadable.
  if (path.empty() || !current.LoadFile(path)) return result;
  const std::string_view text = current.WholeText();
  result.encoding = DetectEncoding(text);
  const auto edit = RewriteImageTag(
      text, reference,
      EncodeDocumentText(WithLineBreaks(attribute_text, LineBreakOf(text)),
                         result.encoding));
  // The order of the tests matters: an unchanged tag in a read-only file is reported as
  // kUnchanged, since no write was needed.
  if (!edit) {
    result.status = ApplyStatus::kTagMissing;
  } else if (text.substr(edit->start, edit->end - edit->start) == edit->text) {
    result.status = ApplyStatus::kUnchanged;
  } else if (fs.IsWriteProtected(path)) {
    result.status = ApplyStatus::kReadOnly;
  } else {
    current.SetSelectionStart(edit->start);
    current.SetSelectionEnd(edit->end);
    current.SetSelectedText(edit->text);
    result.status = current.SaveFile(path) ? ApplyStatus::kWritten
                                           : ApplyStatus::kWriteFailed;
  }
  // Reached after a failed save too, so with kWriteFailed `document` holds the rewrite although
  // the file does not.
  document = std::move(current);
  return result;
}

}  // namespace skeinly::tools
