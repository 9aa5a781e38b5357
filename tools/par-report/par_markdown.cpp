/*
 * Renders finished simulation results as one Markdown document. renderMarkdown passes a single
 * string through a chain of section writers, which append headings, prose and table rows to it in
 * reading order and leave the results untouched. Small cell helpers turn tallies into text, and
 * the statistics come from the shared interval and chi-square functions. Bet 3 is read as
 * results.bets[2], so the tallies must be stored in bet order. Much of the prose states rules and
 * figures as fixed text, which has to be kept in step with the simulation by hand.
 */
#include <cmath>
#include <string>
#include <vector>

#include "par_format.h"
#include "par_report.h"

namespace {

// Feeds the spins-needed column only. The prose and the column heading in writeHeadline spell out
// 0.5 themselves, so a new target means editing them too.
constexpr double kTargetHalfWidth = 0.5;  // percentage points
// Stop indices are resting positions divided by the symbol height, the same mapping the tallies'
// stop arrays are indexed by here. It marks the D column and picks out the D shares.
constexpr int32_t kDStop = restingPosition(kAnyOneLetter) / kSymbolHeight;

// Joined by commas without spaces, so the list stays a single argument in the command line that
// writeHeader prints. With %g, delays of 0.5 and 1 give "0.5,1".
std::string delayList(const std::vector<double>& delays) {
  std::string out;
  for (size_t i = 0; i < delays.size(); ++i) out += (i ? "," : "") + formatText("%g", delays[i]);
  return out;
}

std::string rtpCell(double value, double halfWidth) { return formatText("%.2f%% ± %.2f", value, halfWidth); }

// The Wilson interval is generally not centred on the measured share, so the cell prints both ends
// instead of a ± figure. With no spins the share is shown as 0 and nothing is divided.
std::string proportionCell(int64_t count, int64_t spins) {
  const Interval ci = wilson95(count, spins);
  const double p = spins ? static_cast<double>(count) / spins : 0.0;
  return formatText("%.2f%% (%.2f – %.2f)", 100.0 * p, 100.0 * ci.low, 100.0 * ci.high);
}

std::string hitCell(const BetTally& tally) { return proportionCell(tally.hits, tally.spins); }

// Copies the counts from index first onward into the vector form the chi-square functions take: 0
// keeps all the stops, 1 leaves out the rare index 0.
std::vector<int64_t> countsOf(const std::array<int64_t, kStopIndices>& counts, int32_t first) {
  return std::vector<int64_t>(counts.begin() + first, counts.end());
}

int64_t sumOf(const std::array<int64_t, kStopIndices>& counts) {
  int64_t total = 0;
  for (int64_t count : counts) total += count;
  return total;
}

// Stop counts of the three main runs together: the bet changes only the pay.
std::array<std::array<int64_t, kStopIndices>, kParReels> pooledStops(const ParResults& results) {
  // The braces zero the counts, which the += below relies on.
  std::array<std::array<int64_t, kStopIndices>, kParReels> pooled{};
  for (const BetTally& tally : results.bets)
    for (int32_t reel = 0; reel < kParReels; ++reel)
      for (int32_t stop = 0; stop < kStopIndices; ++stop) pooled[reel][stop] += tally.stops[reel][stop];
  return pooled;
}

// The stricter limit has to come first: a p of 0.0004 is below both. The closing sentence of
// writeDelays uses the same two limits, so change them together.
std::string verdict(const ChiSquare& test) {
  if (test.pValue < 0.001) return "far from uniform";
  if (test.pValue < 0.05) return "not uniform at the 5% level";
  return "consistent with uniform";
}

// Appends one table row whose cells must match the header in writeStops: the label, one share per
// stop index, then five cells for the two tests and the finding. Zero counts print as 0.00 shares.
void stopRow(std::string& out, const std::string& label, const std::array<int64_t, kStopIndices>& counts) {
  const int64_t total = sumOf(counts);
  out += "| " + label + " |";
  for (int64_t count : counts) out += formatText(" %.2f |", total ? 100.0 * count / total : 0.0);
  // Two tests on the same counts: index 0 is so rarely reached that it can make the full test fail
  // by itself, and the second shows whether the other ten are even among themselves. The finding
  // follows the full test.
  const ChiSquare all = chiSquareUniform(countsOf(counts, 0));
  const ChiSquare upper = chiSquareUniform(countsOf(counts, 1));
  out += formatText(" %.1f (%d) | %s | %.1f (%d) | %s | %s |\n", all.statistic, all.degreesOfFreedom,
                    formatPValue(all.pValue).c_str(), upper.statistic, upper.degreesOfFreedom,
                    formatPValue(upper.pValue).c_str(), verdict(all).c_str());
}

// Records what is needed to repeat the run. The empty header row is there because a Markdown table
// needs one before its separator line.
void writeHeader(std::string& out, const ParResults& results) {
  const ParConfig& config = results.config;
  out += "# Pay analysis of Torvel Slots\n\n";
  out += "Computed by playing the game's own rule code, not a second copy of the rules. "
         "Regenerate with `tools/par-report.sh`; the same seed and commit give the same figures.\n\n";
  out += "| | |\n|---|---|\n";
  out += "| Commit | " + config.commit + " |\n";
  out += formatText("| Seed | %llu |\n", static_cast<unsigned long long>(config.seed));
  out += "| Spins per bet | " + groupedCount(config.spinsPerBet) + " |\n";
  // The casts match the arguments to %lld and %llu whatever type the platform uses for 64-bit
  // integers; a variadic call does no conversion to the format's type.
  out += formatText("| Command | `par-report --spins %lld --seed %llu --delays %s` |\n",
                    static_cast<long long>(config.spinsPerBet), static_cast<unsigned long long>(config.seed),
                    delayList(config.pressDelays).c_str());
  // Run time is measured, so it differs between otherwise equal runs. Leaving it optional lets the
  // same seed and commit produce an identical document.
  if (config.includeRunTime) out += formatText("| Run time | %.1f s |\n", results.runSeconds);
  out += "\n";
}

// Mixes fixed prose with figures taken from the configuration and the results. Stop index 9, the
// 60 in the delay formula and the seeding formulas are plain text, so a change to those rules does
// not reach this section by itself.
void writeMethod(std::string& out, const ParResults& results) {
  const ParConfig& config = results.config;
  const PlayerModel& player = config.player;
  // Index 2 is bet 3, the bet that the spin rate sentence below names.
  const double cycle = meanCycleTicks(results.bets[2]);
  out += "## How the spins are played\n\n";
  out += "- Rules: the game's `handleControls`, `startSpin`, `updateReels` and `evaluatePayout`, driven as the frame "
         "loop drives them. Each tick runs `updateReels` and then adds 1 to the jackpot; between ticks "
         "`handleControls` takes the on-screen button actions (bet one, once per coin bet, then spin; SPIN when the "
         "stop is armed). Nothing is drawn and the sound engine is never started, so the effects are silent no-ops.\n";
  out += "- Generator: the game's own MT19937 (`rnd01`), which `startSpin` reseeds from `clockSeconds()` (high XOR "
         "low 32 bits of the reading) at every spin. The clock is simulated: it reads a session's start plus its ticks "
         "so far / 60 s, so every spin's seed is the simulated time of its SPIN press.\n";
  // The arguments follow the placeholders in order: session size, clock start of session 0,
  // session spacing in seconds and in days, longest session in days. The last goes from ticks to
  // seconds to days, so at 60 ticks a second 5,184,000 ticks print as 1.0.
  out += formatText(
      "- Sessions: each run is played as sessions of %s spins (the last may be shorter), each from a freshly "
      "started game with the reels at position 0; within a session every spin starts where the last one rested. "
      "Session c starts its clock at %.3f s + c × %s s (%.1f days; the first figure is 3600 + (splitMix64(seed) "
      "mod 86,400,000) / 1000), and the longest session here took %.1f days of simulated play, so no two sessions "
      "share a clock reading. Every run uses the same sessions, so bets 1 to 3 see the same reels. Coins are "
      "topped up before every spin, so the player never runs dry.\n",
      groupedCount(config.spinsPerChunk).c_str(), chunkClockStart(config.seed, 0),
      groupedCount(static_cast<int64_t>(kChunkClockSpacing)).c_str(), kChunkClockSpacing / 86400.0,
      static_cast<double>(results.longestSessionTicks) / kTicksPerSecond / 86400.0);
  out += "- Jackpot: it carries over from session to session. It never changes where the reels stop, so a "
         "session's first five D's is paid what the jackpot had grown by in the sessions before it as well, as in "
         "one continuous game.\n";
  out += "- Threads: the sessions of all runs are shared out among threads and merged in session order, so no "
         "figure depends on the number of threads.\n";
  out += "- Engine: the spins are computed in closed form (a reel moves a whole number of pixels every tick at a "
         "constant speed, and how it slows down depends only on its speed's whole part, how its fraction rounds "
         "and where it starts), which the tests check spin by spin against the routines above played tick by "
         "tick; where a speed's fraction lies too close to a half for one rounding rule, the engine plays those "
         "routines itself. `--engine reference` plays every tick with the routines and writes the same files.\n";
  out += formatText(
      "- Player: bets and presses SPIN %.2f s after the reels come to rest. When the stop is armed (a reel rested on "
      "stop index 9) every later reel waits for SPIN; the player presses after %.2f s plus an exponential delay of "
      "mean %.2f s, counted from the moment that reel starts waiting. A press lands in the loop passes after "
      "floor(delay × 60) more ticks and the reel reacts on the next tick. The player's delays come from a separate "
      "MT19937-64, seeded in session c with splitMix64(seed + c), so they never disturb the game's generator.\n",
      player.gapSeconds, player.reactionSeconds, player.jitterMeanSeconds);
  // At 60 ticks a second, an average cycle of 432 ticks prints as 7.20 s and 500 spins per hour.
  // meanCycleTicks gives 0 when nothing was played, hence the guard on the last division.
  out += formatText("- Spin rate: a spin cycle (wait, spin, stop) takes %.1f ticks on average at bet 3, %.2f s, "
                    "that is %.0f spins per hour.\n\n",
                    cycle, cycle / kTicksPerSecond, cycle > 0 ? 3600.0 * kTicksPerSecond / cycle : 0.0);
}

// Writes two tables over the same tallies: first the returns and hit rates, then how precise those
// returns are.
void writeHeadline(std::string& out, const ParResults& results) {
  out += "## Return to player and hit frequency\n\n";
  out += "RTP is the return per coin bet. The jackpot is counted at its start value of 1000, and separately at its "
         "long-run average: it grows by 1 coin every tick (60 per second) whatever happens, and every coin it grows "
         "by is paid out by some later five-D spin, so over a long run of bet-3 play five D's return "
         "1000 × P(five D) + (ticks per spin) coins per spin. Only bet 3 counts five reels, so bets 1 and 2 can "
         "never win it. A hit is any spin that pays, the bet back for a lone D included. Intervals are 95%.\n\n";
  out += "| Bet | Spins | Hit frequency | Pays more than the bet | RTP, jackpot at 1000 | "
         "RTP, jackpot at its long-run average |\n";
  out += "|---|---|---|---|---|---|\n";
  for (const BetTally& tally : results.bets) {
    // The long-run figure credits the jackpot's growth to the player, which makes sense only where
    // five reels count. The other bets get a note in place of a number that would repeat the
    // column before it.
    const std::string longRun = tally.bet == 3
                                    ? rtpCell(longRunRtpPercent(tally), longRunHalfWidthPercent(tally))
                                    : std::string("same (cannot win it)");
    // The strings behind these c_str() calls are temporaries that live until the end of the full
    // statement, so the pointers hold while formatText reads them.
    out += formatText("| %d | %s | %s | %s | %s | %s |\n", tally.bet, groupedCount(tally.spins).c_str(),
                      hitCell(tally).c_str(), proportionCell(tally.winsAboveBet, tally.spins).c_str(), rtpCell(rtpPercent(tally), rtpHalfWidthPercent(tally)).c_str(),
                      longRun.c_str());
  }
  out += "\nPrecision of the RTP with the jackpot at 1000. The spins needed for a half-width of ±0.5 percentage "
         "points follow from the per-spin spread: N = (1.96 σ / 0.5)², σ the standard deviation of the payout per "
         "coin bet, in percent. The batch-means half-width (100 consecutive batches) checks that chaining the "
         "spins does not make the plain interval too narrow.\n\n";
  out += "| Bet | σ per coin bet | Spins needed for ±0.5 pp | Half-width achieved | Batch-means half-width |\n";
  out += "|---|---|---|---|---|\n";
  for (const BetTally& tally : results.bets) {
    // Scaled to percent per coin bet just as rtpHalfWidthPercent does, so the last two columns can
    // be compared directly. A clearly wider batch figure would mean successive spins are
    // correlated.
    const double bm = 100.0 * batchMeansHalfWidth95(tally.batchSumsAt1000, tally.batchSize) / tally.bet;
    out += formatText("| %d | %.1f%% | %s | ±%.3f pp | ±%.3f pp |\n", tally.bet,
                      100.0 * standardDeviation(tally.payAt1000) / tally.bet,
                      groupedCount(spinsNeededFor(tally, kTargetHalfWidth)).c_str(), rtpHalfWidthPercent(tally), bm);
  }
  // A relative link: rtp.svg has to lie in the same directory as the report to be shown.
  out += "\n![RTP per bet and press delay](rtp.svg)\n\n";
}

// Sets the measured five-D rate beside the rate expected from the single reels, then derives what
// the jackpot is worth. Uses the bet 3 tally alone, since no other bet counts five reels.
void writeJackpot(std::string& out, const ParResults& results) {
  const BetTally& tally = results.bets[2];
  const double n = static_cast<double>(tally.spins);
  const double p = n > 0 ? tally.jackpotHits / n : 0.0;
  const Interval ci = wilson95(tally.jackpotHits, tally.spins);
  // Multiplies the D share of each reel. Shares of 1/11 on five reels would give 1 in 161,051. A
  // gap between this and the measured odds points to reels that do not stop independently, or to
  // chance when few jackpots were seen. A reel without counts makes the product 0, which prints as
  // "never".
  double product = 1.0;
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    const int64_t total = sumOf(tally.stops[reel]);
    product *= total ? static_cast<double>(tally.stops[reel][kDStop]) / total : 0.0;
  }
  const double cycle = meanCycleTicks(tally);
  out += "## Jackpot (five D's, bet 3)\n\n";
  out += "| | |\n|---|---|\n";
  out += formatText("| Five D's seen | %lld in %s spins |\n", static_cast<long long>(tally.jackpotHits),
                    groupedCount(tally.spins).c_str());
  // Odds are the reciprocal of the probability, so the bounds swap: the high end of the interval
  // gives the shorter odds and is printed first. A lower bound of 0 prints as "never".
  out += "| Odds per spin | " + oneIn(p) + " (95% CI " + oneIn(ci.high) + " to " + oneIn(ci.low) + ") |\n";
  out += "| Odds from the reels' D shares, as if reels were independent | " + oneIn(product) + " |\n";
  // With no jackpot seen there is no mean to take, so the row is left out rather than dividing by
  // zero.
  if (tally.jackpotHits > 0) {
    out += "| Mean jackpot paid in this run | " +
           groupedCount(std::llround(static_cast<double>(tally.jackpotPaid) / tally.jackpotHits)) + " coins |\n";
  }
  if (p > 0) {
    // Wins are 1 / p spins apart on average, and the jackpot gains a coin per tick in between. A
    // cycle of 400 ticks and odds of 1 in 100,000 give 1000 + 40,000,000 coins.
    out += "| Long-run average jackpot when won, 1000 + ticks per spin / P(five D) | " +
           groupedCount(std::llround(kJackpotStartValue + cycle / p)) + " coins |\n";
  }
  // Uses the coins really handed out, so a few large jackpots can move it far from the headline
  // figures.
  out += formatText("| RTP at bet 3 with the jackpots as actually paid in this run | %.2f%% |\n\n",
                    tally.spins ? 100.0 * tally.returnedActual / (n * tally.bet) : 0.0);
}

