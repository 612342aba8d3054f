#include "core/bpm/mod_bpm.h"

#include <gtest/gtest.h>

#include <string>

namespace melvo::modBPM {
namespace {

class TapSeries : public ::testing::Test {
 protected:
  void SetUp() override { ClearTaps(); }

  // The line a tap adds, or "" when it adds none.
  std::string tap(double clockSeconds, const std::string& separator = ".") {
    const std::optional<TapResult> result = RegisterTap(clockSeconds, separator);
    if (!result) return "";
    meanText = result->meanText;
    return result->line;
  }

  std::string meanText;
};

TEST_F(TapSeries, FirstTapArmsSecondTimesAndLaterOnesGiveLinesWithARunningMean) {
  EXPECT_EQ(tap(90.0), "");
  EXPECT_EQ(tap(100.0), "");
  EXPECT_EQ(meanText, "");
  EXPECT_EQ(tap(100.5), "120.000 : 120.000\r\n");
  EXPECT_EQ(meanText, "120.000");
  EXPECT_EQ(tap(101.25), "80.000 : 100.000\r\n");
  EXPECT_EQ(meanText, "100.000");
}

TEST_F(TapSeries, LocaleSeparatorAndSlowTempo) {
  tap(0), tap(10);
  EXPECT_EQ(tap(10.5, ","), "120,000 : 120,000\r\n");
  ClearTaps();
  tap(0), tap(0);
  EXPECT_EQ(tap(120), ".500 : .500\r\n");
}

TEST_F(TapSeries, ClearStartsANewSeriesWhoseFirstMeanIsItsOwnTempo) {
  tap(1), tap(2), tap(2.5), tap(3);
  ClearTaps();
  EXPECT_EQ(tap(50), "");
  EXPECT_EQ(tap(51), "");
  EXPECT_EQ(tap(53), "30.000 : 30.000\r\n");
}

TEST_F(TapSeries, TapWithoutAPositiveIntervalChangesNothing) {
  tap(0), tap(100);
  EXPECT_EQ(tap(100.5), "120.000 : 120.000\r\n");
  EXPECT_EQ(tap(100.5), "");
  EXPECT_EQ(tap(99.0), "");
  EXPECT_EQ(meanText, "120.000");
  // Measured from 100.5, and the mean still counts two lines.
  EXPECT_EQ(tap(101.25), "80.000 : 100.000\r\n");
}

// 1.0004 shows as 1.000 and 1.0012 as 1.001: the mean of the shown values
// is 1.0005 (1.000 in a float sum), the mean of the exact ones 1.0008.
// Clock 0 is a reading like any other.
TEST_F(TapSeries, MeanAddsTheTemposAsShown) {
  tap(-5), tap(0);
  const double first = 60.0 / 1.0004;
  EXPECT_EQ(tap(first), "1.000 : 1.000\r\n");
  EXPECT_EQ(tap(first + 60.0 / 1.0012), "1.001 : 1.000\r\n");
}

TEST(FormatTempo, ThreeDecimalsHalfToEvenWithoutALoneLeadingZero) {
  EXPECT_EQ(formatTempo(120, "."), "120.000");
  EXPECT_EQ(formatTempo(1234.5678f, "."), "1234.568");
  EXPECT_EQ(formatTempo(10.5, "."), "10.500");
  EXPECT_EQ(formatTempo(0.5, "."), ".500");
  EXPECT_EQ(formatTempo(0, "."), ".000");
  EXPECT_EQ(formatTempo(-0.0007, "."), "-.001");
  EXPECT_EQ(formatTempo(-10.25, "."), "-10.250");
  EXPECT_EQ(formatTempo(0.0625, "."), ".062");
  EXPECT_EQ(formatTempo(0.1875, "."), ".188");
  EXPECT_EQ(formatTempo(0.5, ","), ",500");
  EXPECT_EQ(formatTempo(98.25, "\u066B"), "98\u066B250");
}

}  // namespace
}  // namespace melvo::modBPM
