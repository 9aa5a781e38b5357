#include "presentation/ticker.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

#include "game/machine_layout.h"
#include "presentation/bitmap_font.h"

namespace {

constexpr double kTurnSeconds = 3.0;

double& tickerDroppedAt() {
  static double droppedAt = 0.0;
  return droppedAt;
}

// The user's thousands separator (LC_ALL, LC_NUMERIC or LANG), read once and
// without switching the program out of the C locale; a comma where it has none.
const std::string& thousandsSeparator() {
  static const std::string separator = [] {
    std::string sep;
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
      sep = nl_langinfo_l(THOUSEP, user);
      freelocale(user);
    }
    return sep.empty() ? std::string(",") : sep;
  }();
  return separator;
}

// Digits in groups of three with the user's separator.
std::string groupedThousands(int32_t value) {
  const std::string& separator = thousandsSeparator();
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  const std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// Centred as if every glyph were kTickerGlyphWidth pixels wide.
int32_t centredX(const std::string& text) {
  return kTickerCentreX - kTickerGlyphWidth / 2 * static_cast<int32_t>(text.size());
}

}  // namespace

void resetTickerTimer() { tickerDroppedAt() = 0.0; }

void tickerAppend(GameState& state, const std::string& message) {
  if (state.tickerText.empty()) state.tickerText = "|";
  state.tickerText += message;
  state.tickerText += '|';
}

void drawTicker(GameState& state, GfxImage* target) {
  if (state.tickerText.empty()) {
    const std::string line = "JACKPOT " + groupedThousands(state.jackpot);
    drawFontText(state.fontTitle, target, centredX(line), kTickerTop, line);
    return;
  }
  const size_t bar = state.tickerText.find('|');
  const std::string shown = state.tickerText.substr(0, bar);
  drawFontText(state.fontTitle, target, centredX(shown), kTickerTop, shown);
  if (clockSeconds() - tickerDroppedAt() > kTurnSeconds) {
    state.tickerText.erase(0, bar == std::string::npos ? std::string::npos : bar + 1);
    tickerDroppedAt() = clockSeconds();
  }
}
