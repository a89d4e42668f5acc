#ifndef SKEINLY_PLATFORM_QT_QT_OWNED_DIALOG_H_
#define SKEINLY_PLATFORM_QT_QT_OWNED_DIALOG_H_

class QWidget;

namespace skeinly::platform {

// Makes `dialog` (a QDialog with its owner as parent, so that the window
// manager is told it belongs to the owner's window) a window that can be
// moved and closed but neither minimized nor maximized: its hints offer
// neither, and should a window manager minimize it anyway (some draw the
// button whatever the hints say), it comes back at once, since a minimized
// modal window leaves its owner unusable with nothing on the screen to
// bring it back. Call before the dialog is first shown.
void MakeOwnedDialog(QWidget& dialog);

// About the width a window needs for the window manager to show its whole
// title: the title in the window's font made bold, plus room for the title
// bar's icon and buttons. 0 for a window without a title. An estimate: the
// window manager's own font is not known to us.
int TitleRoom(const QWidget& window);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_OWNED_DIALOG_H_
