/*
 * Supplies the statistics behind the report's intervals and uniformity tests. Samples are folded
 * into running count, sum and sum of squares, from which mean, deviation and half-width are
 * derived without keeping the samples. The chi-square tests turn their statistic into a p-value
 * through the upper incomplete gamma function, which picks a series or a continued fraction by
 * where x lies relative to a. Inputs too small for an estimate return early with a neutral result
 * instead of dividing by zero.
 */
#include "par_stats.h"

#include <cmath>
#include <limits>

void addSample(Moments& moments, int64_t value) {
  ++moments.count;
  moments.sum += value;
  // Both factors are widened before multiplying, so a large value cannot overflow the integer
  // type.
  moments.sumSquares += static_cast<long double>(value) * static_cast<long double>(value);
}

double mean(const Moments& moments) {
  if (moments.count == 0) return 0.0;
  return static_cast<double>(moments.sum) / static_cast<double>(moments.count);
}

double standardDeviation(const Moments& moments) {
  if (moments.count < 2) return 0.0;
  const long double n = static_cast<long double>(moments.count);
  const long double m = static_cast<long double>(moments.sum) / n;
  // Sample variance with n - 1: for 1, 2, 3 the sum is 6 and the squares 14, giving (14 - 3 * 4) /
  // 2 = 1.
  long double variance = (moments.sumSquares - n * m * m) / (n - 1.0L);
  if (variance < 0.0L) variance = 0.0L;  // rounding of a constant series
  return static_cast<double>(std::sqrt(variance));
}

double meanHalfWidth95(const Moments& moments) {
  if (moments.count < 2) return 0.0;
  return kZ95 * standardDeviation(moments) / std::sqrt(static_cast<double>(moments.count));
}

Interval wilson95(int64_t successes, int64_t trials) {
  if (trials <= 0) return {0.0, 1.0};
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = kZ95 * kZ95;
  // Pulls the observed share towards one half, more strongly the fewer the trials.
  const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
  const double spread = kZ95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
  // The ends are exact at the extremes; the formula only rounds near them.
  const double low = successes == 0 ? 0.0 : std::fmax(0.0, centre - spread);
  const double high = successes == trials ? 1.0 : std::fmin(1.0, centre + spread);
  return {low, high};
}

namespace {

constexpr int kMaxIterations = 10000;
constexpr double kEpsilon = 1e-15;
constexpr double kTiny = 1e-300;

// Series for P(a, x), converging fast for x < a + 1.
double gammaSeries(double a, double x) {
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < kMaxIterations; ++n) {
    // Each term follows from the last: for a = 1 and x = 1 they are 1, 1/2, 1/6 and so on, summing
    // to e - 1, which the factor below turns into 1 - 1/e.
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
  }
  // The powers and the gamma function are combined as logarithms, since each alone could overflow
  // for large a.
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Continued fraction for Q(a, x) (modified Lentz), for x >= a + 1.
double gammaContinuedFraction(double a, double x) {
  // At least 2 for the x this is called with, so the first division is sound.
  double b = x + 1.0 - a;
  double c = 1.0 / kTiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < kMaxIterations; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    // A denominator near zero is replaced by a tiny value so that the recurrence can go on.
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < kEpsilon) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double lowerGammaP(double a, double x) {
  if (x <= 0.0 || a <= 0.0) return 0.0;
  if (x < a + 1.0) return gammaSeries(a, x);
  return 1.0 - gammaContinuedFraction(a, x);
}

double upperGammaQ(double a, double x) {
  if (x <= 0.0 || a <= 0.0) return 1.0;
  if (x < a + 1.0) return 1.0 - gammaSeries(a, x);
  // Computed directly, not as 1 - P, so a very small p-value is not lost to rounding.
  return gammaContinuedFraction(a, x);
}

ChiSquare chiSquareUniform(const std::vector<int64_t>& counts) {
  ChiSquare result;
  if (counts.size() < 2) return result;
  int64_t total = 0;
  for (int64_t count : counts) total += count;
  if (total == 0) return result;
  const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
  for (int64_t count : counts) {
    const double diff = static_cast<double>(count) - expected;
    // For counts 10, 20, 30 the expected count is 20 and the statistic 5 + 0 + 5 = 10, with 2
    // degrees of freedom.
    result.statistic += diff * diff / expected;
  }
  result.degreesOfFreedom = static_cast<int32_t>(counts.size()) - 1;
  result.pValue = upperGammaQ(result.degreesOfFreedom / 2.0, result.statistic / 2.0);
  return result;
}

ChiSquare chiSquareHomogeneity(const std::vector<std::vector<int64_t>>& rows) {
  ChiSquare result;
  if (rows.size() < 2) return result;
  const size_t columns = rows[0].size();
  std::vector<double> rowTotals(rows.size(), 0.0);
  std::vector<double> columnTotals(columns, 0.0);
  double total = 0.0;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != columns) return result;
    for (size_t c = 0; c < columns; ++c) {
      rowTotals[r] += static_cast<double>(rows[r][c]);
      columnTotals[c] += static_cast<double>(rows[r][c]);
    }
    total += rowTotals[r];
  }
  int32_t usedRows = 0, usedColumns = 0;
  // Empty rows and columns carry no information and must not add degrees of freedom: a 2 by 3
  // table with one empty column counts as 2 by 2, so 1 degree.
  for (double t : rowTotals) usedRows += t > 0.0;
  for (double t : columnTotals) usedColumns += t > 0.0;
  if (usedRows < 2 || usedColumns < 2) return result;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < columns; ++c) {
      // The count expected if all rows shared the same column proportions; total is positive here
      // because two rows are in use.
      const double expected = rowTotals[r] * columnTotals[c] / total;
      if (expected <= 0.0) continue;
      const double diff = static_cast<double>(rows[r][c]) - expected;
      result.statistic += diff * diff / expected;
    }
  }
  result.degreesOfFreedom = (usedRows - 1) * (usedColumns - 1);
  result.pValue = upperGammaQ(result.degreesOfFreedom / 2.0, result.statistic / 2.0);
  return result;
}

double batchMeansHalfWidth95(const std::vector<int64_t>& batchSums, int64_t batchSize) {
  if (batchSums.size() < 2 || batchSize <= 0) return 0.0;
  Moments means;
  // Sums, not means, keep the moments in integers; scale afterwards.
  for (int64_t sum : batchSums) addSample(means, sum);
  const double sdOfSums = standardDeviation(means);
  // Dividing by the batch size turns the spread of sums into that of means: sums 100, 120, 140 of
  // 10 samples each have deviation 20, so the means have 2, then divided by the root of 3 batches.
  return kZ95 * sdOfSums / static_cast<double>(batchSize) / std::sqrt(static_cast<double>(batchSums.size()));
}
