#ifndef SKEINLY_UI_TITLE_BANNER_H_
#define SKEINLY_UI_TITLE_BANNER_H_

#include <QWidget>

namespace skeinly::ui {

// The title banner over the lists: drawn, not loaded, on a 601 x 31 design
// grid scaled to the widget, so it is sharp at any size and scale.
class TitleBanner : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDesignWidth = 601;
  static constexpr int kDesignHeight = 31;

  explicit TitleBanner(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_TITLE_BANNER_H_
