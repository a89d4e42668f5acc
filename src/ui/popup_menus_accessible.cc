/*
 * Replaces Qt's accessible object for the application with one that appends the visible menus to
 * Qt's own children. The count, child and index methods share one numbering, Qt's children first
 * and then the menus, and must change together. The list of menus is gathered anew at each use, so
 * an index holds only until a menu opens or closes.
 */
#include "ui/popup_menus_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QList>
#include <QMenu>

namespace skeinly::ui {
namespace {

// The application's windows as Qt lists them, then the open menus.
class ApplicationWithMenus : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() +
           static_cast<int>(OpenMenus().size());
  }

  QAccessibleInterface* child(int index) const override {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    const QList<QMenu*> menus = OpenMenus();
    // With 2 windows, index 3 gives 1, the second open menu.
    const qsizetype at = index - windows;
    return at < menus.size() ? QAccessible::queryAccessibleInterface(menus[at])
                             : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const int window = QAccessibleApplication::indexOfChild(child);
    if (window >= 0 || child == nullptr) return window;
    // An object that is no menu casts to null, which the list never holds, so the result is -1.
    const qsizetype at =
        OpenMenus().indexOf(qobject_cast<QMenu*>(child->object()));
    return at < 0 ? -1
                  : QAccessibleApplication::childCount() + static_cast<int>(at);
  }

 private:
  static QList<QMenu*> OpenMenus() {
    QList<QMenu*> menus;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* menu = qobject_cast<QMenu*>(window);
          menu != nullptr && menu->isVisible()) {
        menus.push_back(menu);
      }
    }
    return menus;
  }
};

// Answers for the application object alone; null lets Qt try its other factories.
QAccessibleInterface* ApplicationFactory(const QString&, QObject* object) {
  if (object == nullptr || object != QCoreApplication::instance()) {
    return nullptr;
  }
  return new ApplicationWithMenus;
}

}  // namespace

void ExposePopupMenus() {
  static const bool installed = [] {
    QAccessible::installFactory(&ApplicationFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace skeinly::ui
