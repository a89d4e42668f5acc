#ifndef SKEINLY_UI_KEYBOARD_MENU_H_
#define SKEINLY_UI_KEYBOARD_MENU_H_

#include <QPoint>

class QKeyEvent;
class QMenu;

namespace skeinly::ui {

// Runs `menu` at `where` (global). A menu opened from the keyboard (the Menu
// key, Shift+F10) opens with its first enabled item highlighted, so one
// Return runs it and a screen reader names it at once; a menu opened by the
// mouse highlights nothing, as the pointer decides.
// Shift+F10 asks for the context menu everywhere; the Menu key too, though
// on X11 Qt already turns it into a context menu event of its own.
bool AsksForMenu(const QKeyEvent& key);

void RunMenu(QMenu& menu, const QPoint& where, bool from_keyboard);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_KEYBOARD_MENU_H_
