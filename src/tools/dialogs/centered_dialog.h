#ifndef SKEINLY_TOOLS_DIALOGS_CENTERED_DIALOG_H_
#define SKEINLY_TOOLS_DIALOGS_CENTERED_DIALOG_H_

#include <QDialog>

namespace skeinly::tools {

// A fixed dialog that places itself in the middle of the screen each time it
// is shown: once when it appears and once more when it first becomes active
// (by then the window manager has added the frame, so the outer size is
// known). Later activations, such as switching to another program and back,
// leave it where the user moved it.
class CenteredDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CenteredDialog(QWidget* parent = nullptr);

 protected:
  // Sizes the window before it is centred; the default does nothing.
  virtual void FitWindow() {}

  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Place();

  bool placed_on_activation_ = false;
};

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DIALOGS_CENTERED_DIALOG_H_
