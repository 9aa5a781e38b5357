/*
 * Turns one configuration into merged pay figures and writes them out as a report. The runs are
 * cut into sessions that worker threads play in whatever order they take them; after the join, the
 * calling thread merges them in session order, so scheduling does not affect the figures. Writing
 * is a separate step that works from the merged results, and a strict parser supplies the list of
 * press delays that adds runs.
 */
#include "par_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "par_format.h"

ParResults runParAnalysis(const ParConfig& config, const ParProgress& progress) {
  const auto started = std::chrono::steady_clock::now();
  ParResults results;
  results.config = config;
  std::vector<RunConfig> runs;
  for (int32_t bet = 1; bet <= 3; ++bet) {
    RunConfig run;
    run.bet = bet;
    run.spins = config.spinsPerBet;
    run.seed = config.seed;
    run.player = config.player;
    run.spinsPerChunk = config.spinsPerChunk;
    run.engine = config.engine;
    runs.push_back(run);
  }
  for (double delay : config.pressDelays) {
    // The first pass copies the bet 3 run, later ones the previous delay run; the two fields that
    // differ are overwritten below, so bet, seed and gap stay equal.
    RunConfig run = runs.back();
    run.player.reactionSeconds = delay;
    run.player.jitterMeanSeconds = 0.0;
    runs.push_back(run);
  }

  // Every session of every run is one task; each result has its own slot.
  struct Task {
    size_t run;
    int64_t chunk;
  };
  std::vector<Task> tasks;
  std::vector<std::vector<SessionResult>> sessions(runs.size());
  for (size_t run = 0; run < runs.size(); ++run) {
    // Every slot exists before a thread starts, so no vector moves while workers write. With the
    // defaults, 12000000 / 131072 rounds up to 92 sessions per run.
    sessions[run].resize(static_cast<size_t>(chunkCount(runs[run])));
    for (int64_t chunk = 0; chunk < chunkCount(runs[run]); ++chunk) tasks.push_back({run, chunk});
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < tasks.size(); i = next++) {
      const Task& task = tasks[i];
      sessions[task.run][static_cast<size_t>(task.chunk)] = playSession(chunkSession(runs[task.run], task.chunk));
    }
  };
  std::vector<std::thread> pool;
  const size_t threads = static_cast<size_t>(std::max<int32_t>(1, config.threads));
  // Counts from 1 because the calling thread works too; there are never more workers than tasks.
  for (size_t i = 1; i < std::min(threads, tasks.size()); ++i) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();

  for (size_t run = 0; run < runs.size(); ++run) {
    BetTally tally = emptyRunTally(runs[run]);
    // The jackpot growth passes from session to session within a run, so it restarts here and the
    // merge must go in order.
    int64_t carry = 0;
    for (const SessionResult& session : sessions[run]) {
      mergeSession(tally, carry, session);
      results.longestSessionTicks = std::max(results.longestSessionTicks, session.tally.ticks);
    }
    if (run < 3) {
      results.bets[run] = std::move(tally);
      if (progress) progress(formatText("bet %d: RTP %.2f%%", runs[run].bet, rtpPercent(results.bets[run])));
    } else {
      const double delay = config.pressDelays[run - 3];
      if (progress) progress(formatText("bet 3, press after %g s: RTP %.2f%%", delay, rtpPercent(tally)));
      results.delays.push_back(DelayResult{delay, std::move(tally)});
    }
  }
  results.runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return results;
}

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so the check below also catches a late write error; a failed open
  // leaves the stream failed as well.
  file.close();
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool writeParReport(const ParResults& results, const std::string& dir, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(dir, code);
  if (code) {
    error = "cannot create " + dir + ": " + code.message();
    return false;
  }
  const std::filesystem::path base(dir);
  // Stops at the first failure; files written before it stay on disk.
  return writeFile(base / "par-report.md", renderMarkdown(results), error) &&
         writeFile(base / "rtp.svg", renderRtpSvg(results), error) &&
         writeFile(base / "stops.svg", renderStopsSvg(results), error);
}

bool parseDelayList(const std::string& text, std::vector<double>& delays) {
  // An empty list skips the delay study.
  if (!text.empty() && text.back() == ',') return false;
  std::vector<double> parsed;
  std::stringstream stream(text);
  std::string item;
  // getline yields no item after a final comma, hence the separate test above.
  while (std::getline(stream, item, ',')) {
    if (item.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    // "0.5s" fails because parsing ends before the s; the negated comparison also rejects NaN.
    if (end != item.c_str() + item.size() || !(value >= 0.0) || value > 3600.0) return false;
    parsed.push_back(value);
  }
  // Assigned only once the whole list has parsed, so a failure leaves the caller's delays as they
  // were.
  delays = parsed;
  return true;
}
