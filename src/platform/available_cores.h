#ifndef SKEINLY_PLATFORM_AVAILABLE_CORES_H_
#define SKEINLY_PLATFORM_AVAILABLE_CORES_H_

namespace skeinly::platform {

// The number of processor cores this process may run on (its affinity mask,
// which a container or taskset may narrow); at least 1.
int AvailableCores();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_AVAILABLE_CORES_H_
