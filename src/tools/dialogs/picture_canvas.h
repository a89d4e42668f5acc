#ifndef SKEINLY_TOOLS_DIALOGS_PICTURE_CANVAS_H_
#define SKEINLY_TOOLS_DIALOGS_PICTURE_CANVAS_H_

#include <memory>

#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/file_system.h"

class QFile;
class QMovie;

namespace skeinly::tools {

// The picture of one image file, drawn from its top-left corner; the control
// sizes itself to the picture. An animated picture plays. A file that cannot
// be shown (missing, unreadable, no picture, or one that would take more than
// kMaxDecodedBytes decoded) gives one short line of text naming the file and
// the reason instead, and a picture size of 0 x 0. Whether the path names a
// file at all is asked of `fs` before anything opens it, so a folder or a
// named pipe is never read. Its objectName is ImageView.
class PictureCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PictureCanvas(platform::FileSystem& fs, QWidget* parent = nullptr);
  ~PictureCanvas() override;

  // Loads the picture of the file at `path` (a full path); the empty path
  // clears the control.
  void SetPictureFile(const QString& path);

  // Shows `line` in place of a picture.
  void ShowMessage(const QString& line);
  // The line shown in place of a picture; empty while a picture shows.
  const QString& Message() const { return message_; }

  // Repaints at once.
  void Refresh();

  // The picture's size in pixels; 0 when there is none.
  int PictureWidth() const { return picture_size_.width(); }
  int PictureHeight() const { return picture_size_.height(); }
  bool IsAnimated() const { return movie_ != nullptr; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Clear();
  // Loads the picture; returns the reason when it cannot be shown.
  QString Load(const QString& path);

  platform::FileSystem& fs_;
  QString message_;
  QImage image_;
  // The file an animation plays from; it outlives the movie reading it.
  std::unique_ptr<QFile> movie_file_;
  std::unique_ptr<QMovie> movie_;
  QSize picture_size_{0, 0};
};

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DIALOGS_PICTURE_CANVAS_H_
