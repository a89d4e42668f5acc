// The main window driving real text editors on a private X display: the
// buttons open documents in them, a dragged missing link becomes a file the
// editor saves, and nothing is ever typed into a window that is not the
// editor's.
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/key_sender.h"
#include "platform/mounts.h"
#include "platform/pictures/real_picture_sizes.h"
#include "platform/process_launcher.h"
#include "platform/profile_file.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_pointer.h"
#include "platform/window_activator.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_key_sender.h"
#include "platform/x11/x11_window_activator.h"
#include "settings/app_settings.h"
#include "support/drop_events.h"
#include "support/fake_profile_store.h"
#include "support/test_editor.h"
#include "tools/template_fill.h"
#include "ui/link_drag.h"
#include "ui/main_window.h"

namespace skeinly {
namespace {

using fakes::EditorKind;

std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// True while `pid` runs (a zombie waiting for its parent counts as gone).
bool Running(std::int64_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype paren = line.lastIndexOf(')');
  return paren < 0 || line.mid(paren + 2, 1) != "Z";
}

// The real launcher, keeping the id of every program it started so the test
// can stop them by PID.
class TrackingLauncher : public platform::ProcessLauncher {
 public:
  std::optional<std::int64_t> Start(
      std::string_view command, const std::vector<std::string>& args) override {
    std::optional<std::int64_t> pid =
        platform::RealProcessLauncher().Start(command, args);
    if (pid) pids.push_back(*pid);
    return pid;
  }
  void StopAll(platform::EventPump& events) {
    for (std::int64_t pid : pids) {
      kill(static_cast<pid_t>(pid), SIGTERM);
      if (!events.WaitUntil([pid] { return !Running(pid); }, 3000)) {
        kill(static_cast<pid_t>(pid), SIGKILL);
        events.WaitUntil([pid] { return !Running(pid); }, 1000);
      }
    }
    pids.clear();
  }
  std::vector<std::int64_t> pids;
};

// The real activator, noting the title of the window at every activation of
// a known window: before each document the title shows the one opened last.
class TitleNotingActivator : public platform::WindowActivator {
 public:
  std::optional<platform::WindowId> ActivateByTitle(std::string_view title,
                                                    std::int64_t pid) override {
    return platform::RealWindowActivator().ActivateByTitle(title, pid);
  }
  bool Activate(platform::WindowId window) override {
    if (auto title = platform::X11Desktop::Get()->Title(window)) {
      titles.push_back(*title);
    }
    return platform::RealWindowActivator().Activate(window);
  }
  std::optional<platform::WindowId> WaitForWindow(std::string_view title,
                                                  std::int64_t pid,
                                                  int timeout_ms) override {
    if (before_wait) before_wait(pid);
    return platform::RealWindowActivator().WaitForWindow(title, pid,
                                                         timeout_ms);
  }
  bool SawTitleWith(const std::string& text) const {
    for (const std::string& title : titles) {
      if (title.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> titles;
  // Runs when the launcher starts waiting for the window of program `pid`.
  std::function<void(std::int64_t pid)> before_wait;
};

class EditorsEndToEndTest : public ::testing::TestWithParam<EditorKind> {
 protected:
  void SetUp() override {
    if (platform::X11Desktop::Get() == nullptr)
      GTEST_SKIP() << "no X11 display";
    if (!fakes::EditorInstalled(GetParam())) {
      GTEST_SKIP() << GetParam().binary << " is not installed";
    }
    ASSERT_TRUE(home_.isValid());
    UsePrivateHome();
    site_ = home_.path() + "/site";
    WriteFile(site_ + "/a.htm", "<P>first</P>\n");
    WriteFile(site_ + "/b page.htm", "<P>second</P>\n");
    WriteFile(site_ + "/index.htm",
              "<A HREF=\"a.htm\">a</A> <A HREF=\"new.htm\">new</A>\n");
    template_ = ReadFile(QStringLiteral(SKEINLY_SOURCE_DIR "/data/NEWDOC.HTM"));
    WriteFile(home_.path() + "/NEWDOC.HTM",
              QByteArray::fromStdString(template_));
  }

  void TearDown() override {
    window_.reset();
    launcher_.StopAll(events_);
    if (decoy_) decoy_->Stop();
  }

  // The editors started for the test see a fresh home with the settings
  // that keep their saves exact and their dialogs predictable.
  void UsePrivateHome() {
    const QString home = home_.path() + "/home";
    const QString config = home + "/.config";
    WriteFile(config + "/" + QString::fromStdString(GetParam().config_file),
              QByteArray::fromStdString(GetParam().config_text));
    QDir().mkpath(home + "/tmp");
    const std::pair<const char*, QString> vars[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", config},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"TMPDIR", home + "/tmp"},
        {"GSETTINGS_BACKEND", QStringLiteral("keyfile")},
        {"NO_AT_BRIDGE", QStringLiteral("1")},
    };
    for (const auto& [name, value] : vars) {
      setenv(name, value.toLocal8Bit().constData(), 1);
    }
  }

  // Writes the program's settings file naming the editor under test (with
  // `title` as both editors' window titles) and builds the main window on
  // the site folder, the editor given `waits` to show its window.
  void Build(const std::string& title,
             const platform::EditorWaits& waits = {}) {
    const QString ini = home_.path() + "/Vantrel.INI";
    const std::string binary = GetParam().binary;
    WriteFile(ini, QByteArray::fromStdString(
                       "[TagInfo]\nName=Ann Author\nMail=ann@example.org\n"
                       "[Applications]\nEditor=" +
                       binary + "\nEditorName=" + title +
                       "\nTextEditor=" + binary + "\nTextEditorName=" + title +
                       "\nGraphicsEditor=\nBrowser=\n"));
    platform::ProfileFile store(ini.toStdString());
    skeinly::settings::LoadSettings(settings_, store);

    window_ = std::make_unique<ui::VovAdiz>(ui::MainWindowServices{
        .settings = settings_,
        .fs = platform::RealFileSystem(),
        .folders = platform::RealFolderReader(),
        .processes = launcher_,
        .pointer = platform::RealPointer(),
        .events = events_,
        .windows = windows_,
        .keys = platform::RealKeySender(),
        .clipboard = platform::RealClipboard(),
        .store = store_,
        .site_fs = platform::RealFileSystem(),
        .site_folders = platform::RealFolderReader(),
        .site_pictures = platform::RealPictureSizes(),
        .mounts = [this] { return mounts_; },
        .template_path = (home_.path() + "/NEWDOC.HTM").toStdString(),
        .start_folder = site_.toStdString(),
        .editor_waits = waits,
    });
    window_->show();
  }

  void SelectFiles(const std::vector<std::string>& names) {
    auto* file1 = window_->findChild<QListView*>(QStringLiteral("File1"));
    file1->clearSelection();
    for (const std::string& name : names) {
      const auto& all = window_->File1Names();
      const int row = static_cast<int>(std::find(all.begin(), all.end(), name) -
                                       all.begin());
      ASSERT_LT(row, static_cast<int>(all.size())) << name;
      file1->selectionModel()->setCurrentIndex(file1->model()->index(row, 0),
                                               QItemSelectionModel::Select);
    }
  }

  int LinkRow(const std::string& text) const {
    for (int i = 0; i < window_->Links().ListCount(); ++i) {
      if (window_->Links().List(i) == text) return i;
    }
    return -1;
  }

  bool DropLinkOnFile1(int link) {
    QMimeData mime;
    mime.setData(ui::kLinkMimeType, QByteArray::number(link));
    return fakes::DropOn(
        window_->findChild<QListView*>(QStringLiteral("File1"))->viewport(),
        mime);
  }

  // Starts an xterm that writes every byte typed into it to `typed`, and
  // makes it the active window.
  void StartActiveDecoy(const QString& typed) {
    if (!fakes::TestEditor::DecoyInstalled()) GTEST_SKIP() << "no xterm";
    decoy_ = fakes::TestEditor::StartDecoy(events_, typed.toStdString());
    ASSERT_NE(decoy_, nullptr);
    std::optional<platform::WindowId> window =
        platform::RealWindowActivator().WaitForWindow(
            fakes::TestEditor::kDecoyTitle, decoy_->pid(), 10000);
    ASSERT_TRUE(window.has_value());
    decoy_window_ = *window;
    ASSERT_TRUE(platform::RealWindowActivator().Activate(*window));
    ASSERT_TRUE(events_.WaitUntil([&] { return QFile::exists(typed); }, 5000));
  }

  // Once the started editor shows its window, the decoy is made active again,
  // as when the keys would follow before the editor took the focus.
  void DecoyTakesTheFocusBack() {
    windows_.before_wait = [this](std::int64_t pid) {
      events_.WaitUntil(
          [&] {
            return platform::RealWindowActivator()
                .WaitForWindow(GetParam().title, pid, 0)
                .has_value();
          },
          5000);
      EXPECT_TRUE(platform::RealWindowActivator().Activate(decoy_window_));
    };
  }

  platform::EventPump& events_ = platform::RealEventPump();
  QTemporaryDir home_;
  QString site_;
  std::string template_;
  std::vector<platform::MountPoint> mounts_ = {{"/", "ext4", "/dev/root"}};
  skeinly::settings::AppSettings settings_;
  // Takes the name and address a created document was confirmed with.
  fakes::FakeProfileStore store_;
  TrackingLauncher launcher_;
  TitleNotingActivator windows_;
  std::unique_ptr<fakes::TestEditor> decoy_;
  platform::WindowId decoy_window_ = 0;
  std::unique_ptr<ui::VovAdiz> window_;
};

TEST_P(EditorsEndToEndTest, EditTextOpensEverySelectedDocument) {
  Build(GetParam().title);
  SelectFiles({"a.htm", "b page.htm"});
  window_->OptionButtonClicked(ui::ActionButton::kEditText);
  ASSERT_EQ(launcher_.pids.size(), 1u);
  // The title named the first document before the second was opened, and
  // names the second now.
  EXPECT_TRUE(windows_.SawTitleWith(site_.toStdString() + "/a.htm"));
  const bool second_shown = events_.WaitUntil(
      [&] {
        auto window = platform::RealWindowActivator().WaitForWindow(
            "b page.htm", launcher_.pids[0], 0);
        return window.has_value();
      },
      5000);
  EXPECT_TRUE(second_shown);
}

TEST_P(EditorsEndToEndTest, EditHtmlReusesTheRunningEditor) {
  Build(GetParam().title);
  SelectFiles({});
  window_->OptionButtonClicked(
      ui::ActionButton::kEditHtml);  // nothing selected: brings the editor up
  ASSERT_EQ(launcher_.pids.size(), 1u);
  SelectFiles({"a.htm"});
  window_->OptionButtonClicked(ui::ActionButton::kEditHtml);
  EXPECT_EQ(launcher_.pids.size(), 1u) << "a second copy was started";
  EXPECT_TRUE(events_.WaitUntil(
      [&] {
        return platform::RealWindowActivator()
            .WaitForWindow(site_.toStdString() + "/a.htm", launcher_.pids[0], 0)
            .has_value();
      },
      5000));
}

TEST_P(EditorsEndToEndTest, DroppedMissingLinkIsSavedAsTheFilledTemplate) {
  Build(GetParam().title);
  SelectFiles({"index.htm"});
  window_->ScanCurrentFile();
  const int link = LinkRow("new.htm");
  ASSERT_GE(link, 0);

  // The dialog is answered as soon as it opens.
  bool answered = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr ||
        dialog->objectName() != QStringLiteral("GETParms")) {
      return;
    }
    answer.stop();
    dialog->findChild<QLineEdit*>(QStringLiteral("txtTitle"))
        ->setText("A new page");
    dialog->findChild<QLineEdit*>(QStringLiteral("txtTodaysDate"))
        ->setText("March 05, 1997");
    dialog->findChild<QPushButton*>(QStringLiteral("Button(1)"))->click();
    answered = true;
  });
  answer.start(10);

