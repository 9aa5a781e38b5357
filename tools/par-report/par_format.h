// Number formatting and derived figures shared by the report writers.
#pragma once

#include <cstdint>
#include <string>

#include "par_sim.h"

// printf-style formatting into a string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 1234567 -> "1,234,567".
std::string groupedCount(int64_t value);
// "1 in 1,331"; "never" for a zero probability.
std::string oneIn(double probability);
// p-values: fixed digits, or "< 1e-300" once they underflow.
std::string formatPValue(double p);

// RTP in percent with the jackpot counted at 1000, and its 95% half-width.
double rtpPercent(const BetTally& tally);
double rtpHalfWidthPercent(const BetTally& tally);
// Long-run RTP: the jackpot returns every coin it grew by (bet 3 only).
double longRunRtpPercent(const BetTally& tally);
double longRunHalfWidthPercent(const BetTally& tally);
// Spins needed for a 95% half-width of halfWidthPercent on the RTP.
int64_t spinsNeededFor(const BetTally& tally, double halfWidthPercent);
double meanCycleTicks(const BetTally& tally);
