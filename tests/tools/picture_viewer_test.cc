#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/qt/qt_owned_dialog.h"
#include "support/fake_file_system.h"
#include "support/temp_folder.h"
#include "tools/dialogs/picture_canvas.h"
#include "tools/dialogs/picture_viewer_dialog.h"
#include "tools/document_encoding.h"
#include "tools/picture_size.h"

namespace skeinly::tools {
namespace {

const QString kImages = QStringLiteral(SKEINLY_TEST_DATA "/tools/site/images/");
// A PNG whose header claims 30000 x 20000 pixels (2.4 GB decoded), with
// almost no pixel data behind it.
const QString kHuge = QStringLiteral(SKEINLY_TEST_DATA "/tools/huge.png");

// Runs `read`; should it still wait after a few seconds, the other end of
// `pipe` is opened so that it returns. True when that was needed: `read`
// blocked on the pipe.
bool BlocksOnPipe(const QString& pipe, const std::function<void()>& read) {
  std::atomic<bool> done = false;
  bool rescued = false;
  std::thread watchdog([&] {
    for (int i = 0; i < 50 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done) return;
    rescued = true;
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  });
  read();
  done = true;
  watchdog.join();
  return rescued;
}

class PictureViewerTest : public ::testing::Test {
 protected:
  QString Picture(const char* name, int width, int height) {
    const QString path = FilePath(name);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QString Folder() const { return PathString(folder_.path()); }
  QString FilePath(const char* name) const {
    return PathString(folder_.Path(name));
  }
  // Removes the names that are not UTF-8 too, which QTemporaryDir leaves.
  skeinly::testing::TempFolder folder_{"picture_viewer_test"};
};

TEST_F(PictureViewerTest, PictureSizesFromTheHeader) {
  EXPECT_EQ(ReadPictureSize(kImages + "logo.gif"), (PictureSize{40, 120}));
  EXPECT_EQ(ReadPictureSize(Picture("p.png", 150, 75)), (PictureSize{75, 150}));
  EXPECT_EQ(ReadPictureSize(kHuge), (PictureSize{20000, 30000}));
  EXPECT_EQ(ReadPictureSize(FilePath("none.png")), std::nullopt);
  EXPECT_EQ(ReadPictureSize(QString()), std::nullopt);

  // A photo stored 150 x 75 with the mark to show it turned a quarter.
  const QString sideways =
      QStringLiteral(SKEINLY_TEST_DATA "/tools/sideways.jpg");
  EXPECT_EQ(ReadPictureSize(sideways), (PictureSize{150, 75}));
  PictureCanvas view(platform::RealFileSystem());
  view.SetPictureFile(sideways);
  EXPECT_EQ(view.size(), QSize(75, 150));
  EXPECT_EQ(
      ReadPictureSize(QStringLiteral(SKEINLY_TEST_DATA "/tools/site/page.htm")),
      std::nullopt);
}

// A picture named in windows-1252 ("été.png"), as older sites hold them, is
// measured and shown.
TEST_F(PictureViewerTest, APictureWhoseNameIsNotUtf8IsShown) {
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  const std::string bytes = folder_.Path("\xE9t\xE9.png");
  std::ofstream(bytes, std::ios::binary) << png.toStdString();

  const QString path = PathString(bytes);
  EXPECT_EQ(ReadPictureSize(path), (PictureSize{20, 30}));
  PictureCanvas view(platform::RealFileSystem());
  view.SetPictureFile(path);
  EXPECT_EQ(view.Message(), QString());
  EXPECT_EQ(view.size(), QSize(30, 20));
}

TEST_F(PictureViewerTest, APictureReplacedByANamedPipeIsNeverWaitedFor) {
  const QString pipe = FilePath("pipe.gif");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_FALSE(BlocksOnPipe(
      pipe, [&] { EXPECT_EQ(ReadPictureSize(pipe), std::nullopt); }));
  // The scan saw a picture there; the pipe took its place since.
  fakes::FakeFileSystem scanned;
  scanned.AddFile(QFile::encodeName(pipe).toStdString(), "GIF89a");
  PictureCanvas view(scanned);
  EXPECT_FALSE(BlocksOnPipe(pipe, [&] { view.SetPictureFile(pipe); }));
  EXPECT_EQ(view.Message(),
            "Cannot show " + pipe + ": the file cannot be read.");
}

TEST_F(PictureViewerTest, ShowsPicturesAndSaysWhyNot) {
  PictureCanvas view(platform::RealFileSystem());
  view.SetPictureFile(Picture("p.png", 150, 75));
  EXPECT_EQ(view.PictureWidth(), 150);
  EXPECT_EQ(view.PictureHeight(), 75);
  EXPECT_EQ(view.size(), QSize(150, 75));
  EXPECT_TRUE(view.Message().isEmpty());

  view.SetPictureFile(kImages + "anim.gif");
  EXPECT_TRUE(view.IsAnimated());
  EXPECT_EQ(view.size(), QSize(16, 8));

  const QString missing = FilePath("missing.gif");
  // A named pipe is never opened: reading it would wait for a writer.
  const QString pipe = FilePath("pipe.gif");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString not_picture =
      QStringLiteral(SKEINLY_TEST_DATA "/tools/site/page.htm");
  const struct {
    QString path;
    QString message;
  } failures[] = {
      {missing, "Cannot show " + missing + ": the file is missing."},
      {Folder(), "Cannot show " + Folder() + ": it is a folder."},
      {pipe, "Cannot show " + pipe + ": it is not a regular file."},
      {not_picture,
       "Cannot show " + not_picture +
           ": it is not a picture in a format this program reads."},
      {kHuge, "Cannot show " + kHuge +
                  ": the picture is too large (30000 x 20000 pixels)."},
  };
  for (const auto& failure : failures) {
    view.SetPictureFile(failure.path);
    EXPECT_EQ(view.Message().toStdString(), failure.message.toStdString());
    EXPECT_EQ(view.PictureWidth(), 0);
    EXPECT_EQ(view.PictureHeight(), 0);
    EXPECT_FALSE(view.IsAnimated());
    EXPECT_FALSE(view.Message().contains('\n'));
    // The line shown is the name a screen reader reads.
    EXPECT_EQ(view.accessibleName(), failure.message);
  }
  // A picture shown is named by its file and size, width first.
  view.SetPictureFile(kImages + "logo.gif");
  EXPECT_EQ(view.accessibleName(), QStringLiteral("logo.gif, 120 x 40 pixels"));
  EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Picture"));
}

TEST_F(PictureViewerTest, ViewerClientAreaHoldsThePictureCentred) {
  PictureViewerDialog viewer(platform::RealFileSystem());
  viewer.Open(QStringLiteral("images/p.png"), Picture("p.png", 150, 75));
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("images/p.png"));
  EXPECT_EQ(viewer.size(),
            QSize(std::max(150, platform::TitleRoom(viewer)), 75));
  const QRect screen = viewer.screen()->geometry();
  EXPECT_NEAR(viewer.frameGeometry().center().x(), screen.center().x(), 1);
  EXPECT_NEAR(viewer.frameGeometry().center().y(), screen.center().y(), 1);

