#include "ui/status_pictures.h"

#include <array>

#include <QColor>
#include <QPainter>
#include <QRadialGradient>

namespace skeinly::ui {
namespace {

// What is drawn over a remote verdict's ball, so the two remote balls are
// told apart from the local ones by shape as well as colour.
enum class Mark { kNone, kGlobe, kCross, kBang, kHash, kArrow };

struct BallColours {
  QColor body;
  QColor rim;
  QColor box;  // transparent for none
  Mark mark = Mark::kNone;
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

BallColours RemoteColoursFor(platform::RemoteVerdict verdict) {
  if (verdict == platform::RemoteVerdict::Broken) {
    return {QColor(255, 150, 20), QColor(110, 50, 0), Qt::transparent,
            Mark::kCross};
  }
  if (verdict == platform::RemoteVerdict::MovedPermanently) {
    return {QColor(150, 200, 255), QColor(0, 40, 140), Qt::transparent,
            Mark::kArrow};
  }
  return {QColor(90, 160, 255), QColor(0, 40, 140), Qt::transparent,
          Mark::kGlobe};
}

QPixmap BallPixmap(const BallColours& colours, qreal device_pixel_ratio) {
  const int side = qRound(16 * device_pixel_ratio);
  QPixmap pixmap(side, side);
  pixmap.setDevicePixelRatio(device_pixel_ratio);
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
  if (colours.mark == Mark::kGlobe) {
    // A meridian and the equator: the ball is a world, somewhere else.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.rim, 0.9));
    painter.drawEllipse(QRectF(5.5, 1.8, 5.0, 12.4));
    painter.drawLine(QPointF(1.8, 8.0), QPointF(14.2, 8.0));
  } else if (colours.mark == Mark::kCross) {
    painter.setPen(QPen(colours.rim, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    painter.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
  } else if (colours.mark == Mark::kBang) {
    // An exclamation mark: it works, but only here.
    painter.setPen(QPen(colours.rim, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8.0, 4.0), QPointF(8.0, 9.0));
    painter.drawPoint(QPointF(8.0, 12.0));
  } else if (colours.mark == Mark::kArrow) {
    // An arrow to the right: it answers, from another address.
    painter.setPen(
        QPen(colours.rim, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(3.8, 8.0), QPointF(12.0, 8.0));
    painter.drawLine(QPointF(9.0, 5.0), QPointF(12.0, 8.0));
    painter.drawLine(QPointF(9.0, 11.0), QPointF(12.0, 8.0));
  } else if (colours.mark == Mark::kHash) {
    // A number sign: the page is there, the place in it is not.
    painter.setPen(QPen(QColor(160, 0, 0), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6.5, 4.5), QPointF(5.5, 11.5));
    painter.drawLine(QPointF(10.5, 4.5), QPointF(9.5, 11.5));
    painter.drawLine(QPointF(4.0, 6.8), QPointF(12.0, 6.8));
    painter.drawLine(QPointF(3.8, 9.4), QPointF(11.8, 9.4));
  }
  return pixmap;
}

BallColours CaveatColoursFor(Caveat caveat) {
  if (caveat == Caveat::kMissingAnchor) {
    return {QColor(128, 255, 128), QColor(0, 128, 0), Qt::transparent,
            Mark::kHash};
  }
  return {QColor(255, 215, 0), QColor(130, 90, 0), Qt::transparent,
          Mark::kBang};
}

}  // namespace

QPixmap CaveatPixmap(Caveat caveat, qreal device_pixel_ratio) {
  return BallPixmap(CaveatColoursFor(caveat), device_pixel_ratio);
}

const QIcon& CaveatIcon(Caveat caveat) {
  // As StatusIcon: built on first use, never destroyed.
  static const auto* icons = [] {
    auto* built = new std::array<QIcon, 2>;
    const Caveat shown[] = {Caveat::kWorksOnlyHere, Caveat::kMissingAnchor};
    for (int i = 0; i < 2; ++i) {
      (*built)[i].addPixmap(CaveatPixmap(shown[i], 1.0));
      (*built)[i].addPixmap(CaveatPixmap(shown[i], 2.0));
    }
    return built;
  }();
  return (*icons)[caveat == Caveat::kMissingAnchor ? 1 : 0];
}

QPixmap StatusPixmap(scan::LinkStatus status, qreal device_pixel_ratio) {
  return BallPixmap(ColoursFor(status), device_pixel_ratio);
}

QPixmap RemotePixmap(platform::RemoteVerdict verdict,
                     qreal device_pixel_ratio) {
  return BallPixmap(RemoteColoursFor(verdict), device_pixel_ratio);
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

const QIcon& RemoteIcon(platform::RemoteVerdict verdict) {
  // As StatusIcon: built on first use, never destroyed.
  static const auto* icons = [] {
    auto* built = new std::array<QIcon, 3>;
    const platform::RemoteVerdict shown[] = {
        platform::RemoteVerdict::Reachable, platform::RemoteVerdict::Broken,
        platform::RemoteVerdict::MovedPermanently};
    for (int i = 0; i < 3; ++i) {
      (*built)[i].addPixmap(RemotePixmap(shown[i], 1.0));
      (*built)[i].addPixmap(RemotePixmap(shown[i], 2.0));
    }
    return built;
  }();
  switch (verdict) {
    case platform::RemoteVerdict::Broken:
      return (*icons)[1];
    case platform::RemoteVerdict::MovedPermanently:
      return (*icons)[2];
    default:
      return (*icons)[0];
  }
}

}  // namespace skeinly::ui
