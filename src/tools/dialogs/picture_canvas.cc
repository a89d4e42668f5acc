#include "tools/dialogs/picture_canvas.h"

#include <algorithm>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>

#include "tools/document_encoding.h"
#include "tools/picture_size.h"

namespace skeinly::tools {

namespace {

constexpr int kMessageMargin = 8;

// Why a path cannot be opened as a picture, judged before reading it: only
// a regular file is opened (opening a named pipe would wait for a writer).
QString FileProblem(const QString& path, platform::FileSystem& fs) {
  // PathBytes restores the exact bytes of the name, so a path that is not valid UTF-8 can still be
  // looked up.
  const std::string local = PathBytes(path);
  if (fs.FileLength(local)) return QString();
  if (fs.ListFolder(local)) return QStringLiteral("it is a folder");
  // Splits the path to look for the name in its folder: "/a/b.gif" gives "/a" and "b.gif",
  // "/b.gif" gives "/", and a bare "b.gif" gives ".". A name that is listed there is something
  // other than a file or folder; a folder that cannot be listed counts as a missing file.
  const std::size_t slash = local.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                          : local.substr(0, slash);
  const std::string name =
      slash == std::string::npos ? local : local.substr(slash + 1);
  const auto names = fs.ListFolder(folder);
  if (names && std::find(names->begin(), names->end(), name) != names->end()) {
    return QStringLiteral("it is not a regular file");
  }
  return QStringLiteral("the file is missing");
}

}  // namespace

PictureCanvas::PictureCanvas(platform::FileSystem& fs, QWidget* parent)
    : QWidget(parent), fs_(fs) {
  setObjectName(QStringLiteral("ImageView"));
  setAccessibleName(QStringLiteral("Picture"));
  resize(0, 0);
}

// Defined here because the header only forward-declares QFile and QMovie, and unique_ptr needs the
// full types to delete them.
PictureCanvas::~PictureCanvas() = default;

void PictureCanvas::Clear() {
  // The movie goes before the file it reads from. path_ is not touched, so PictureFile still names
  // the path after a failed load.
  movie_.reset();
  movie_file_.reset();
  image_ = QImage();
  message_.clear();
  picture_size_ = QSize(0, 0);
}

void PictureCanvas::SetPictureFile(const QString& path) {
  Clear();
  if (!path.isEmpty()) {
    const QString problem = Load(path);
    if (!problem.isEmpty()) {
      ShowMessage(QStringLiteral("Cannot show %1: %2.").arg(path, problem));
      return;
    }
  }
  // A screen reader names the picture as the eye sees it: its file and size.
  setAccessibleName(path.isEmpty() ? QStringLiteral("Picture")
                                   : QStringLiteral("%1, %2 x %3 pixels")
                                         .arg(QFileInfo(path).fileName())
                                         .arg(picture_size_.width())
                                         .arg(picture_size_.height()));
  setAccessibleDescription(QStringLiteral("Picture"));
  resize(picture_size_);
  update();
}

void PictureCanvas::ShowMessage(const QString& line) {
  Clear();
  message_ = line;
  // The line is what the window shows: it is the name a screen reader reads.
  setAccessibleName(line);
  setAccessibleDescription(QStringLiteral("Picture"));
  // sizeHint measures message_, so the line must be stored before this call.
  resize(sizeHint());
  update();
}

QString PictureCanvas::Load(const QString& path) {
  if (const QString problem = FileProblem(path, fs_); !problem.isEmpty()) {
    return problem;
  }
  // The limit is process-wide; it keeps every reader, QMovie's included,
  // from allocating more than one refused picture would take.
  QImageReader::setAllocationLimit(static_cast<int>(kMaxDecodedBytes >> 20));
  // Each reader opens the file anew and refuses what is no longer a regular
  // file: a named pipe put in the picture's place must not hang the window.
  const std::unique_ptr<QFile> probe_file = OpenRegularFile(path);
  if (probe_file == nullptr) return QStringLiteral("the file cannot be read");
  QImageReader probe(probe_file.get());
  // The content decides the format, so a picture with the wrong file extension still opens.
  probe.setDecideFormatFromContent(true);
  if (!probe.canRead()) {
    const QImageReader::ImageReaderError error = probe.error();
    return error == QImageReader::FileNotFoundError ||
                   error == QImageReader::DeviceError
               ? QStringLiteral("the file cannot be read")
               : QStringLiteral(
                     "it is not a picture in a format this program reads");
  }
  // The size comes from the reader before any full decode, so an oversized picture is refused
  // without allocating its pixels.
  const QSize header_size = probe.size();
  if (!FitsDecodeLimit(header_size)) {
    return QStringLiteral("the picture is too large (%1 x %2 pixels)")
        .arg(header_size.width())
        .arg(header_size.height());
  }
  // A count of 0 means the format cannot tell how many frames it has, so that case is tried as a
  // movie too; exactly 1 is handled as a still picture.
  if (probe.supportsAnimation() && probe.imageCount() != 1) {
    auto file = OpenRegularFile(path);
    auto movie = file ? std::make_unique<QMovie>(file.get()) : nullptr;
    // Decoding frame 0 now gives the size before playback starts. If any step here fails, control
    // falls through to the still reader below; the local movie is then destroyed before its file,
    // being declared after it.
    if (movie && movie->isValid() && movie->jumpToFrame(0)) {
      const QImage first = movie->currentImage();
      if (!first.isNull()) {
        picture_size_ = first.size();
        connect(movie.get(), &QMovie::frameChanged, this, [this] { update(); });
        // Moving the pointer leaves the QFile object where it is, so the movie's device stays
        // valid.
        movie_file_ = std::move(file);
        movie_ = std::move(movie);
        movie_->start();
        return QString();
      }
    }
  }
  const std::unique_ptr<QFile> file = OpenRegularFile(path);
  if (file == nullptr) return QStringLiteral("the file cannot be read");
  QImageReader reader(file.get());
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  image_ = reader.read();
  if (image_.isNull()) {
    return reader.error() == QImageReader::InvalidDataError
               ? QStringLiteral("the picture data is damaged")
               : QStringLiteral("the picture cannot be decoded");
  }
  // Taken from the decoded image and not from the header, because the automatic transform can swap
  // the sides: 400 x 300 turned by 90 degrees becomes 300 x 400.
  picture_size_ = image_.size();
  return QString();
}

void PictureCanvas::Refresh() { repaint(); }

QSize PictureCanvas::sizeHint() const {
  if (!message_.isEmpty()) {
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(message_) + 2 * kMessageMargin,
                 metrics.height() + 2 * kMessageMargin);
  }
  return picture_size_;
}

void PictureCanvas::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!message_.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(kMessageMargin, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, message_);
  } else if (movie_) {
    painter.drawImage(QPoint(0, 0), movie_->currentImage());
  } else if (!image_.isNull()) {
    painter.drawImage(QPoint(0, 0), image_);
  }
}

}  // namespace skeinly::tools
