#ifndef SKEINLY_UI_MOVE_PREVIEW_DIALOG_H_
#define SKEINLY_UI_MOVE_PREVIEW_DIALOG_H_

#include <QDialog>

#include "fix/move_plan.h"

class QListWidget;

namespace skeinly::ui {

// The preview of a move: what moves where, every file and line that changes
// as a unified diff (a list with a row per line, each told to a screen
// reader by its file and line), and the references left as they are, each
// with why. Okay agrees to the move, Cancel or Escape writes nothing.
class MovePreviewDialog : public QDialog {
 public:
  MovePreviewDialog(const fix::MovePlan& plan, QWidget* parent);

  QListWidget* Changes() const { return changes_; }

 private:
  QListWidget* changes_ = nullptr;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MOVE_PREVIEW_DIALOG_H_
