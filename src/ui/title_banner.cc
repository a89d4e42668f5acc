/*
 * Paints the banner afresh on each paint event, layer over layer: grey ground, colour band, rings,
 * then the two texts. Apart from the ground, everything is placed in design units and stretched by
 * the painter's scale.
 */
#include "ui/title_banner.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace skeinly::ui {

TitleBanner::TitleBanner(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background first, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TitleBanner::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Filled before the scale is set, because rect() is in widget pixels.
  painter.fillRect(rect(), QColor(192, 192, 192));
  painter.scale(width() / double(kDesignWidth),
                height() / double(kDesignHeight));

  // A navy band fading to the grey of the panel, with the name on it and a
  // chain of three linked rings (the links the tool follows) at its start.
  QLinearGradient band(0, 0, kDesignWidth, 0);
  band.setColorAt(0.0, QColor(0, 0, 128));
  band.setColorAt(0.75, QColor(64, 96, 176));
  band.setColorAt(1.0, QColor(192, 192, 192));
  painter.fillRect(QRectF(0, 2, kDesignWidth, kDesignHeight - 4), band);

  painter.setPen(QPen(QColor(255, 255, 0), 2.2));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    // Rings 15 wide start at 8, 19 and 30, so neighbours overlap by 4 and the last ends at 45,
    // short of the text at 52.
    painter.drawEllipse(QRectF(8 + i * 11, 9, 15, 13));
  }

  QFont title(QStringLiteral("Sans Serif"));
  title.setStyleHint(QFont::SansSerif);
  title.setBold(true);
  title.setPixelSize(19);
  painter.setFont(title);
  painter.setPen(QColor(0, 0, 64));
  const QRectF text_box(52, 0, 360, kDesignHeight);
  // The dark copy, one unit right and down, goes first so the white text lies over its shadow.
  painter.drawText(text_box.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Vantrel Skeinly"));
  painter.setPen(Qt::white);
  painter.drawText(text_box, Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Vantrel Skeinly"));

  QFont motto = title;
  motto.setBold(false);
  motto.setItalic(true);
  motto.setPixelSize(12);
  painter.setFont(motto);
  painter.setPen(QColor(0, 0, 64));
  painter.drawText(
      QRectF(240, 0, kDesignWidth - 248, kDesignHeight),
      Qt::AlignVCenter | Qt::AlignRight,
      QStringLiteral("every link and image of your pages, checked"));
}

}  // namespace skeinly::ui
