#ifndef SKEINLY_FUZZ_FUZZ_CHECK_H_
#define SKEINLY_FUZZ_FUZZ_CHECK_H_

#include <cstdlib>

namespace skeinly::fuzzing {

// Stops the run as a crash when a property the target checks fails.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace skeinly::fuzzing

#endif  // SKEINLY_FUZZ_FUZZ_CHECK_H_
