// The whole pay analysis: runs every bet and press delay, then writes the
// Markdown report and its SVG charts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <functional>
#include <vector>

#include "par_sim.h"

// Enough spins for a 95% half-width of 0.5 percentage points on the RTP of
// every bet: a 2,000,000-spin pilot measured a spread of 806% per coin at
// bet 3 (the 3141 and 2718 prizes), which needs (1.96 * 806 / 0.5)^2, about
// 10 million; the margin covers the spread's own uncertainty. The report
// shows the figure each run needed and achieved.
constexpr int64_t kDefaultSpinsPerBet = 12000000;
constexpr uint64_t kDefaultSeed = 20140101;
// 2^17 spins a session: about 11 days of simulated play, a quarter of the
// clock spacing between sessions, and enough sessions to keep every core busy.
constexpr int64_t kDefaultSpinsPerChunk = 131072;

struct ParConfig {
  int64_t spinsPerBet = kDefaultSpinsPerBet;
  uint64_t seed = kDefaultSeed;
  PlayerModel player;
  // Fixed press delays in seconds (no jitter) compared at bet 3.
  std::vector<double> pressDelays = {0.0, 0.5, 2.0};
  std::string commit = "unknown";
  // Off in tests: the only line that differs between identical runs.
  bool includeRunTime = true;
  // Spins per session; fixed, so the figures never depend on the threads.
  int64_t spinsPerChunk = kDefaultSpinsPerChunk;
  // Neither changes a figure: the engines agree spin by spin.
  int32_t threads = 1;
  ParEngine engine = ParEngine::Fast;
};

struct DelayResult {
  double delaySeconds = 0.0;
  BetTally tally;
};

struct ParResults {
  ParConfig config;
  std::array<BetTally, 3> bets;
  std::vector<DelayResult> delays;
  // Simulated ticks of the longest session of any run.
  int64_t longestSessionTicks = 0;
  double runSeconds = 0.0;
};

// Called after each finished run with a short description; may be empty.
using ParProgress = std::function<void(const std::string&)>;

// Runs bets 1 to 3 with the configured player, then bet 3 at each fixed delay,
// their sessions shared out among config.threads threads.
ParResults runParAnalysis(const ParConfig& config, const ParProgress& progress = {});

std::string renderMarkdown(const ParResults& results);
// RTP per bet and per press delay with 95% interval bars.
std::string renderRtpSvg(const ParResults& results);
// Share of each stop index per reel against the uniform share.
std::string renderStopsSvg(const ParResults& results);

// Writes par-report.md, rtp.svg and stops.svg into dir (created if missing).
bool writeParReport(const ParResults& results, const std::string& dir, std::string& error);

// Parses "0,0.5,2" into seconds; false on anything else.
bool parseDelayList(const std::string& text, std::vector<double>& delays);
