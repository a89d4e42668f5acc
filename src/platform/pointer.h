#ifndef SKEINLY_PLATFORM_POINTER_H_
#define SKEINLY_PLATFORM_POINTER_H_

namespace skeinly::platform {

// The mouse pointer shown over all of this program's windows while a long
// step runs. SetBusy and SetDefault do not nest: SetDefault always returns
// every window to its own pointer, however often SetBusy was called.
class Pointer {
 public:
  virtual ~Pointer() = default;
  virtual void SetBusy() = 0;
  virtual void SetDefault() = 0;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_POINTER_H_
