#include "par_report.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "par_format.h"

ParResults runParAnalysis(const ParConfig& config, const ParProgress& progress) {
  const auto started = std::chrono::steady_clock::now();
  ParResults results;
  results.config = config;
  for (int32_t bet = 1; bet <= 3; ++bet) {
    RunConfig run;
    run.bet = bet;
    run.spins = config.spinsPerBet;
    run.seed = config.seed;
    run.player = config.player;
    results.bets[bet - 1] = runBet(run);
    if (progress) progress(formatText("bet %d: RTP %.2f%%", bet, rtpPercent(results.bets[bet - 1])));
  }
  for (double delay : config.pressDelays) {
    RunConfig run;
    run.bet = 3;
    run.spins = config.spinsPerBet;
    run.seed = config.seed;
    run.player = config.player;
    run.player.reactionSeconds = delay;
    run.player.jitterMeanSeconds = 0.0;
    DelayResult result{delay, runBet(run)};
    if (progress) progress(formatText("bet 3, press after %g s: RTP %.2f%%", delay, rtpPercent(result.tally)));
    results.delays.push_back(std::move(result));
  }
  results.runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return results;
}

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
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
  while (std::getline(stream, item, ',')) {
    if (item.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    if (end != item.c_str() + item.size() || !(value >= 0.0) || value > 3600.0) return false;
    parsed.push_back(value);
  }
  delays = parsed;
  return true;
}
