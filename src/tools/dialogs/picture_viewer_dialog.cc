#include "tools/dialogs/view_image_dialog.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "tools/dialogs/image_view_widget.h"

namespace skeinly::tools {

ViewImage::ViewImage(platform::FileSystem& fs, QWidget* parent)
    : CenteredDialog(parent) {
  setObjectName(QStringLiteral("ViewImage"));
  setModal(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_);
  view_ = new ImageView(fs);
  scroll_->setWidget(view_);
}

void ViewImage::Open(const QString& title, const std::optional<QString>& path) {
  setWindowTitle(title);
  setAccessibleName(title);
  if (path) {
    view_->SetPictureFile(*path);
  } else {
    view_->ShowMessage(
        QStringLiteral("Cannot show %1: it is not a local file.").arg(title));
  }
  FitWindow();
}

void ViewImage::FitWindow() {
  view_->Refresh();
  const QSize content = view_->size();
  QSize client = content;
  if (const QScreen* where = screen()) {
    // The frame's share of the outer size, known once the window manager has
    // framed the window (zero before the first show).
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = where->availableGeometry().size() - frame;
    if (content.width() > room.width() || content.height() > room.height()) {
      const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      client =
          QSize(content.width() + bar, content.height() + bar).boundedTo(room);
    }
  }
  setFixedSize(client.expandedTo(QSize(1, 1)));
}

}  // namespace skeinly::tools
