#ifndef SKEINLY_UI_MOVE_PREVIEW_DIALOG_H_
#define SKEINLY_UI_MOVE_PREVIEW_DIALOG_H_

#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "fix/move_plan.h"

class QListWidget;

namespace skeinly::ui {

// The preview of a change to the site: what it does in words, every file
// and line that changes as a unified diff (a list with a row per line, each
// told to a screen reader by its file and line), and what is left as it is,
// each with why. Okay agrees to the change, Cancel or Escape writes nothing.
class MovePreviewDialog : public QDialog {
 public:
  // A move: what moves where, and the references it leaves as they are.
  MovePreviewDialog(const fix::MovePlan& plan, QWidget* parent);
  // Any change: `summary`, `diff` (as fix::ChangesDiff writes it) and
  // `left_alone`, one line each.
  MovePreviewDialog(const QString& title, const QString& summary,
                    const std::string& diff,
                    const std::vector<std::string>& left_alone,
                    QWidget* parent);

  QListWidget* Changes() const { return changes_; }

 private:
  QListWidget* changes_ = nullptr;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MOVE_PREVIEW_DIALOG_H_
