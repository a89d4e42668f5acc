/*
 * Carries text between the program's UTF-8 strings and the desktop clipboard, which Qt serves as
 * UTF-16.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace skeinly::platform {

void QtClipboard::SetText(std::string_view text) {
  // The size is passed along because a string_view need not end in a null.
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
      QClipboard::Clipboard);
}

std::string QtClipboard::Text() {
  return QGuiApplication::clipboard()
      ->text(QClipboard::Clipboard)
      .toStdString();
}

Clipboard& RealClipboard() {
  static QtClipboard clipboard;
  return clipboard;
}

}  // namespace skeinly::platform
