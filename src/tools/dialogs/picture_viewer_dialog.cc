#include "tools/dialogs/picture_viewer_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "platform/qt/qt_owned_dialog.h"
#include "tools/dialogs/picture_canvas.h"

namespace skeinly::tools {

PictureViewerDialog::PictureViewerDialog(platform::FileSystem& fs,
                                         QWidget* parent)
    : CenteredDialog(parent) {
  setObjectName(QStringLiteral("ViewImage"));
  setModal(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  // A window made wider than a small picture, for its title, keeps the
  // picture in its middle.
  scroll_->setAlignment(Qt::AlignCenter);
  layout->addWidget(scroll_);
  view_ = new PictureCanvas(fs);
  scroll_->setWidget(view_);
}

void PictureViewerDialog::Open(const QString& title,
                               const std::optional<QString>& path) {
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

void PictureViewerDialog::FitWindow() {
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
  // Wide enough for the window manager to show the whole title (the
  // picture's name), within the screen.
  client.setWidth(std::max(client.width(), platform::TitleRoom(*this)));
  if (const QScreen* where = screen()) {
    client = client.boundedTo(where->availableGeometry().size());
  }
  setFixedSize(client.expandedTo(QSize(1, 1)));
}

}  // namespace skeinly::tools
