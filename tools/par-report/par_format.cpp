/*
 * Turns counts, probabilities and p-values into report text, and reduces a BetTally to percentages
 * of the coins bet. The text helpers build on formatText or groupedCount, while the tally figures
 * divide a per-spin payout by tally.bet, so tables for different bets compare directly.
 */
#include "par_format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // Measures only. This pass uses up copy, because a va_list that has been walked can't be walked
  // again and the second call still needs args.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  return std::string(buffer.data(), static_cast<size_t>(length > 0 ? length : 0));
}

std::string groupedCount(int64_t value) {
  const bool negative = value < 0;
  const std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // (six left) and one before the 5 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string oneIn(double probability) {
  if (probability <= 0.0) return "never";
  const double odds = 1.0 / probability;
  if (odds < 10.0) return formatText("1 in %.2f", odds);
  return "1 in " + groupedCount(std::llround(odds));
}

std::string formatPValue(double p) {
  if (p <= 1e-300) return "< 1e-300";
  if (p < 0.001) return formatText("%.2e", p);
  return formatText("%.3f", p);
}

double rtpPercent(const BetTally& tally) { return 100.0 * mean(tally.payAt1000) / tally.bet; }

double rtpHalfWidthPercent(const BetTally& tally) { return 100.0 * meanHalfWidth95(tally.payAt1000) / tally.bet; }

double longRunRtpPercent(const BetTally& tally) { return 100.0 * mean(tally.payLongRun) / tally.bet; }

double longRunHalfWidthPercent(const BetTally& tally) {
  return 100.0 * meanHalfWidth95(tally.payLongRun) / tally.bet;
}

int64_t spinsNeededFor(const BetTally& tally, double halfWidthPercent) {
  const double sigmaPercent = 100.0 * standardDeviation(tally.payAt1000) / tally.bet;
  // Solves halfWidth = z × σ / √n for √n. With z at 1.96, a σ of 100% and a half-width of 0.5 give
  // 392, so 153,664 spins.
  const double n = kZ95 * sigmaPercent / halfWidthPercent;
  return static_cast<int64_t>(std::ceil(n * n));
}

double meanCycleTicks(const BetTally& tally) {
  return tally.spins > 0 ? static_cast<double>(tally.ticks) / static_cast<double>(tally.spins) : 0.0;
}