  // Moved aside, it stays there when the user comes back to it from another
  // window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  viewer.move(5, 7);
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  viewer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  EXPECT_EQ(viewer.pos(), QPoint(5, 7));
}

// A small picture gets a window wide enough for the window manager to show
// its whole name as the title, the picture in the middle.
TEST_F(PictureViewerTest, SmallPictureWindowHoldsItsTitle) {
  PictureViewerDialog viewer(platform::RealFileSystem());
  const QString title = QStringLiteral("images/buttons/arrow-left-small.png");
  viewer.Open(title, Picture("arrow.png", 16, 16));
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  EXPECT_GT(platform::TitleRoom(viewer), 16);
  EXPECT_EQ(viewer.width(), platform::TitleRoom(viewer));
  EXPECT_EQ(viewer.height(), 16);
  const QRect canvas(viewer.View().mapTo(&viewer, QPoint(0, 0)),
                     viewer.View().size());
  EXPECT_NEAR(canvas.center().x(), viewer.rect().center().x(), 1);
}

TEST_F(PictureViewerTest, PictureLargerThanTheScreenScrolls) {
  PictureViewerDialog viewer(platform::RealFileSystem());
  const QSize room = viewer.screen()->availableGeometry().size();
  viewer.Open(QStringLiteral("big.png"),
              Picture("big.png", room.width() + 300, room.height() + 200));
  viewer.show();
  EXPECT_LE(viewer.width(), room.width());
  EXPECT_LE(viewer.height(), room.height());
  EXPECT_EQ(viewer.View().PictureWidth(), room.width() + 300);
}

}  // namespace
}  // namespace skeinly::tools
