#ifndef SKEINLY_UI_CLICK_PAIRING_H_
#define SKEINLY_UI_CLICK_PAIRING_H_

#include <cstdint>
#include <cstdlib>

namespace skeinly::ui {

// Tells the second click of a double click from a click of its own. A click
// is the second of a pair when it comes less than `interval_ms` after the
// click that began the pair and less than `slop` pixels (Manhattan distance)
// from it. A second click ends its pair, so the click after it begins a new
// one however soon it comes. Times are milliseconds of one monotonic clock.
class ClickPairing {
 public:
  // Takes one click; true when it is the second of a pair.
  bool IsSecond(std::int64_t now_ms, int x, int y, int interval_ms, int slop) {
    if (open_ && now_ms - first_ms_ < interval_ms &&
        std::abs(x - first_x_) + std::abs(y - first_y_) < slop) {
      open_ = false;
      return true;
    }
    open_ = true;
    first_ms_ = now_ms;
    first_x_ = x;
    first_y_ = y;
    return false;
  }

 private:
  bool open_ = false;  // a first click waits for its second
  std::int64_t first_ms_ = 0;
  int first_x_ = 0;
  int first_y_ = 0;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_CLICK_PAIRING_H_
