// The main window's lists follow the disk.
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/mounts.h"
#include "support/window_services.h"
#include "ui/main_window.h"

namespace skeinly::ui {
namespace {

using scan::LinkStatus;

// Within a second, as a user would expect after saving in an editor.
constexpr int kFollowMs = 1000;

// True once `done` holds, waiting at most that second.
template <typename Predicate>
bool Soon(Predicate done) {
  return QTest::qWaitFor(done, kFollowMs);
}

class MainWindowWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site_.isValid()); }

  std::string Site() const { return site_.path().toStdString(); }

  void Write(const QString& name, const QByteArray& content) {
    QDir().mkpath(QFileInfo(site_.filePath(name)).path());
    QFile file(site_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  void Build(const std::string& start) {
    fakes_.mounts = mounts_;
    window_ = std::make_unique<VovAdiz>(fakes_.Make(start));
    file1_ = window_->findChild<QListView*>("File1");
    ASSERT_NE(file1_, nullptr);
  }

  int Row(const char* name) {
    const auto& names = window_->File1Names();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
  }

  // Makes `name` File1's current entry, selected, and scans it.
  void Pick(const char* name, QItemSelectionModel::SelectionFlags flags =
                                  QItemSelectionModel::ClearAndSelect) {
    file1_->selectionModel()->setCurrentIndex(
        file1_->model()->index(Row(name), 0), flags);
    window_->ScanCurrentFile();
  }

  int LinkRow(const char* text) {
    for (int i = 0; i < window_->Links().ListCount(); ++i) {
      if (window_->Links().List(i) == text) return i;
    }
    return -1;
  }

  QTemporaryDir site_;
  std::vector<platform::MountPoint> mounts_ = {{"/", "ext4", "/dev/root"}};
  fakes::WindowServices fakes_;
  std::unique_ptr<VovAdiz> window_;
  QListView* file1_ = nullptr;
};

TEST_F(MainWindowWatchTest, FileListAndStatusesFollowFilesMadeAndRemoved) {
  Write("index.htm", R"(<A HREF="contact.html">c</A><A HREF="old.htm">o</A>)"
                     R"(<A HREF="sub/deep.htm">d</A><IMG SRC="pic.gif">)");
  Write("old.htm", "old");
  for (int i = 0; i < 80; ++i) {
    Write(QStringLiteral("page%1.htm").arg(i, 2, 10, QLatin1Char('0')), "p");
  }
  Build(Site());
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  Pick("index.htm");
  file1_->selectionModel()->select(file1_->model()->index(Row("page79.htm"), 0),
                                   QItemSelectionModel::Select);
  window_->findChild<QListView*>("URLList")->setCurrentIndex(
      window_->findChild<QListView*>("URLList")->model()->index(
          LinkRow("old.htm"), 0));
  QScrollBar* bar = file1_->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  EXPECT_EQ(window_->Links().Status(LinkRow("contact.html")),
            LinkStatus::NotFound);

  // The editor saves the new page; another program removes old.htm and
  // makes the subfolder page and the picture.
  Write("contact.html", "new");
  ASSERT_TRUE(QFile::remove(site_.filePath("old.htm")));
  Write("sub/deep.htm", "deep");
  Write("pic.gif", "GIF89a");

  EXPECT_TRUE(Soon([&] { return Row("contact.html") >= 0; }));
  EXPECT_EQ(Row("old.htm"), -1);
  EXPECT_TRUE(Soon([&] {
    return window_->Links().Status(LinkRow("contact.html")) ==
           LinkStatus::Found;
  }));
  EXPECT_EQ(window_->Links().Status(LinkRow("old.htm")), LinkStatus::NotFound);
  EXPECT_TRUE(Soon([&] {
    return window_->Links().Status(LinkRow("sub/deep.htm")) ==
           LinkStatus::Found;
  }));
  EXPECT_TRUE(
      Soon([&] { return window_->Images().Status(0) == LinkStatus::Found; }));

  // Selection, current entry and scroll position stay where the user left
  // them; the selected link stays selected.
  EXPECT_EQ(window_->File1CurrentName(), "index.htm");
  EXPECT_EQ(window_->File1SelectedNames(),
            (std::vector<std::string>{"index.htm", "page79.htm"}));
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(window_->SelectedLinkIndex(), LinkRow("old.htm"));
  // The document itself was not read again.
  EXPECT_EQ(window_->Links().ListCount(), 3);
}

TEST_F(MainWindowWatchTest, ADocumentChangedOnDiskIsScannedAgain) {
  Write("index.htm", R"(<A HREF="a.htm">a</A><A HREF="b.htm">b</A>)");
  Build(Site());
  Pick("index.htm");
  auto* links = window_->findChild<QListView*>("URLList");
  links->setCurrentIndex(links->model()->index(1, 0));
  ASSERT_EQ(window_->SelectedLinkIndex(), 1);

  // Saved by an editor the usual way: a new file renamed over the old one.
  Write("index.new", R"(<A HREF="new.htm">n</A><A HREF="b.htm">b</A>)"
                     R"(<A HREF="a.htm">a</A>)");
  ASSERT_TRUE(::rename(site_.filePath("index.new").toLocal8Bit().constData(),
                       site_.filePath("index.htm").toLocal8Bit().constData()) ==
              0);
  EXPECT_TRUE(Soon([&] { return window_->Links().ListCount() == 3; }));
  EXPECT_EQ(window_->Links().List(0), "new.htm");
  EXPECT_EQ(window_->SelectedLinkIndex(), 1);  // still "b.htm"
  EXPECT_EQ(window_->Links().List(1), "b.htm");

  // Once more, after the watch was renewed for the new file.
  Write("index.htm", R"(<A HREF="b.htm">b</A>)");
  EXPECT_TRUE(Soon([&] { return window_->Links().ListCount() == 1; }));
  EXPECT_EQ(window_->SelectedLinkIndex(), 0);
}

TEST_F(MainWindowWatchTest, AFolderNamedInAnotherEncodingIsFollowed) {
  // "caf\xe9" written on an older system: not UTF-8, so not text Qt can
  // name.
  const std::string folder = Site() + "/caf\xe9";
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  };
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  write("index.htm", R"(<A HREF="new.htm">n</A>)");
  Build(folder);
  Pick("index.htm");
  ASSERT_EQ(window_->Links().Status(0), LinkStatus::NotFound);

  write("new.htm", "new");
  EXPECT_TRUE(Soon([&] { return Row("new.htm") >= 0; }));
  EXPECT_TRUE(
      Soon([&] { return window_->Links().Status(0) == LinkStatus::Found; }));
}

TEST_F(MainWindowWatchTest, F5AndActivationReadTheDiskAgain) {
  // The folder does not exist yet, so it cannot be watched: the window
  // looks again when it is activated.
  const std::string later = Site() + "/later";
  Build(later);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_EQ(window_->File1Names().size(), 0u);
  Write("later/a.htm", "<A HREF=\"b.htm\">");
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(window_.get());
  EXPECT_EQ(window_->File1Names(), std::vector<std::string>{"a.htm"});

  // F5 reads everything at once, before any watch could report.
  Pick("a.htm");
  Write("later/b.htm", "b");
  Write("later/a.htm", "<A HREF=\"b.htm\"><A HREF=\"c.htm\">");
  QTest::keyClick(window_.get(), Qt::Key_F5);
  EXPECT_EQ(window_->File1Names(),
            (std::vector<std::string>{"a.htm", "b.htm"}));
  ASSERT_EQ(window_->Links().ListCount(), 2);
  EXPECT_EQ(window_->Links().Status(0), LinkStatus::Found);
  EXPECT_EQ(window_->File1CurrentName(), "a.htm");
}

}  // namespace
}  // namespace skeinly::ui
