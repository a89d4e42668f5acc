#ifndef SKEINLY_PLATFORM_QT_QT_POINTER_H_
#define SKEINLY_PLATFORM_QT_QT_POINTER_H_

#include "platform/pointer.h"

namespace skeinly::platform {

// The Qt implementation: the application-wide override cursor (wait shape
// while busy). Needs a QGuiApplication.
Pointer& RealPointer();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_POINTER_H_
