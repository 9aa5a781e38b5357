// Statistics the pay analysis needs: moments, intervals and the chi-square
// test of the stop counts.
#pragma once

#include <cstdint>
#include <vector>

// Running sums of a per-spin quantity; exact in integers.
struct Moments {
  int64_t count = 0;
  int64_t sum = 0;
  // Long double: squares of jackpot-sized values over millions of spins.
  long double sumSquares = 0.0L;
};

// Adds one observation.
void addSample(Moments& moments, int64_t value);
// Sample mean; 0 for no samples.
double mean(const Moments& moments);
// Sample standard deviation (n - 1 in the denominator); 0 below two samples.
double standardDeviation(const Moments& moments);
// Half-width of the normal 95% interval of the mean.
double meanHalfWidth95(const Moments& moments);

struct Interval {
  double low = 0.0;
  double high = 0.0;
};
// Wilson 95% interval of a proportion; sound for small counts and for 0.
Interval wilson95(int64_t successes, int64_t trials);

// Regularised lower incomplete gamma P(a, x) and its complement Q(a, x).
double lowerGammaP(double a, double x);
double upperGammaQ(double a, double x);

struct ChiSquare {
  double statistic = 0.0;
  int32_t degreesOfFreedom = 0;
  double pValue = 1.0;
};
// Pearson test of counts against equal expected counts over all categories.
ChiSquare chiSquareUniform(const std::vector<int64_t>& counts);

// Pearson test that several rows of counts share one distribution; columns
// empty in every row are left out.
ChiSquare chiSquareHomogeneity(const std::vector<std::vector<int64_t>>& rows);

// 95% half-width from the spread of equal batch means (serial correlation check).
double batchMeansHalfWidth95(const std::vector<int64_t>& batchSums, int64_t batchSize);

constexpr double kZ95 = 1.959963984540054;
