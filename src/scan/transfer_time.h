#ifndef SKEINLY_SCAN_TRANSFER_TIME_H_
#define SKEINLY_SCAN_TRANSFER_TIME_H_

#include <cstdint>

namespace skeinly::scan {

// A transfer time in ten-thousandths of a second (a fixed-point decimal with
// four fractional digits).
using TenThousandths = std::int64_t;

// The time `total_bytes` take at `bits_per_second`: the exact bit count
// divided by the rate, rounded to four decimal places. Sizes are 64-bit so a
// large site cannot wrap around; the result saturates instead of overflowing.
TenThousandths TransferTime(std::int64_t total_bytes, int bits_per_second);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_TRANSFER_TIME_H_
