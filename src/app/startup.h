#ifndef SKEINLY_APP_STARTUP_H_
#define SKEINLY_APP_STARTUP_H_

#include <functional>
#include <memory>

#include <QObject>

class QWidget;

namespace skeinly::platform {
class EventPump;
class Pointer;
class ProcessLauncher;
class ProfileStore;
}  // namespace skeinly::platform

namespace skeinly::settings {
struct AppSettings;
}  // namespace skeinly::settings

namespace skeinly::app {

using settings::AppSettings;
class Splash;

// What the start of the program works with. All pointers are non-owning
// and must outlive the Startup.
struct StartupServices {
  AppSettings* settings = nullptr;
  platform::ProfileStore* store = nullptr;
  platform::ProcessLauncher* launcher = nullptr;
  platform::Pointer* pointer = nullptr;
  platform::EventPump* events = nullptr;
  // Builds the main window, hidden (it centres itself as it loads).
  std::function<std::unique_ptr<QWidget>()> load_main_window;
  // Ends the program; QCoreApplication::quit when not set.
  std::function<void()> quit;
};

// The program's start and end: reads the settings, shows the splash while
// the main window loads hidden behind it, swaps them on Continue, and ends
// the program when the main window is closed (or the splash, before that).
class Startup : public QObject {
  Q_OBJECT

 public:
  explicit Startup(StartupServices services);
  ~Startup() override;

  // Reads the settings, shows the splash centred with the busy pointer,
  // lets it paint, loads the main window hidden and restores the pointer.
  // Returns with the splash waiting for Continue.
  void Main();

  // Null before Main, and the splash after Continue.
  Splash* splash() const { return splash_.get(); }
  QWidget* main_window() const { return main_window_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Continue();
  void Quit();

  StartupServices services_;
  std::unique_ptr<Splash> splash_;
  std::unique_ptr<QWidget> main_window_;
  bool continued_ = false;
};

}  // namespace skeinly::app

#endif  // SKEINLY_APP_STARTUP_H_
