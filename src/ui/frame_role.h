#ifndef SKEINLY_UI_FRAME_ROLE_H_
#define SKEINLY_UI_FRAME_ROLE_H_

class QWidget;

namespace skeinly::ui {

// Makes a screen reader meet `window`, a top-level QWidget, as a frame (a
// window of its own, as the main window of any program is) instead of a
// filler panel, which is what Qt makes of a plain QWidget. Call it in the
// window's constructor, before anything asks for its accessible interface.
void ShowAsFrame(QWidget& window);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FRAME_ROLE_H_
