/*
 * Signals first, so directly connected slots can refill the list before it opens.
 */
#include "ui/drive_combo_box.h"

namespace skeinly::ui {

void DriveComboBox::showPopup() {
  emit AboutToShowPopup();
  RoleNamedComboBox::showPopup();
}

}  // namespace skeinly::ui
