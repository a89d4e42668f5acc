#ifndef SKEINLY_UI_ROLE_NAMED_COMBO_BOX_H_
#define SKEINLY_UI_ROLE_NAMED_COMBO_BOX_H_

#include <QComboBox>

namespace skeinly::ui {

// A combo box that screen readers name by its accessible name, the role it
// plays ("Drives"), where Qt's own interface on Linux names a combo box by
// its current text. The current text stays readable: the entry shown is the
// selected one of its list, and an editable box's text field holds it.
class RoleNamedComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit RoleNamedComboBox(QWidget* parent = nullptr);
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_ROLE_NAMED_COMBO_BOX_H_
