/*
 * Checks the arithmetic and wording of the transfer estimate. A time is a whole number of
 * ten-thousandths of a second, worked out as bytes times 8 over the rate, and both the caption and
 * the verdict are made from it. Captions are checked in a US and a German locale, which differ in
 * their decimal and grouping signs.
 */
#include "tools/estimate.h"

#include <gtest/gtest.h>

namespace skeinly::tools {
namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

struct TimeCase {
  std::int64_t bytes;
  int rate;
  TenThousandths time;
  const char* us_caption;
  const char* de_caption;
  const char* verdict;  // at this rate
};

TEST(EstimateTest, TimesCaptionsAndVerdicts) {
  // Several rows sit on a limit or one byte past it. 36000 bytes at 28800 take exactly 10 seconds,
  // 100000, still "Great"; 36001 bytes give 100002.8, rounded to 100003, and drop to "Adequate".
  // Both captions read "10.", so the verdict must come from the time before it is rounded for
  // display.
  const TimeCase cases[] = {
      {36000, 28800, 100000, "10. secs", "10, secs",
       "Great Performance, Good Work!"},
      {36001, 28800, 100003, "10. secs", "10, secs",
       "Adequate Performance, Try Harder!"},
      {108000, 28800, 300000, "30. secs", "30, secs",
       "Mediocre Performance, Needs Work!"},
      {108001, 28800, 300003, "30. secs", "30, secs",
       "Poor Performance, Redesign?"},
      {111600, 28800, 310000, "31. secs", "31, secs",
       "Poor Performance, Redesign?"},
      {50000, 28800, 138889, "13.89 secs", "13,89 secs",
       "Adequate Performance, Try Harder!"},
      {50000, 14400, 277778, "27.78 secs", "27,78 secs",
       "Mediocre Performance, Needs Work!"},
      {50000, 9600, 416667, "41.67 secs", "41,67 secs",
       "Poor Performance, Redesign?"},
      {36000, 9600, 300000, "30. secs", "30, secs",
       "Mediocre Performance, Needs Work!"},
      {36000, 14400, 200000, "20. secs", "20, secs",
       "Adequate Performance, Try Harder!"},
      {0, 28800, 0, "0. secs", "0, secs", "Great Performance, Good Work!"},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes at " << c.rate);
    const TenThousandths time = TransferTime(c.bytes, c.rate);
    EXPECT_EQ(time, c.time);
    EXPECT_EQ(TimeCaption(time, kUs).toStdString(), c.us_caption);
    // Only the decimal sign follows the locale; "secs" and the verdict stay in English.
    EXPECT_EQ(TimeCaption(time, kDe).toStdString(), c.de_caption);
    EXPECT_EQ(Verdict(time).toStdString(), c.verdict);
  }
}

TEST(EstimateTest, SecondsKeepAtMostTwoDigits) {
  const struct {
    TenThousandths time;
    const char* text;
  } cases[] = {
      {275000, "27.5"}, {138889, "13.89"}, {300000, "30."}, {49, "0."},
      {50, "0.01"},     {99950, "10."},    {5, "0."},       {1234567, "123.46"},
  };
  // Rounds to hundredths with halves going up, then drops trailing zeros but keeps the point:
  // 99950 is 9.995 seconds, becomes 10.00 and prints as "10.", while 49 falls to "0." and 50 rises
  // to "0.01".
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSeconds(c.time, kUs).toStdString(), c.text) << c.time;
  }
}

TEST(EstimateTest, GroupsByTheLocale) {
  const struct {
    std::int64_t value;
    const char* us;
    const char* de;
  } cases[] = {
      {0, "", ""},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1,000", "1.000"},
      {1234567, "1,234,567", "1.234.567"},
      // A 3 GB site: beyond 32 bits, no wrap-around.
      {3221225472, "3,221,225,472", "3.221.225.472"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGrouped(c.value, kUs).toStdString(), c.us) << c.value;
    EXPECT_EQ(FormatGrouped(c.value, kDe).toStdString(), c.de) << c.value;
  }
  EXPECT_EQ(BytesCaption(1234567, kUs), QStringLiteral("1,234,567 bytes"));
}

TEST(EstimateTest, NoImagesGiveBareCaptions) {
  // Zero formats as an empty string, so only the caption's fixed spaces and words remain.
  EXPECT_EQ(CountCaption(0, kUs), QStringLiteral("  "));
  EXPECT_EQ(BytesCaption(0, kUs), QStringLiteral(" bytes"));
  EXPECT_EQ(CountCaption(1234, kDe), QStringLiteral("  1.234"));
}

TEST(EstimateTest, HugeSizesDoNotOverflow) {
  // 3 GB at 28,800: 3221225472 * 8 / 28800 = 894784.8533...
  EXPECT_EQ(TransferTime(3221225472, 28800), 8947848533);
  // At 9600 the result would be over eight times the byte count, beyond 64 bits, so it stops at
  // the largest value. A wrapped, negative time could earn a good verdict.
  EXPECT_EQ(TransferTime(std::numeric_limits<std::int64_t>::max(), 9600),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Verdict(std::numeric_limits<std::int64_t>::max()),
            QStringLiteral("Poor Performance, Redesign?"));
}

}  // namespace
}  // namespace skeinly::tools
