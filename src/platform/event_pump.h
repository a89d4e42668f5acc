#ifndef SKEINLY_PLATFORM_EVENT_PUMP_H_
#define SKEINLY_PLATFORM_EVENT_PUMP_H_

#include <functional>

namespace skeinly::platform {

// Lets pending window events run in the middle of a long handler, so that a
// window gets painted or another program's requests to us (clipboard
// transfers while an editor pastes) are served. The thread never sleeps:
// waiting always runs the event loop.
class EventPump {
 public:
  virtual ~EventPump() = default;

  // Handles the window events that are pending now (paints included), then
  // returns.
  virtual void YieldOnce() = 0;

  // Runs the event loop until `done()` returns true or `timeout_ms` have
  // passed; `done` is checked at once and then every few milliseconds.
  // User input to our own windows is held back meanwhile (clicks and keys
  // wait until the handler ends), every other event is served. Returns the
  // last result of `done()`.
  virtual bool WaitUntil(std::function<bool()> done, int timeout_ms) = 0;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_EVENT_PUMP_H_
