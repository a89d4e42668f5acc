/*
 * Recognises the keys that ask for a context menu and runs a menu modally, preselecting an entry
 * for keyboard users.
 */
#include "ui/keyboard_menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace skeinly::ui {

bool AsksForMenu(const QKeyEvent& key) {
  // Shift must be the only modifier; Ctrl+Shift+F10 does not match.
  if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier) {
    return true;
  }
  return key.key() == Qt::Key_Menu &&
         QGuiApplication::platformName() != QLatin1String("xcb");
}

void RunMenu(QMenu& menu, const QPoint& where, bool from_keyboard) {
  if (from_keyboard) {
    // Once the menu is shown: a hidden menu forgets its active item.
    QTimer::singleShot(0, &menu, [&menu] {
      for (QAction* action : menu.actions()) {
        if (action->isEnabled() && !action->isSeparator() &&
            action->isVisible()) {
          menu.setActiveAction(action);
          return;
        }
      }
    });
  }
  menu.exec(where);
}

}  // namespace skeinly::ui
