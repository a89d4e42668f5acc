// The main window after a click on the index page of the fixture site.
#include <memory>

#include <QWidget>

#include "platform/mounts.h"
#include "shots/shot_registry.h"
#include "support/window_services.h"
#include "ui/main_window.h"

namespace skeinly::shots {
namespace {

const QString kSite = QStringLiteral(SKEINLY_TEST_DATA "/ui/site");

const ShotRegistrar kMainWindow("main_window", [] {
  // Outlives every window the shot makes; the drives are the system's.
  static fakes::WindowServices fakes;
  ui::MainWindowServices services =
      fakes.Make(CopyFixture(kSite, QStringLiteral("site")).toStdString());
  services.mounts = platform::ReadMounts;
  auto window = std::make_unique<ui::VovAdiz>(std::move(services));
  MakeCurrent(*window, "File1", QStringLiteral("index.htm"));
  window->ScanCurrentFile();
  MakeCurrent(*window, "URLList", QStringLiteral("missing.htm"));
  return window;
});

}  // namespace
}  // namespace skeinly::shots