// One row per reel from the pooled counts, plus a row for reels the player stopped. The header is
// built from kStopIndices, but the prose names 11 indices and the wrap to 850 as fixed text.
void writeStops(std::string& out, const ParResults& results) {
  out += "## Stop indices per reel\n\n";
  out += "Share (%) of spins ending on each stop index, all three bets together (the bet changes only what is "
         "paid). Chi-square against uniform over all 11 indices, and over 1 to 10 alone (index 0 needs a position of "
         "exactly 0, which the wrap to 850 makes rare). The rules promise no particular distribution; this is what "
         "they give.\n\n";
  out += "| Reel |";
  for (int32_t stop = 0; stop < kStopIndices; ++stop) out += formatText(" %d%s |", stop, stop == kDStop ? " (D)" : "");
  // Five headings follow the stop columns, matching the five closing cells of stopRow. The
  // separator line needs the same number of columns as the header, or Markdown won't render the
  // table: one for the label, one per stop, five here.
  out += " χ² (df), 0–10 | p | χ² (df), 1–10 | p | Finding |\n|---|";
  for (int32_t stop = 0; stop < kStopIndices; ++stop) out += "---|";
  out += "---|---|---|---|---|\n";
  const auto pooled = pooledStops(results);
  for (int32_t reel = 0; reel < kParReels; ++reel) stopRow(out, formatText("%d", reel), pooled[reel]);
  // Pressed stops are tallied without regard to which reel it was, so they are summed over the
  // bets into a single row.
  std::array<int64_t, kStopIndices> pressed{};
  for (const BetTally& tally : results.bets)
    for (int32_t stop = 0; stop < kStopIndices; ++stop) pressed[stop] += tally.pressedStops[stop];
  // Without a press there is no distribution to test, so the row is dropped.
  if (sumOf(pressed) > 0) stopRow(out, "stopped by SPIN", pressed);
  out += "\n![Stop index shares per reel](stops.svg)\n\n";
}

