#include "ui/status_pictures.h"

#include <QColor>
#include <QPainter>
#include <QRadialGradient>
#include <array>

namespace skeinly::ui {
namespace {

struct BallColours {
  QColor body;
  QColor rim;
  QColor box;  // transparent for none
};

BallColours ColoursFor(scan::LinkStatus status) {
  switch (status) {
    case scan::LinkStatus::Found:
      return {QColor(128, 255, 128), QColor(0, 128, 0), Qt::transparent};
    case scan::LinkStatus::NotFound:
      return {QColor(255, 0, 0), QColor(128, 0, 0), Qt::transparent};
    case scan::LinkStatus::NoURL:
      break;
  }
  return {QColor(192, 192, 192), QColor(128, 0, 0), QColor(128, 128, 128)};
}

}  // namespace

QPixmap StatusPixmap(scan::LinkStatus status, qreal device_pixel_ratio) {
  const int side = qRound(16 * device_pixel_ratio);
  QPixmap pixmap(side, side);
  pixmap.setDevicePixelRatio(device_pixel_ratio);
  const BallColours colours = ColoursFor(status);
  pixmap.fill(colours.box);

  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Logical coordinates: a 16 x 16 box with the ball inset by one pixel.
  const QRectF ball(1.5, 1.5, 13.0, 13.0);
  QRadialGradient shade(QPointF(6.0, 6.0), 9.0);
  shade.setColorAt(0.0, colours.body.lighter(125));
  shade.setColorAt(1.0, colours.body);
  painter.setBrush(shade);
  painter.setPen(QPen(colours.rim, 1.2));
  painter.drawEllipse(ball);
  // The glint, up and to the left, where light falls on the ball.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 0));
  painter.drawEllipse(QRectF(4.0, 4.0, 3.5, 3.0));
  return pixmap;
}

const QIcon& StatusIcon(scan::LinkStatus status) {
  // Built on first use (a QGuiApplication exists then) and kept to the end:
  // never destroyed, so no pixmap outlives the application object.
  static const auto* icons = [] {
    auto* built = new std::array<QIcon, 3>;
    for (scan::LinkStatus s :
         {scan::LinkStatus::Found, scan::LinkStatus::NotFound,
          scan::LinkStatus::NoURL}) {
      QIcon& icon = (*built)[static_cast<int>(s)];
      icon.addPixmap(StatusPixmap(s, 1.0));
      icon.addPixmap(StatusPixmap(s, 2.0));
    }
    return built;
  }();
  return (*icons)[static_cast<int>(status)];
}

}  // namespace skeinly::ui
