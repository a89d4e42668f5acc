#ifndef SKEINLY_TOOLS_DIALOGS_PICTURE_VIEWER_DIALOG_H_
#define SKEINLY_TOOLS_DIALOGS_PICTURE_VIEWER_DIALOG_H_

#include <optional>

#include <QString>

#include "platform/file_system.h"
#include "tools/dialogs/centered_dialog.h"

class QScrollArea;

namespace skeinly::tools {

class PictureCanvas;

// The image viewer: a modal window whose client area holds the picture
// exactly, centred on the screen when it opens. A picture larger than the
// screen gets a window that fits the screen and scrolls. Its objectName
// is ViewImage.
class PictureViewerDialog : public CenteredDialog {
  Q_OBJECT

 public:
  // `fs` tells which paths name a file that may be opened.
  explicit PictureViewerDialog(platform::FileSystem& fs,
                               QWidget* parent = nullptr);

  // Shows the picture of the file at `path` under the title `title`;
  // without a path (a reference that names no local file) the viewer says so.
  void Open(const QString& title, const std::optional<QString>& path);

  PictureCanvas& View() { return *view_; }

 protected:
  void FitWindow() override;

 private:
  QScrollArea* scroll_ = nullptr;
  PictureCanvas* view_ = nullptr;
};

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DIALOGS_PICTURE_VIEWER_DIALOG_H_
