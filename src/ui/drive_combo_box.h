#ifndef SKEINLY_UI_DRIVE_COMBO_BOX_H_
#define SKEINLY_UI_DRIVE_COMBO_BOX_H_

#include <QComboBox>

namespace skeinly::ui {

// The drive list: says when its list is about to open, so the drives can be
// read again first (a medium mounted meanwhile then shows up).
class DriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

  void showPopup() override;

 signals:
  void AboutToShowPopup();
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_DRIVE_COMBO_BOX_H_
