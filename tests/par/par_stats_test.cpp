#include "par_stats.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct PValueCase {
  int32_t degreesOfFreedom;
  double statistic;
  double pValue;
};

// Upper tail of the chi-square distribution at textbook quantiles; the small
// and large statistics take the series and the continued-fraction branches.
TEST(ChiSquarePValue, MatchesTabulatedQuantiles) {
  const PValueCase cases[] = {
      {1, 3.841459, 0.05},   {2, 5.991465, 0.05},  {9, 21.665994, 0.01}, {10, 18.307038, 0.05},
      {10, 2.558212, 0.99},  {10, 29.588298, 0.001}, {4, 0.710723, 0.95}, {30, 43.772972, 0.05},
  };
  for (const PValueCase& c : cases) {
    EXPECT_NEAR(upperGammaQ(c.degreesOfFreedom / 2.0, c.statistic / 2.0), c.pValue, c.pValue * 1e-5)
        << "df " << c.degreesOfFreedom << " x " << c.statistic;
  }
}

TEST(ChiSquarePValue, TwoDegreesOfFreedomIsExponential) {
  for (double x : {0.1, 1.0, 3.0, 10.0, 50.0, 400.0}) {
    EXPECT_NEAR(upperGammaQ(1.0, x / 2.0), std::exp(-x / 2.0), std::exp(-x / 2.0) * 1e-9) << x;
    EXPECT_NEAR(lowerGammaP(1.0, x / 2.0) + upperGammaQ(1.0, x / 2.0), 1.0, 1e-12) << x;
  }
  // Far in the tail the value underflows to zero rather than going negative.
  EXPECT_GE(upperGammaQ(5.0, 1e6), 0.0);
  EXPECT_LT(upperGammaQ(5.0, 1e6), 1e-300);
}

TEST(ChiSquareUniform, HandWorkedCounts) {
  // Expected 20 each: (100 + 0 + 100) / 20 = 10 on 2 degrees of freedom.
  const ChiSquare test = chiSquareUniform({10, 20, 30});
  EXPECT_DOUBLE_EQ(test.statistic, 10.0);
  EXPECT_EQ(test.degreesOfFreedom, 2);
  EXPECT_NEAR(test.pValue, std::exp(-5.0), 1e-12);

  const ChiSquare even = chiSquareUniform({7, 7, 7, 7});
  EXPECT_DOUBLE_EQ(even.statistic, 0.0);
  EXPECT_DOUBLE_EQ(even.pValue, 1.0);
}

TEST(ChiSquareHomogeneity, HandWorkedTable) {
  // Rows and columns of 30 each, expected 15 in every cell: 4 * 25 / 15.
  const ChiSquare test = chiSquareHomogeneity({{10, 20, 0}, {20, 10, 0}});
  EXPECT_NEAR(test.statistic, 100.0 / 15.0, 1e-12);
  EXPECT_EQ(test.degreesOfFreedom, 1);  // the empty column is left out
  EXPECT_NEAR(test.pValue, std::erfc(std::sqrt(test.statistic / 2.0)), 1e-9);

  // Proportional rows share one distribution whatever their totals.
  const ChiSquare same = chiSquareHomogeneity({{5, 10, 15}, {50, 100, 150}});
  EXPECT_NEAR(same.statistic, 0.0, 1e-9);
  EXPECT_EQ(same.degreesOfFreedom, 2);
  EXPECT_NEAR(same.pValue, 1.0, 1e-9);
}

TEST(Moments, MeanSpreadAndInterval) {
  Moments moments;
  for (int64_t value : {2, 4, 4, 4, 5, 5, 7, 9}) addSample(moments, value);
  EXPECT_DOUBLE_EQ(mean(moments), 5.0);
  EXPECT_NEAR(standardDeviation(moments), std::sqrt(32.0 / 7.0), 1e-12);
  EXPECT_NEAR(meanHalfWidth95(moments), kZ95 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0), 1e-12);

  Moments constant;
  for (int i = 0; i < 1000; ++i) addSample(constant, 3141);
  EXPECT_DOUBLE_EQ(standardDeviation(constant), 0.0);
}

TEST(Wilson, KnownIntervalsAndZeroCount) {
  const Interval half = wilson95(50, 100);
  EXPECT_NEAR(half.low, 0.4038, 1e-4);
  EXPECT_NEAR(half.high, 0.5962, 1e-4);
  const Interval none = wilson95(0, 1000);
  EXPECT_DOUBLE_EQ(none.low, 0.0);
  EXPECT_NEAR(none.high, kZ95 * kZ95 / (1000 + kZ95 * kZ95), 1e-9);
}

TEST(BatchMeans, SpreadOfBatchSums) {
  EXPECT_DOUBLE_EQ(batchMeansHalfWidth95({40, 40, 40, 40}, 10), 0.0);
  // Batch means 1 and 3: sd sqrt(2), over sqrt(2) batches.
  EXPECT_NEAR(batchMeansHalfWidth95({10, 30}, 10), kZ95, 1e-12);
}

}  // namespace
