/*
 * Draws the program's logo and a link cursor with vector shapes at run time, so neither needs an
 * image file. Each picture is painted from back to front in fixed pixel coordinates, and later
 * shapes cover earlier ones. The logo hands its painter to a helper for the ball of yarn, which
 * scales with the radius it is given. Both need a running QGuiApplication, as pixmaps do.
 */
#include "app/artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace skeinly::app {
namespace {

constexpr int kLogoWidth = 80;
constexpr int kLogoHeight = 92;

// Leaves its own pen and brush set on the painter, so a caller that draws afterwards must set them
// again.
void PaintSkein(QPainter& p, QPointF centre, double radius) {
  const QColor yarn(178, 34, 52);
  p.setPen(Qt::NoPen);
  // The highlight sits up and left of the centre, which makes the flat circle look like a lit
  // ball.
  QRadialGradient shade(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
  shade.setColorAt(0, yarn.lighter(150));
  shade.setColorAt(1, yarn.darker(130));
  p.setBrush(shade);
  p.drawEllipse(centre, radius, radius);

  // Strands wound round the ball, then one loose end running off it.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(yarn.lighter(170), 1.6, Qt::SolidLine, Qt::RoundCap));
  for (int i = -2; i <= 2; ++i) {
    // With radius 17 the offsets run from -10.625 to 10.625 in steps of 5.3125, giving five evenly
    // spaced strands that sag in the middle.
    const double offset = i * radius / 3.2;
    QPainterPath strand;
    strand.moveTo(centre + QPointF(-radius * 0.92, offset - radius * 0.35));
    strand.quadTo(centre + QPointF(0, offset + radius * 0.45),
                  centre + QPointF(radius * 0.92, offset - radius * 0.35));
    p.drawPath(strand);
  }
  p.setPen(QPen(yarn, 2.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath loose;
  // 0.7 of the radius both ways is about 0.99 from the centre, so the loose end starts on the rim.
  loose.moveTo(centre + QPointF(radius * 0.7, radius * 0.7));
  loose.cubicTo(centre + QPointF(radius * 1.3, radius * 1.4),
                centre + QPointF(-radius * 0.2, radius * 1.7),
                centre + QPointF(-radius * 1.1, radius * 1.55));
  p.drawPath(loose);
}

}  // namespace

QPixmap LogoPicture() {
  QPixmap logo(kLogoWidth, kLogoHeight);
  logo.fill(Qt::white);
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);

  // A page with a folded corner: the documents of the site.
  QPainterPath page;
  page.moveTo(8, 4);
  page.lineTo(56, 4);
  page.lineTo(72, 20);
  page.lineTo(72, 88);
  page.lineTo(8, 88);
  page.closeSubpath();
  p.setPen(QPen(QColor(40, 60, 120), 2));
  p.setBrush(QColor(235, 242, 255));
  p.drawPath(page);
  p.setBrush(QColor(200, 214, 240));
  // The fold fills the inner side of the cut from (56, 4) to (72, 20) and keeps the page's outline
  // pen.
  p.drawPolygon(QPolygonF({QPointF(56, 4), QPointF(56, 20), QPointF(72, 20)}));
  p.setPen(QPen(QColor(150, 170, 210), 2, Qt::SolidLine, Qt::RoundCap));
  // Four lines, at 16, 22, 28 and 34, stay above the ball, whose top is at 56 - 17 = 39.
  for (int y = 16; y <= 34; y += 6) p.drawLine(QPointF(16, y), QPointF(48, y));

  PaintSkein(p, QPointF(40, 56), 17);
  return logo;
}

QCursor LinkPointer() {
  QPixmap picture(32, 32);
  // A new pixmap holds undefined pixels, so it is cleared before the shapes go on.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  QPainterPath arrow;
  arrow.moveTo(1, 1);
  arrow.lineTo(1, 18);
  arrow.lineTo(5.5, 14);
  arrow.lineTo(9, 21);
  arrow.lineTo(12, 19.5);
  arrow.lineTo(8.5, 12.5);
  arrow.lineTo(14, 12.5);
  arrow.closeSubpath();
  // The white outline keeps the black arrow visible on dark backgrounds.
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::black);
  p.drawPath(arrow);

  // The globe: the address leads onto the web.
  const QRectF globe(15, 15, 15, 15);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(QColor(0, 90, 200));
  p.drawEllipse(globe);
  p.setPen(QPen(QColor(200, 230, 255), 1));
  p.setBrush(Qt::NoBrush);
  // Narrowed to 6 of 15 units, the ellipse reads as a meridian; the line below it is the equator.
  p.drawEllipse(globe.adjusted(4.5, 0.5, -4.5, -0.5));
  p.drawLine(QPointF(globe.left() + 1, globe.center().y()),
             QPointF(globe.right() - 1, globe.center().y()));
  // Painting must finish before the cursor takes the picture.
  p.end();
  // The hot spot (1, 1) is the arrow's tip; move both together.
  return QCursor(picture, 1, 1);
}

}  // namespace skeinly::app
