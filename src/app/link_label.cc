#include "app/link_label.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace skeinly::app {

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
  setText(text);
  setFocusPolicy(Qt::TabFocus);
}

QSize LinkLabel::sizeHint() const {
  return fontMetrics().size(Qt::TextSingleLine, text());
}

void LinkLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = painter.boundingRect(rect(), Qt::AlignCenter, text())
                     .adjusted(-2, 0, 2, 0)
                     .intersected(rect());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      click();
      return;
    default:
      QAbstractButton::keyPressEvent(event);
  }
}

}  // namespace skeinly::app
