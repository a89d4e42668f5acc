/*
 * Builds a font from an ordered list of families, of which Qt takes the first it finds.
 */
#include "platform/qt/qt_fonts.h"

#include <QStringList>

namespace skeinly::platform {

QFont LayoutFont(FontFace face, double points, bool bold) {
  QFont font;
  if (face == FontFace::kArial) {
    font.setFamilies({QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
  } else {
    font.setFamilies({QStringLiteral("Liberation Serif"),
                      QStringLiteral("Times New Roman"),
                      QStringLiteral("serif")});
    // The hint guides Qt's substitution when no listed family is installed.
    font.setStyleHint(QFont::Serif);
  }
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace skeinly::platform
