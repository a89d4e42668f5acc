#ifndef SKEINLY_UI_DRIVE_COMBO_BOX_H_
#define SKEINLY_UI_DRIVE_COMBO_BOX_H_

#include "ui/role_named_combo_box.h"

namespace skeinly::ui {

// The drive list: says when its list is about to open, so the drives can be
// read again first (a medium mounted meanwhile then shows up).
class DriveComboBox : public RoleNamedComboBox {
  Q_OBJECT

 public:
  using RoleNamedComboBox::RoleNamedComboBox;

  void showPopup() override;

 signals:
  void AboutToShowPopup();
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_DRIVE_COMBO_BOX_H_
