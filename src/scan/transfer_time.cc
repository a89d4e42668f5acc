#include "scan/transfer_time.h"

#include <limits>

namespace skeinly::scan {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

}  // namespace

TenThousandths TransferTime(std::int64_t total_bytes, int bits_per_second) {
  if (total_bytes <= 0 || bits_per_second <= 0) return 0;
  if (total_bytes > kMax / 8) return kMax;
  const std::int64_t bits = total_bytes * 8;
  const std::int64_t whole = bits / bits_per_second;
  const std::int64_t rest =
      bits % bits_per_second;  // < rate, so rest * 10000 fits
  if (whole > (kMax - 10000) / 10000) return kMax;
  // Round half up. With the offered rates and a bit count that is a multiple
  // of 8 a tie cannot occur, so the rounding rule never shows.
  const std::int64_t fraction =
      (rest * 20000 + bits_per_second) /
      (2 * static_cast<std::int64_t>(bits_per_second));
  return whole * 10000 + fraction;
}

}  // namespace skeinly::scan
