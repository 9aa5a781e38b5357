#include "presentation/ticker.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

#include "game/durations.h"
#include "game/machine_layout.h"
#include "platform/bitmap_font.h"

namespace {

// The user's thousands separator (LC_ALL, LC_NUMERIC or LANG) as the locale
// writes it, read once and without switching the program out of the C locale;
// empty where it has none.
const std::string& localeSeparator() {
  static const std::string separator = [] {
    std::string sep;
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
      sep = nl_langinfo_l(THOUSEP, user);
      freelocale(user);
    }
    return sep;
  }();
  return separator;
}

// The one character text holds: a single byte as it is, or one UTF-8
// sequence decoded; -1 for anything else.
int32_t singleCharacter(const std::string& text) {
  if (text.size() == 1) return static_cast<unsigned char>(text[0]);
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
  const size_t length = text.empty() ? 0 : byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : byte(0) >= 0xC0 ? 2 : 0;
  if (length < 2 || text.size() != length) return -1;
  uint32_t code = byte(0) & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return -1;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  return static_cast<int32_t>(code);
}

// Spaces of every width, breaking or not, all read as a plain space.
bool isSpaceCharacter(int32_t code) {
  return code == 0xA0 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F || code == 0x3000;
}

// Whether the font has a glyph with ink columns for this byte; without an
// image the built-in font draws printable ASCII.
bool fontDraws(const BitmapFont& font, int32_t code) {
  if (!font.image) return code >= 32 && code <= 126;
  const int32_t first = fontHeaderByte(*font.image, 1);
  const int32_t last = fontHeaderByte(*font.image, 2);
  if (code < first || code > last) return false;
  return fontHeaderByte(*font.image, 3 + (code - first)) > 0;
}

// Digits in groups of three with the separator.
std::string groupedThousands(int32_t value, const std::string& separator) {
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

std::string jackpotSeparator(const std::string& fromLocale, const BitmapFont& font) {
  int32_t code = singleCharacter(fromLocale);
  if (isSpaceCharacter(code)) code = ' ';
  return code >= 0 && code <= 255 && fontDraws(font, code) ? std::string(1, static_cast<char>(code)) : ",";
}

TickerLine tickerLine(const GameState& state) {
  TickerLine line;
  if (state.tickerText.empty()) {
    // One byte per separator, so the centring counts the characters drawn.
    const std::string separator = jackpotSeparator(localeSeparator(), state.fontTitle);
    line.text = "JACKPOT " + groupedThousands(state.jackpot, separator);
  } else {
    line.text = state.tickerText.substr(0, state.tickerText.find('|'));
  }
  line.x = centredX(line.text);
  return line;
}

void drawTickerLine(const BitmapFont& font, GfxImage* target, const TickerLine& line) {
  drawFontText(font, target, line.x, kTickerTop, line.text);
}

void drawTicker(GameState& state, GfxImage* target) {
  drawTickerLine(state.fontTitle, target, tickerLine(state));
  turnTicker(state);
}

void turnTicker(GameState& state) {
  if (state.tickerText.empty()) return;
  if (clockSeconds() - state.tickerDroppedAt > kTickerTurnSeconds) {
    const size_t bar = state.tickerText.find('|');
    state.tickerText.erase(0, bar == std::string::npos ? std::string::npos : bar + 1);
    state.tickerDroppedAt = clockSeconds();
  }
}
