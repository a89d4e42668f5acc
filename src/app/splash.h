#ifndef SKEINLY_APP_SPLASH_H_
#define SKEINLY_APP_SPLASH_H_

#include <QFrame>

class QPushButton;

namespace skeinly::platform {
class ProcessLauncher;
}  // namespace skeinly::platform

namespace skeinly::settings {
struct AppSettings;
}  // namespace skeinly::settings

namespace skeinly::app {

using settings::AppSettings;
class LinkLabel;

// The window shown at start while the main window loads behind it: the
// product's name and logo, the maker and the maker's web address, and
// Continue. It has no title bar and no taskbar entry, and stays until
// Continue is pressed. It asks to be the active window when it appears (the
// user has just started the program); Continue is its default button and has
// the focus, so Return or Space press it, and Escape closes the splash as a
// close command does.
class Splash : public QFrame {
  Q_OBJECT

 public:
  // The address `URL` shows and hands to the browser.
  static constexpr char kMakerAddress[] = "http://www.vantrel.example/";

  // `settings` (its Browser command) and `launcher` must outlive the splash.
  Splash(const AppSettings& settings, platform::ProcessLauncher& launcher,
         QWidget* parent = nullptr);

 signals:
  // The user pressed Continue.
  void continueClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildPanel();
  void BuildPicture(QWidget* picture);
  // Starts the Browser setting on the maker's address; a setting that
  // starts nothing is not reported and the splash stays.
  void OpenMakerAddress();

  const AppSettings& settings_;
  platform::ProcessLauncher& launcher_;
  QPushButton* continue_ = nullptr;
  LinkLabel* url_ = nullptr;
};

}  // namespace skeinly::app

#endif  // SKEINLY_APP_SPLASH_H_
