/*
 * Turns finished simulation results into two standalone SVG charts, returned as strings. The RTP
 * chart gathers points from the bet and delay tallies, fits a value axis around them and then
 * draws gridlines, error bars and labels. The stops chart pools stop counts over the bets,
 * converts them to shares per reel and draws one bar panel per reel on a common scale. Both fix
 * their scale before emitting any markup, and later elements paint over earlier ones.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "par_format.h"
#include "par_report.h"

namespace {

struct RtpPoint {
  std::string label;
  double value = 0.0;
  // In percentage points, like value, so the two can be added and subtracted directly.
  double halfWidth = 0.0;
};

// Leaves the svg element open, so the caller must append the closing tag. The white rectangle
// comes first to lie beneath everything drawn later.
std::string svgOpen(int width, int height) {
  return formatText(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
      "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n",
      width, height, width, height, width, height);
}

// A round step giving about five gridlines over span.
double gridStep(double span) {
  const double raw = span / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10.0 * power;
}

}  // namespace

std::string renderRtpSvg(const ParResults& results) {
  std::vector<RtpPoint> points;
  for (const BetTally& tally : results.bets)
    points.push_back({formatText("bet %d", tally.bet), rtpPercent(tally), rtpHalfWidthPercent(tally)});
  // Delay points must follow the bet points, since the drawing loop picks the colour by index.
  for (const DelayResult& delay : results.delays)
    points.push_back({formatText("bet 3, %g s", delay.delaySeconds), rtpPercent(delay.tally),
                      rtpHalfWidthPercent(delay.tally)});

  // Starting both ends at 100 keeps the dashed 100% line inside the plot whatever the results are.
  double low = 100.0;
  double high = 100.0;
  for (const RtpPoint& point : points) {
    low = std::min(low, point.value - point.halfWidth);
    high = std::max(high, point.value + point.halfWidth);
  }
  // The floor of 1 keeps the step positive when there are no points or no spread. With data from
  // 93 to 105 the step is 5 and the axis runs from 85 to 110, one spare step beyond the rounded
  // ends.
  const double step = gridStep(std::max(high - low, 1.0));
  low = std::floor(low / step) * step - step;
  high = std::ceil(high / step) * step + step;

  const int width = 720, height = 400, left = 70, right = 20, top = 40, bottom = 60;
  const double plotWidth = width - left - right, plotHeight = height - top - bottom;
  // SVG y grows downwards, so high maps to the top edge. The padding above keeps high - low from
  // being zero.
  auto yOf = [&](double value) { return top + plotHeight * (high - value) / (high - low); };
  // The minimum of 1 avoids dividing by zero when there are no points.
  const double slot = plotWidth / static_cast<double>(std::max<size_t>(points.size(), 1));

  std::string out = svgOpen(width, height);
  out += formatText("<text x=\"%d\" y=\"24\" font-size=\"15\">RTP with the jackpot at 1000, 95%% intervals "
                    "(seed %llu, %s spins per run)</text>\n",
                    left, static_cast<unsigned long long>(results.config.seed),
                    groupedCount(results.config.spinsPerBet).c_str());
  // The half step of slack keeps the top gridline when repeated addition drifts slightly past
  // high.
  for (double value = low; value <= high + step / 2; value += step) {
    const double y = yOf(value);
    out += formatText("<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", left, y, width - right, y);
    out += formatText("<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%g%%</text>\n", left - 6, y + 4, value);
  }
  const double y100 = yOf(100.0);
  out += formatText("<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#c33\" stroke-dasharray=\"6 4\"/>\n",
                    left, y100, width - right, y100);
  for (size_t i = 0; i < points.size(); ++i) {
    const RtpPoint& point = points[i];
    // The added 0.5 centres each point in its slot.
    const double x = left + slot * (static_cast<double>(i) + 0.5);
    const double y = yOf(point.value), yLow = yOf(point.value - point.halfWidth),
                 yHigh = yOf(point.value + point.halfWidth);
    const char* colour = i < results.bets.size() ? "#2a6fb0" : "#e08a1e";
    out += formatText("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2\"/>\n",
                      x, yLow, x, yHigh, colour);
    for (double yy : {yLow, yHigh})
      out += formatText("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2\"/>\n",
                        x - 8, yy, x + 8, yy, colour);
    out += formatText("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"/>\n", x, y, colour);
    out += formatText("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%.2f%%</text>\n", x + 0.0, yHigh - 8,
                      point.value);
    out += formatText("<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%s</text>\n", x, height - bottom + 20,
                      point.label.c_str());
  }
  out += formatText("<text x=\"%d\" y=\"%d\">blue: player model of the main runs; orange: bet 3 with a fixed press "
                    "delay; dashed: 100%%</text>\n",
                    left, height - 14);
  out += "</svg>\n";
  return out;
}

// Only the bet tallies are pooled; the delay runs do not enter this chart.
std::string renderStopsSvg(const ParResults& results) {
  std::array<std::array<int64_t, kStopIndices>, kParReels> counts{};
  for (const BetTally& tally : results.bets)
    for (int32_t reel = 0; reel < kParReels; ++reel)
      for (int32_t stop = 0; stop < kStopIndices; ++stop) counts[reel][stop] += tally.stops[reel][stop];

  // Starting from the uniform share leaves room for the dashed line and keeps the scale's divisor
  // above zero even without spins.
  double highest = 1.0 / kStopIndices;
  std::array<std::array<double, kStopIndices>, kParReels> shares{};
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    int64_t total = 0;
    for (int64_t count : counts[reel]) total += count;
    for (int32_t stop = 0; stop < kStopIndices; ++stop) {
      // Each reel is normalised by its own total; a reel without counts gets zero-height bars
      // instead of a division by zero.
      shares[reel][stop] = total ? static_cast<double>(counts[reel][stop]) / total : 0.0;
      highest = std::max(highest, shares[reel][stop]);
    }
  }
  // Rounds up to a multiple of 5%, so a highest share of 12.3% gives an axis top of 15%. All
  // panels share it, which makes bar heights comparable between reels.
  const double top = std::ceil(highest * 100.0 / 5.0) * 5.0 / 100.0;

  const int width = 760, panelHeight = 110, left = 60, right = 20, titleHeight = 40;
  const int height = titleHeight + panelHeight * kParReels + 30;
  const double plotWidth = width - left - right;
  const double bar = plotWidth / kStopIndices;
  std::string out = svgOpen(width, height);
  out += formatText("<text x=\"%d\" y=\"24\" font-size=\"15\">Share of spins per stop index and reel "
                    "(dashed: uniform 1/11; orange: D)</text>\n",
                    left);
  for (int32_t reel = 0; reel < kParReels; ++reel) {
    // Baseline of the panel, 20 pixels above its lower edge; reel 0 gets 40 + 110 - 20 = 130.
    const double base = titleHeight + panelHeight * (reel + 1) - 20;
    // Pixels per unit of share: the tallest possible bar is 80 pixels, so a top of 0.10 gives 800
    // and a 9% share draws 72 pixels high.
    const double scale = (panelHeight - 30) / top;
    out += formatText("<text x=\"8\" y=\"%.1f\">reel %d</text>\n", base - 30, reel);
    out += formatText("<text x=\"%d\" y=\"%.1f\" text-anchor=\"end\">%.0f%%</text>\n", left - 6,
                      base - top * scale + 4, top * 100.0);
    for (int32_t stop = 0; stop < kStopIndices; ++stop) {
      const double h = shares[reel][stop] * scale;
      const double x = left + bar * stop;
      // Stop 4 is the one labelled D below, matching the title's colour key.
      out += formatText("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n", x + 3, base - h,
                        bar - 6, h, stop == 4 ? "#e08a1e" : "#2a6fb0");
      // Stop labels appear once, under the last panel, as the bars line up in every panel. The
      // temporary string lives until the whole statement ends, so its pointer stays valid during
      // the call.
      if (reel == kParReels - 1)
        out += formatText("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d (%s)</text>\n", x + bar / 2,
                          base + 16, stop, stop == 0 ? "@" : std::string(1, static_cast<char>('A' + stop - 1)).c_str());
    }
    const double yUniform = base - scale / kStopIndices;
    out += formatText("<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#c33\" stroke-dasharray=\"6 4\"/>\n",
                      left, yUniform, width - right, yUniform);
    out += formatText("<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#444\"/>\n", left, base,
                      width - right, base);
  }
  out += "</svg>\n";
  return out;
}
