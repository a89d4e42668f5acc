#ifndef SKEINLY_APP_LINK_LABEL_H_
#define SKEINLY_APP_LINK_LABEL_H_

#include <QLabel>

namespace skeinly::app {

// A label that acts as a link: clicked by the mouse (press and release on
// it), or by Space or Enter when it has the keyboard focus.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace skeinly::app

#endif  // SKEINLY_APP_LINK_LABEL_H_
