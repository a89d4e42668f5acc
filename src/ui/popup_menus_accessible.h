#ifndef SKEINLY_UI_POPUP_MENUS_ACCESSIBLE_H_
#define SKEINLY_UI_POPUP_MENUS_ACCESSIBLE_H_

namespace skeinly::ui {

// Puts every open pop-up menu (a context menu) among the application's
// windows in the accessibility tree, where a screen reader walking the tree
// finds it and its items; Qt's own tree leaves pop-up windows out. Takes
// effect only when called before anything asked for the application's
// accessible interface: call it right after the QApplication is made.
// Calling it again does nothing.
void ExposePopupMenus();

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_POPUP_MENUS_ACCESSIBLE_H_
