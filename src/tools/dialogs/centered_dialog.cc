/*
 * Centres a dialog when it is shown and once more at its first activation, with
 * placed_on_activation_ cleared by showEvent and set by changeEvent to hold off later moves.
 */
#include "tools/dialogs/centered_dialog.h"

#include <QEvent>
#include <QShowEvent>

#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_owned_dialog.h"

namespace skeinly::tools {

CenteredDialog::CenteredDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  platform::MakeOwnedDialog(*this);
}

void CenteredDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // shown again after being minimised
  placed_on_activation_ = false;
  Place();
}

void CenteredDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // ActivationChange also arrives when the window loses activation, hence the isActiveWindow test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
      !placed_on_activation_) {
    placed_on_activation_ = true;
    Place();
  }
}

void CenteredDialog::Place() {
  // Sized first, since the centred position depends on the size.
  FitWindow();
  platform::CenterOnScreen(*this);
}

}  // namespace skeinly::tools
