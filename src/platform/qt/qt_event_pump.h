#ifndef SKEINLY_PLATFORM_QT_QT_EVENT_PUMP_H_
#define SKEINLY_PLATFORM_QT_QT_EVENT_PUMP_H_

#include "platform/event_pump.h"

namespace skeinly::platform {

// The Qt implementation: QCoreApplication::processEvents for a yield, a
// nested QEventLoop driven by a QTimer for a wait. Needs a QCoreApplication.
EventPump& RealEventPump();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_EVENT_PUMP_H_
