// A real editor started for a test: private HOME, XDG folders and TMPDIR,
// settings that make its saves exact and its dialogs predictable, stopped by
// its PID when the test ends. Also starts other programs a test needs
// (a decoy terminal).
#ifndef SKEINLY_TESTS_SUPPORT_TEST_EDITOR_H_
#define SKEINLY_TESTS_SUPPORT_TEST_EDITOR_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/event_pump.h"

extern char** environ;

namespace skeinly::fakes {

struct EditorKind {
  std::string program;      // e.g. "featherpad"
  std::string binary;       // absolute path
  std::string title;        // what a user configures as its window title
  std::string config_file;  // relative to XDG_CONFIG_HOME
  std::string config_text;
};

// Names a parameterised test's editor in gtest's messages.
inline void PrintTo(const EditorKind& kind, std::ostream* out) {
  *out << kind.program;
}

inline std::vector<EditorKind> TestEditorKinds() {
  return {
      {"featherpad", "/usr/bin/featherpad", "Untitled", "featherpad/fp.conf",
       "[text]\nappendEmptyLine=false\n[window]\nnativeDialog=false\n"},
      {"mousepad", "/usr/bin/mousepad", "Mousepad", "glib-2.0/settings/keyfile",
       "[org/xfce/mousepad/preferences/file]\nsession-restore='never'\n"},
  };
}

inline bool EditorInstalled(const EditorKind& kind) {
  return access(kind.binary.c_str(), X_OK) == 0;
}

class TestEditor {
 public:
  // Starts `kind` in a fresh private home; nullptr when it could not start.
  static std::unique_ptr<TestEditor> Start(
      const EditorKind& kind, platform::EventPump& events,
      const std::vector<std::string>& args = {}) {
    auto editor = std::unique_ptr<TestEditor>(new TestEditor(kind, events));
    if (!editor->home_.isValid()) return nullptr;
    QString home = editor->home_.path();
    QString config_path =
        home + "/.config/" + QString::fromStdString(kind.config_file);
    QDir().mkpath(QFileInfo(config_path).path());
    QDir().mkpath(home + "/tmp");
    if (!kind.config_text.empty()) {
      QFile file(config_path);
      if (!file.open(QIODevice::WriteOnly)) return nullptr;
      file.write(kind.config_text.c_str());
      file.close();
    }
    if (!editor->Spawn(args)) return nullptr;
    return editor;
  }

  // A terminal titled kDecoyTitle that copies every byte typed into it to
  // the file `typed` at once: it shows what reached a window that is not
  // the editor's. nullptr when it could not start.
  static constexpr char kDecoyTitle[] = "Decoy terminal";
  static bool DecoyInstalled() { return access("/usr/bin/xterm", X_OK) == 0; }
  static std::unique_ptr<TestEditor> StartDecoy(platform::EventPump& events,
                                                const std::string& typed) {
    const std::string script = "stty raw -echo; exec cat > '" + typed + "'";
    return Start({"xterm", "/usr/bin/xterm", kDecoyTitle, "", ""}, events,
                 {"-T", kDecoyTitle, "-e", "sh", "-c", script});
  }

  ~TestEditor() { Stop(); }

  // The first process started.
  std::int64_t pid() const { return pids_.empty() ? 0 : pids_.front(); }

  // Starts the program once more in the same home, as a user pressing a
  // button again would; a single-instance editor hands over to the running
  // one. Returns the new process's id, 0 when it did not start.
  std::int64_t StartAgain(const std::vector<std::string>& args = {}) {
    return Spawn(args) ? pids_.back() : 0;
  }

  // Stops every process started, by its id.
  void Stop() {
    for (pid_t pid : pids_) {
      kill(pid, SIGTERM);
      bool gone = events_.WaitUntil(
          [pid] { return waitpid(pid, nullptr, WNOHANG) != 0; }, 3000);
      if (!gone) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    pids_.clear();
  }

 private:
  TestEditor(const EditorKind& kind, platform::EventPump& events)
      : kind_(kind), events_(events) {}

  bool Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    const std::vector<std::string> replaced = {"HOME=",
                                               "XDG_CONFIG_HOME=",
                                               "XDG_DATA_HOME=",
                                               "XDG_CACHE_HOME=",
                                               "XDG_STATE_HOME=",
                                               "TMPDIR=",
                                               "GSETTINGS_BACKEND=",
                                               "NO_AT_BRIDGE="};
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      bool drop = false;
      for (const std::string& prefix : replaced) {
        drop = drop || entry.starts_with(prefix);
      }
      if (!drop) env.push_back(entry);
    }
    std::string h = home_.path().toStdString();
    env.push_back("HOME=" + h);
    env.push_back("XDG_CONFIG_HOME=" + h + "/.config");
    env.push_back("XDG_DATA_HOME=" + h + "/.local/share");
    env.push_back("XDG_CACHE_HOME=" + h + "/.cache");
    env.push_back("XDG_STATE_HOME=" + h + "/.local/state");
    env.push_back("TMPDIR=" + h + "/tmp");
    env.push_back("GSETTINGS_BACKEND=keyfile");
    env.push_back("NO_AT_BRIDGE=1");
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string binary = kind_.binary;
    std::vector<std::string> arg_copy = args;
    std::vector<char*> argv = {binary.data()};
    for (std::string& arg : arg_copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(),
                    envp.data()) != 0) {
      return false;
    }
    pids_.push_back(pid);
    return true;
  }

  EditorKind kind_;
  platform::EventPump& events_;
  QTemporaryDir home_;
  std::vector<pid_t> pids_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_TEST_EDITOR_H_
