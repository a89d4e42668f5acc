/*
 * Turns byte counts and transfer times into the estimate's texts, using integer arithmetic
 * throughout so that no floating-point rounding shows. The caption functions add spacing or units
 * to what the two formatters return.
 */
#include "tools/estimate.h"

#include <string>

namespace skeinly::tools {

namespace {

// The decimal digits of a non-negative value, without any separator.
std::string Digits(std::uint64_t value) { return std::to_string(value); }

// Negating after the cast to unsigned keeps the smallest int64 from overflowing.
std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

}  // namespace

// Each limit belongs to the better verdict: 100000 (10 seconds) is still "Great", 100001 is
// "Adequate".
QString Verdict(TenThousandths time) {
  if (time <= 10 * 10000)
    return QStringLiteral("Great Performance, Good Work!");
  if (time <= 20 * 10000) {
    return QStringLiteral("Adequate Performance, Try Harder!");
  }
  if (time <= 30 * 10000) {
    return QStringLiteral("Mediocre Performance, Needs Work!");
  }
  return QStringLiteral("Poor Performance, Redesign?");
}

QString FormatGrouped(std::int64_t value, const QLocale& locale) {
  if (value == 0) return QString();
  const std::string digits = Digits(Magnitude(value));
  const QString group = locale.groupSeparator();
  QString out;
  if (value < 0) out += locale.negativeSign();
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes wherever a multiple of three digits remains: 1234567 gets one before index
    // 1 (six left) and index 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += group;
    out += QChar(digits[i]);
  }
  return out;
}

QString FormatSeconds(TenThousandths time, const QLocale& locale) {
  const bool negative = time < 0;
  // Round the four fractional digits to two, half away from zero.
  const std::uint64_t hundredths = (Magnitude(time) + 50) / 100;
  QString out;
  // A time that rounds to zero loses its sign: -40 gives (40 + 50) / 100 = 0, written "0.".
  if (negative && hundredths != 0) out += locale.negativeSign();
  out += QString::fromStdString(Digits(hundredths / 100));
  out += locale.decimalPoint();
  const unsigned fraction = static_cast<unsigned>(hundredths % 100);
  // Hundredths of 3005 give "30.05", and 3050 gives "30.5".
  if (fraction != 0) {
    out += QChar('0' + fraction / 10);
    if (fraction % 10 != 0) out += QChar('0' + fraction % 10);
  }
  return out;
}

QString CountCaption(std::int64_t count, const QLocale& locale) {
  return QStringLiteral("  ") + FormatGrouped(count, locale);
}

QString BytesCaption(std::int64_t bytes, const QLocale& locale) {
  return FormatGrouped(bytes, locale) + QStringLiteral(" bytes");
}

QString TimeCaption(TenThousandths time, const QLocale& locale) {
  return FormatSeconds(time, locale) + QStringLiteral(" secs");
}

}  // namespace skeinly::tools