  ASSERT_TRUE(DropLinkOnFile1(link));

  tools::TemplateValues values{"A new page",      "new",
                               "index.htm",       "Ann Author",
                               "ann@example.org", "March 05, 1997"};
  const std::string expected = tools::FillTemplate(template_, values);
  const QString path = site_ + "/new.htm";
  EXPECT_TRUE(
      events_.WaitUntil([&] { return ReadFile(path) == expected; }, 20000));
  EXPECT_TRUE(answered);
  EXPECT_EQ(ReadFile(path), expected);
}

TEST_P(EditorsEndToEndTest, MisconfiguredTitleTypesNothingIntoTheActiveWindow) {
  const QString typed = home_.path() + "/typed";
  StartActiveDecoy(typed);
  if (HasFatalFailure() || IsSkipped()) return;
  // No window ever answers, so the whole start wait is spent each time.
  Build("No Such Editor", {.start = std::chrono::milliseconds(1500)});
  DecoyTakesTheFocusBack();

  SelectFiles({"a.htm"});
  window_->OptionButtonClicked(ui::ActionButton::kEditText);
  EXPECT_EQ(launcher_.pids.size(), 1u) << "the editor is started all the same";

  SelectFiles({"index.htm"});
  window_->ScanCurrentFile();
  const int link = LinkRow("new.htm");
  ASSERT_GE(link, 0);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    answer.stop();
    dialog->findChild<QPushButton*>(QStringLiteral("Button(1)"))->click();
  });
  answer.start(10);
  ASSERT_TRUE(DropLinkOnFile1(link));
  EXPECT_TRUE(
      events_.WaitUntil([&] { return launcher_.pids.size() == 2; }, 5000));
  // The creation ends after its bounded wait for the editor's window.
  events_.WaitUntil([&] { return QApplication::overrideCursor() == nullptr; },
                    15000);

  EXPECT_EQ(ReadFile(typed), "");
  EXPECT_FALSE(QFile::exists(site_ + "/new.htm"));
  // The decoy does record what reaches it.
  ASSERT_TRUE(platform::RealWindowActivator().Activate(decoy_window_));
  ASSERT_TRUE(platform::RealKeySender().TypeText("ok"));
  events_.WaitUntil([&] { return ReadFile(typed) == "ok"; }, 3000);
  EXPECT_EQ(ReadFile(typed), "ok");
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorsEndToEndTest,
                         ::testing::ValuesIn(fakes::TestEditorKinds()),
                         [](const auto& info) { return info.param.program; });

}  // namespace
}  // namespace skeinly
