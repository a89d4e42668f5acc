#ifndef SKEINLY_TOOLS_ESTIMATE_H_
#define SKEINLY_TOOLS_ESTIMATE_H_

#include <array>
#include <cstdint>

#include <QLocale>
#include <QString>

#include "scan/transfer_time.h"

namespace skeinly::tools {

// The modem rates the estimate offers, in bits per second, by ModemOption
// index; the last one is selected when the estimate opens.
inline constexpr std::array<int, 3> kModemRates = {9600, 14400, 28800};
inline constexpr int kDefaultModemOption = 2;

using scan::TenThousandths;
using scan::TransferTime;

// The one-line verdict on a transfer time.
QString Verdict(TenThousandths time);

// `value` written with the locale's grouping character between groups of
// three digits and no leading zeros; 0 gives the empty text ("#,###").
QString FormatGrouped(std::int64_t value, const QLocale& locale);

// `time` in seconds: at least one digit before the locale's decimal
// character, which is always written, and at most two digits after it with
// trailing zeros dropped ("0.##": 13.8889 -> "13.89", 30 -> "30.").
QString FormatSeconds(TenThousandths time, const QLocale& locale);

// The captions of the estimate's value panels.
QString CountCaption(std::int64_t count, const QLocale& locale);  // "  1,234"
QString BytesCaption(std::int64_t bytes, const QLocale& locale);  // "9 bytes"
QString TimeCaption(TenThousandths time, const QLocale& locale);  // "10. secs"

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_ESTIMATE_H_
