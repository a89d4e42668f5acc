/*
 * Marks a window with a property, which an accessibility factory installed once per process looks
 * for to report the window role.
 */
#include "ui/frame_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace skeinly::ui {

namespace {

constexpr char kFrameProperty[] = "skeinlyFrame";

QAccessibleInterface* FrameFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->property(kFrameProperty).toBool()) {
    // Null passes the object on to Qt's other factories, so unmarked widgets keep their usual
    // interface.
    return nullptr;
  }
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void ShowAsFrame(QWidget& window) {
  static const bool installed = [] {
    QAccessible::installFactory(&FrameFactory);
    return true;
  }();
  (void)installed;
  window.setProperty(kFrameProperty, true);
}

}  // namespace skeinly::ui
