#include "platform/qt/qt_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace skeinly::platform {
namespace {

// The override cursor stands for the screen-wide pointer: while it is set,
// every window of ours shows the wait shape.
class QtPointer : public Pointer {
 public:
  void SetBusy() override {
    if (busy_) {
      QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      busy_ = true;
    }
  }

  void SetDefault() override {
    while (QGuiApplication::overrideCursor() != nullptr) {
      QGuiApplication::restoreOverrideCursor();
    }
    busy_ = false;
  }

 private:
  bool busy_ = false;
};

}  // namespace

Pointer& RealPointer() {
  static QtPointer pointer;
  return pointer;
}

}  // namespace skeinly::platform
