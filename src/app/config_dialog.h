#ifndef SKEINLY_APP_CONFIG_DIALOG_H_
#define SKEINLY_APP_CONFIG_DIALOG_H_

#include <array>
#include <string>

#include <QDialog>

#include "app/executable_picker.h"

class QLineEdit;

namespace skeinly::platform {
class ProfileStore;
}  // namespace skeinly::platform

namespace skeinly::settings {
struct AppSettings;
}  // namespace skeinly::settings

namespace skeinly::app {

using settings::AppSettings;

// The configuration dialog: the commands of the four external programs and
// the window titles of the two editors. The boxes start from `settings`;
// Done stores all six in it and saves every setting to `store`; the close
// box leaves the record as it was, except for paths picked with a browse
// button, which take effect at once.
class Config : public QDialog {
  Q_OBJECT

 public:
  // `settings` and `store` must outlive the dialog; `picker` is asked for a
  // program file by the browse buttons.
  Config(AppSettings& settings, platform::ProfileStore& store,
         ExecutablePicker picker = PickExecutable, QWidget* parent = nullptr);

  // Opens a fresh dialog modal over `parent` and returns once it is closed.
  static void Open(AppSettings& settings, platform::ProfileStore& store,
                   QWidget* parent);

 private:
  static constexpr int kRows = 6;

  void BuildRows(QWidget* panel);
  void Browse(int row);
  void Done();

  AppSettings& settings_;
  platform::ProfileStore& store_;
  ExecutablePicker picker_;
  std::array<QLineEdit*, kRows> boxes_{};
};

}  // namespace skeinly::app

#endif  // SKEINLY_APP_CONFIG_DIALOG_H_
