// The preview of a rename with every link following.
#include <memory>

#include <QWidget>

#include "fix/move_plan.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "shots/shot_registry.h"
#include "ui/move_preview_dialog.h"

namespace skeinly::shots {
namespace {

// The return type is spelled out because the two returns differ, a null pointer and a dialog
// pointer, and a lambda cannot deduce a common type from them.
const ShotRegistrar kMovePreview(
    "move_preview", []() -> std::unique_ptr<QWidget> {
      const std::string site =
          CopyFixture(QStringLiteral(SKEINLY_TEST_DATA "/ui/site"),
                      QStringLiteral("move-site"))
              .toStdString();
      const fix::PlanOutcome planned =
          fix::PlanMove(site, site + "/about.htm", site + "/sub/about-us.htm",
                        platform::RealFileSystem(), platform::RealFileMover(),
                        platform::RealFolderReader());
      // A null window makes the harness report that the shot could not be taken and end with a
      // failure code.
      if (!planned.plan) return nullptr;
      return std::make_unique<ui::MovePreviewDialog>(*planned.plan, nullptr);
    });

}  // namespace
}  // namespace skeinly::shots
