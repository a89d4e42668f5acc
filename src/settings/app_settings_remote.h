#ifndef SKEINLY_SETTINGS_APP_SETTINGS_REMOTE_H_
#define SKEINLY_SETTINGS_APP_SETTINGS_REMOTE_H_

#include "platform/remote_check.h"

namespace skeinly::platform {
class ProfileStore;
}  // namespace skeinly::platform

namespace skeinly::settings {

// The [RemoteChecks] section of the settings file, read afresh for each
// check so an edit of the file counts at the next check:
//   ConnectTimeout=10    seconds to wait for a connection
//   RequestTimeout=20    seconds for one whole request
//   PerHost=4            requests at once to one host
//   InAll=32             requests at once over every host
//   RetryAfterLimit=30   seconds of Retry-After waited out per address
//   CertificateFile=     PEM file trusted instead of the system's
//                        certificates (empty: the system's)
// A key that is missing, not a whole number, or outside its range
// (timeouts 1 to 600, PerHost 1 to 16, InAll 1 to 256, RetryAfterLimit 0 to
// 300) reads as its default; nothing is written.
platform::RemoteLimits LoadRemoteLimits(platform::ProfileStore& store);

// Writes every key of the section in one step; the file's other lines stay
// as they are. A failure is not reported.
void SaveRemoteLimits(const platform::RemoteLimits& limits,
                      platform::ProfileStore& store);

}  // namespace skeinly::settings

#endif  // SKEINLY_SETTINGS_APP_SETTINGS_REMOTE_H_