// Breaks one bet's return down by combination. The points column divides by coins bet, the last
// column by coins returned: if 100 spins at bet 2 return 180 coins and a class accounts for 50 of
// them, it shows 25.000 and 27.78%.
void writeClasses(std::string& out, const BetTally& tally) {
  const double coins = static_cast<double>(tally.spins) * tally.bet;
  out += formatText("### Bet %d\n\n", tally.bet);
  out += "| Combination | Spins | How often | Pays | Share of RTP (pp), jackpot at 1000 | Share of return |\n";
  out += "|---|---|---|---|---|---|\n";
  int64_t countSum = 0;
  for (int32_t cls = 0; cls < kClassCount; ++cls) {
    const ClassTally& row = tally.classes[cls];
    // A class that never came up has no lowest or highest payout to print. Skipping it also leaves
    // the totals unchanged.
    if (row.count == 0) continue;
    countSum += row.count;
    // The jackpot is shown as a range even if it was won once, because its amount depends on when
    // it falls. Other classes print one number when the lowest and highest payouts agree, and a
    // range otherwise.
    const std::string pays = cls == kJackpotClass ? formatText("jackpot (%s to %s)", groupedCount(row.minPayout).c_str(),
                                                               groupedCount(row.maxPayout).c_str())
                             : row.minPayout == row.maxPayout
                                 ? groupedCount(row.minPayout)
                                 : groupedCount(row.minPayout) + " to " + groupedCount(row.maxPayout);
    const double share = tally.payAt1000.sum ? 100.0 * row.returnedAt1000 / tally.payAt1000.sum : 0.0;
    out += "| " + payClassName(cls) + " | " + groupedCount(row.count) + " | " +
           oneIn(static_cast<double>(row.count) / tally.spins) + " | " + pays + " | " +
           formatText("%.3f", coins > 0 ? 100.0 * row.returnedAt1000 / coins : 0.0) + " | " +
           formatText("%.2f%%", share) + " |\n";
  }
  // The count is summed from the rows above instead of copied from tally.spins, so a spin that was
  // left unclassed would show up as a difference. The RTP comes from the payout mean, which the
  // points column should add up to.
  out += formatText("| all | %s | | | %.3f | 100%% |\n\n", groupedCount(countSum).c_str(), rtpPercent(tally));
}

