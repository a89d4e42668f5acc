/*
 * Turns a reference's bytes into a title, trimming once they are decoded, and typed text into
 * UTF-8 bytes.
 */
#include "ui/text_from_bytes.h"

#include <QDir>

#include "scan/path_rules.h"

namespace skeinly::ui {

QString ReferenceTitle(const std::string& reference) {
  return QDir::toNativeSeparators(
      TextFromBytes(scan::BackslashesToSlashes(reference)).trimmed());
}

std::string BytesFromText(const QString& text) { return text.toStdString(); }

}  // namespace skeinly::ui
