/*
 * Gives these combo boxes an accessibility interface that speaks the accessible name first. The
 * first box built installs a factory; when Qt needs an interface for an object, the factory
 * answers for this class and leaves other objects to Qt. The interface has no state of its own and
 * reads the box at each call, while the box keeps its list's selection in step with its current
 * entry.
 */
#include "ui/role_named_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace skeinly::ui {
namespace {

class RoleNamedAccessible : public QAccessibleWidget {
 public:
  explicit RoleNamedAccessible(QComboBox* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        if (!Combo()->accessibleName().isEmpty()) {
          return Combo()->accessibleName();
        }
        // A box without an accessible name is still named, by its current text.
        return Combo()->currentText();
      case QAccessible::Value:
        return Combo()->currentText();
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo()->view()->isVisible();
    state.editable = Combo()->isEditable();
    return state;
  }

  // The list of entries, then the text field of an editable box.
  int childCount() const override {
    return Combo()->lineEdit() != nullptr ? 2 : 1;
  }
  QAccessibleInterface* child(int index) const override {
    // The indices here, in childCount and in indexOfChild must agree: 0 is the list, 1 the text
    // field, which exists only while the box is editable.
    if (index == 0)
      return QAccessible::queryAccessibleInterface(Combo()->view());
    if (index == 1 && Combo()->lineEdit() != nullptr) {
      return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    }
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == Combo()->view()) return 0;
    if (Combo()->lineEdit() != nullptr &&
        child->object() == Combo()->lineEdit()) {
      return 1;
    }
    return -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction()) {
      Combo()->showPopup();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  // The cast holds because RoleNamedFactory builds this interface for a RoleNamedComboBox only.
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* RoleNamedFactory(const QString&, QObject* object) {
  auto* combo = qobject_cast<RoleNamedComboBox*>(object);
  // Null lets Qt go on to its other factories.
  return combo != nullptr ? new RoleNamedAccessible(combo) : nullptr;
}

// The entry shown is the selected one of the list, also while the list is
// closed, so a screen reader reads the box's value from it.
void SelectCurrent(QComboBox& combo) {
  QItemSelectionModel* selection = combo.view()->selectionModel();
  if (selection == nullptr) return;
  // With no current entry (index -1) the model index is invalid, and the selection is cleared so
  // that no old entry is read out.
  const QModelIndex current = combo.model()->index(
      combo.currentIndex(), combo.modelColumn(), combo.rootModelIndex());
  if (current.isValid()) {
    selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  } else {
    selection->clearSelection();
  }
}

}  // namespace

RoleNamedComboBox::RoleNamedComboBox(QWidget* parent) : QComboBox(parent) {
  // A static local is initialized once per process, so many boxes share one factory, and it is in
  // place before Qt can ask about the first of them.
  static const bool installed = [] {
    QAccessible::installFactory(&RoleNamedFactory);
    return true;
  }();
  (void)installed;
  connect(this, &QComboBox::currentIndexChanged, this,
          [this] { SelectCurrent(*this); });
}

}  // namespace skeinly::ui