// Compares bet 3 under different press timings, starting with the main run and its random delay.
// With no delay runs the whole section is omitted, heading included.
void writeDelays(std::string& out, const ParResults& results) {
  if (results.delays.empty()) return;
  out += "## The armed stop and the player's timing\n\n";
  out += "Bet 3 played again with a fixed press delay (no random part), same seed. If timing gave the player "
         "control, the RTP or the stops of the reels stopped by SPIN would move with the delay. A press stops the "
         "waiting reel dead at its full speed of 30 to 34 pixels per tick, and it then creeps to the next symbol "
         "boundary; a symbol is 85 pixels, so the reel passes one in under 3 ticks (50 ms) and a press would have "
         "to be right to the frame to pick a letter.\n\n";
  out += "| Press delay | RTP, jackpot at 1000 | Hit frequency | Spins with a SPIN stop | Reels stopped by SPIN | "
         "of them on D | χ² (df) of their stops vs uniform, p |\n";
  out += "|---|---|---|---|---|---|---|\n";
  // Builds a row for any bet 3 tally, so the main run and the fixed delays are worked out alike.
  // Armed spins are counted per spin but pressed stops per reel, and one spin can hold several of
  // those, so the two columns need not agree.
  auto row = [&out](const std::string& label, const BetTally& tally) {
    const int64_t pressed = sumOf(tally.pressedStops);
    const ChiSquare test = chiSquareUniform(countsOf(tally.pressedStops, 0));
    out += "| " + label + " | " + rtpCell(rtpPercent(tally), rtpHalfWidthPercent(tally)) + " | " + hitCell(tally) +
           " | " + formatText("%.2f%%", tally.spins ? 100.0 * tally.armedSpins / tally.spins : 0.0) + " | " +
           groupedCount(pressed) + " | " +
           formatText("%.2f%%", pressed ? 100.0 * tally.pressedStops[kDStop] / pressed : 0.0) + " | " +
           formatText("%.1f (%d), %s", test.statistic, test.degreesOfFreedom, formatPValue(test.pValue).c_str()) +
           " |\n";
  };
  const PlayerModel& player = results.config.player;
  row(formatText("%.2f s + exp(mean %.2f s) (main runs)", player.reactionSeconds, player.jitterMeanSeconds),
      results.bets[2]);
  // Starting both ends at the main run makes the reported spread cover that row as well as the
  // fixed delays.
  double lowest = rtpPercent(results.bets[2]);
  double highest = lowest;
  // One row of stop counts per timing, the main run first. Every row keeps all the stop indices,
  // so that a column means the same stop throughout the homogeneity test.
  std::vector<std::vector<int64_t>> pressedRows = {countsOf(results.bets[2].pressedStops, 0)};
  for (const DelayResult& delay : results.delays) {
    row(formatText("%g s", delay.delaySeconds), delay.tally);
    lowest = std::fmin(lowest, rtpPercent(delay.tally));
    highest = std::fmax(highest, rtpPercent(delay.tally));
    pressedRows.push_back(countsOf(delay.tally.pressedStops, 0));
  }
  out += formatText("\nThe RTP at bet 3 spans %.2f%% to %.2f%% across these press timings, a spread of %.2f "
                    "percentage points against a half-width of ±%.2f for each figure.",
                    lowest, highest, highest - lowest, rtpHalfWidthPercent(results.bets[2]));
  // Asks whether the timings share one distribution, whatever its shape. The uniformity tests in
  // the rows can't answer that: all of them could fail in the same way while timing had no effect.
  const ChiSquare same = chiSquareHomogeneity(pressedRows);
  // formatPValue supplies its own "<" at or below 1e-300, so the "= " is added only above that
  // limit; the two cutoffs must stay equal. The final argument completes the phrase "so the
  // timing", so its alternatives have to read on from there.
  out += formatText(" Whether the stops of the reels stopped by SPIN have one distribution under all these "
                    "timings (chi-square test of homogeneity): χ² = %.1f, %d degrees of freedom, p %s, so the "
                    "timing %s.\n\n",
                    same.statistic, same.degreesOfFreedom,
                    (std::string(same.pValue <= 1e-300 ? "" : "= ") + formatPValue(same.pValue)).c_str(),
                    same.pValue < 0.001 ? "measurably shifts which letters the pressed reels land on"
                    : same.pValue < 0.05 ? "shifts the pressed reels' letters at the 5% level"
                                         : "shows no effect on where the pressed reels land");
}

}  // namespace

// Fixes the order of the sections. Each writer ends its part with a blank line, which the next
// heading or table relies on.
std::string renderMarkdown(const ParResults& results) {
  std::string out;
  writeHeader(out, results);
  writeMethod(out, results);
  writeHeadline(out, results);
  writeJackpot(out, results);
  writeStops(out, results);
  // Written here and not in writeClasses, which runs once per bet and adds only a subheading and a
  // table below this shared introduction.
  out += "## Winning combinations\n\n";
  out += "A combination is classed by its longest run of one letter on the counted reels (three to five), else by a "
         "D anywhere (paid the bet back), else no win. The amounts are what `evaluatePayout` paid; the shares add up "
         "to the RTP with the jackpot at 1000.\n\n";
  for (const BetTally& tally : results.bets) writeClasses(out, tally);
  writeDelays(out, results);
  return out;
}
