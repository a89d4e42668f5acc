/*
 * Counts the cores in the affinity mask, with the hardware count as fallback.
 */
#include "platform/available_cores.h"

#include <thread>

#include <sched.h>

namespace skeinly::platform {

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // Reached when the kernel's mask exceeds cpu_set_t; hardware_concurrency may return 0 itself.
  unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace skeinly::platform
