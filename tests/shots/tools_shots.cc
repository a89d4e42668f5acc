// The size and time estimate, the image viewer, the new-document dialog and
// the attribute panel.
#include <memory>

#include <QLocale>
#include <QWidget>

#include "platform/file_system.h"
#include "platform/mounts.h"
#include "shots/shot_registry.h"
#include "support/window_services.h"
#include "tools/dialogs/get_parms_dialog.h"
#include "tools/dialogs/info_form_dialog.h"
#include "tools/dialogs/picture_viewer_dialog.h"
#include "ui/main_window.h"

namespace skeinly::shots {
namespace {

const QString kSite = QStringLiteral(SKEINLY_TEST_DATA "/tools/site");

// The locale is fixed so that the picture does not vary with the machine's settings: US English
// writes 18734 as 18,734.
const ShotRegistrar kInfoForm("info_form", [] {
  scan::InfoSizes sizes;
  sizes.document_size = 18734;
  sizes.images_total_size = 42507;
  sizes.images_count = 7;
  return std::make_unique<tools::InfoForm>(
      QStringLiteral("index.htm"), sizes,
      QLocale(QLocale::English, QLocale::UnitedStates));
});

const ShotRegistrar kViewImage("view_image", [] {
  auto viewer =
      std::make_unique<tools::PictureViewerDialog>(platform::RealFileSystem());
  // Opens the picture in the fixture folder itself, unlike the attribute panel below, which works
  // on a copy.
  viewer->Open(QStringLiteral("images/logo.gif"),
               kSite + QStringLiteral("/images/logo.gif"));
  return viewer;
});

const ShotRegistrar kGetParms("get_parms", [] {
  tools::GetParmsDefaults defaults;
  defaults.link_text = QStringLiteral("contact");
  defaults.previous_page = QStringLiteral("index.htm");
  defaults.user = QStringLiteral("Ann Example");
  defaults.mail = QStringLiteral("ann@example.org");
  // A fixed date instead of the current one keeps the picture the same from day to day.
  defaults.todays_date = QStringLiteral("March 05, 1997");
  return std::make_unique<tools::GetParmsDialog>(defaults);
});

const ShotRegistrar kAttributePanel("attribute_panel", [] {
  // Outlives every window the shot makes; the drives are the system's.
  static fakes::WindowServices fakes;
  ui::MainWindowServices services = fakes.Make(
      CopyFixture(kSite, QStringLiteral("tools-site")).toStdString());
  services.mounts = platform::ReadMounts;
  auto window = std::make_unique<ui::VovAdiz>(std::move(services));
  // The order matters: the page is made current, then scanned, and then a picture is picked from
  // the list before the button is clicked. MakeCurrent silently does nothing when it finds no
  // matching row, so a step out of place would show up just in the picture.
  MakeCurrent(*window, "File1", QStringLiteral("page.htm"));
  window->ScanCurrentFile();
  MakeCurrent(*window, "PIXList", QStringLiteral("images/logo.gif"));
  window->OptionButtonClicked(ui::ActionButton::kAttributes);
  return window;
});

}  // namespace
}  // namespace skeinly::shots
