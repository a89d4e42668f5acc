// The actions of the main window that work on a scanned document's sizes and
// images: the estimate, the image viewer and the attribute editor.
#include "ui/main_window.h"

namespace skeinly::ui {

void VovAdiz::SetUpTools() {}

void VovAdiz::DoInfo() {}

void VovAdiz::ShowViewImage() {}

void VovAdiz::DoImageAttributes() {}

void VovAdiz::SnapImageAttributes() {}

void VovAdiz::ApplyImageAttributes() {}

}  // namespace skeinly::ui
