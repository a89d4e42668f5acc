// The main window after a click on the index page of the fixture site.
#include <QWidget>
#include <memory>

#include "shots/shot_registry.h"
#include "ui/main_window.h"

namespace skeinly::shots {
namespace {

const QString kSite = QStringLiteral(SKEINLY_TEST_DATA "/ui/site");

const ShotRegistrar kMainWindow("main_window", [] {
  ui::MainWindowServices services;
  services.start_folder =
      CopyFixture(kSite, QStringLiteral("site")).toStdString();
  auto window = std::make_unique<ui::VovAdiz>(std::move(services));
  MakeCurrent(*window, "File1", QStringLiteral("index.htm"));
  window->ScanCurrentFile();
  MakeCurrent(*window, "URLList", QStringLiteral("missing.htm"));
  return window;
});

}  // namespace
}  // namespace skeinly::shots
