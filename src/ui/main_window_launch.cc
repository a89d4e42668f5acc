// The actions of the main window that start external programs, and the
// creation of a missing document by dropping its link on the file list.
#include "ui/main_window.h"

namespace skeinly::ui {

void VovAdiz::SetUpLaunch() {}

void VovAdiz::PreloadTemplate() {}

bool VovAdiz::LaunchEventFilter(QObject* /*watched*/, QEvent* /*event*/) {
  return false;
}

void VovAdiz::DoEditButton() {}

void VovAdiz::DoEdit2Button() {}

void VovAdiz::DoBrowseButton(int /*index*/) {}

void VovAdiz::DoEditImage() {}

void VovAdiz::CreateDocumentFromLink(int /*link_index*/) {}

}  // namespace skeinly::ui
