#ifndef SKEINLY_APP_LINK_LABEL_H_
#define SKEINLY_APP_LINK_LABEL_H_

#include <QAbstractButton>

namespace skeinly::app {

// A line of text that acts as a link: clicked by the mouse (press and
// release on it), or by Space or Enter when it has the keyboard focus, which
// Tab gives it. The text is drawn centred in the palette's window text
// colour. Screen readers meet it as a button they can press.
//
// Unlike a focusable QLabel it lays out no text document, so the fonts are
// not loaded before its window is first painted.
class LinkLabel : public QAbstractButton {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace skeinly::app

#endif  // SKEINLY_APP_LINK_LABEL_H_
