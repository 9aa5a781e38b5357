/*
 * Runs the options and statistics cards, of which at most one shows at a time. handleCards polls
 * the keys first and the mouse after them, and both routes change a setting through the same
 * changeLine. It edits Settings in place and only reports that something changed, so the caller
 * has to put the new values into effect. optionsCard and statisticsCard build their text afresh
 * from the values passed in and keep nothing between calls. The line numbers printed by
 * optionsCard must stay in step with changeLine, since keys and clicks both pick a line by its
 * index.
 */
#include "app/cards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/key_bindings.h"
#include "generated/par_figures.h"
#include "platform/gfx.h"

namespace {

constexpr int32_t kAmbienceStep = 2;

// The right and bottom edges are outside: the corner at x 742, 50 wide, takes x from 742 to 791.
bool inside(const PixelRect& rect, const GfxMouseState& mouse) {
  return mouse.x >= rect.x && mouse.x < rect.x + rect.width && mouse.y >= rect.y && mouse.y < rect.y + rect.height;
}

// Lines count from 0 and must not be negative. Those below kOptionCount flip the option of the
// same index; the line after them steps the ambience volume.
void changeLine(Settings& settings, int32_t line) {
  if (line < kOptionCount) {
    bool& option = settings.options[static_cast<size_t>(line)];
    option = !option;
  } else {
    settings.ambienceVolume = nextAmbienceVolume(settings.ambienceVolume);
  }
}

// Asking for the card already showing closes it; asking for the other replaces it without closing
// first.
void open(Cards& cards, Card card) { cards.shown = cards.shown == card ? Card::None : card; }

std::string onOff(bool on) { return on ? "on" : "off"; }

// "label ..... value" in a card's width of monospaced glyphs.
std::string row(const std::string& label, const std::string& value) {
  // The value ends at column 44: "Spins" and "120" take 8 characters, so 36 spaces go between
  // them. A pair too long for that keeps one space and runs past the width, uncut.
  std::string text = label;
  if (text.size() + value.size() + 1 < kCardLineChars)
    text += std::string(kCardLineChars - text.size() - value.size(), ' ');
  else text += ' ';
  return text + value;
}

// Takes a fraction, not a percentage: 0.95 gives "95.0%".
std::string percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", fraction * 100.0);
  return text;
}

// Hours, minutes and seconds with the fraction dropped: 3725.9 gives "1:02:05". Negative time
// shows as "0:00:00".
std::string duration(double seconds) {
  const int64_t whole = seconds > 0.0 ? static_cast<int64_t>(seconds) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
  return text;
}

}  // namespace

// Steps down by 2 without passing 0, so an odd volume still reaches off: 3, 1, 0, then
// kVolumeSteps.
int32_t nextAmbienceVolume(int32_t volume) {
  return volume <= 0 ? kVolumeSteps : std::max(volume - kAmbienceStep, 0);
}

bool handleCards(Cards& cards, Settings& settings, KeyLatches& latches) {
  if (keyPressedOnce(latches, kOptionsKey)) open(cards, Card::Options);
  if (keyPressedOnce(latches, kStatisticsKey)) open(cards, Card::Statistics);
  bool changed = false;
  // Every number key is polled, so each latch follows its key.
  for (int32_t line = 0; line < static_cast<int32_t>(std::size(kOptionLineKeys)); ++line) {
    // The latch call stands first because && would skip it while the card is closed, and a key
    // held since then could count as a new press once it opens.
    if (keyPressedOnce(latches, kOptionLineKeys[line]) && cards.shown == Card::Options && line < kOptionsCardLines) {
      changeLine(settings, line);
      changed = true;
    }
  }
  GfxMouseState mouse;
  gfxMouse(&mouse);
  // Only the pass where the left button goes down counts, so holding it changes a line once.
  const bool click = (mouse.buttons & 1) != 0 && (cards.lastMouseButtons & 1) == 0;
  // Stored before the early return below, otherwise a release would go unseen and the next click
  // would be lost.
  cards.lastMouseButtons = mouse.buttons > 0 ? mouse.buttons : 0;
  if (!click) return changed;
  // The corners are tested before the card's lines, so they work whichever card shows.
  if (inside(kOptionsCorner, mouse)) {
    open(cards, Card::Options);
  } else if (inside(kStatisticsCorner, mouse)) {
    open(cards, Card::Statistics);
  } else if (cards.shown == Card::Options) {
    // Only the first kOptionsCardLines lines are offered to the click; the volume and full screen
    // rows further down are for reading.
    const int32_t line = cardLineAt(kCardArea, kOptionsCardLines, mouse.x, mouse.y);
    if (line >= 0) {
      changeLine(settings, line);
      changed = true;
    }
  }
  return changed;
}

CardText optionsCard(const Settings& settings, const PlayerComforts& comforts) {
  CardText card;
  card.title = "OPTIONS";
  // Shown numbers start at 1 while option indexes start at 0.
  for (int32_t i = 0; i < kOptionCount; ++i)
    card.lines.push_back(row(std::to_string(i + 1) + "  " + kOptionInfo[i].label,
                             onOff(settings.options[static_cast<size_t>(i)])));
  card.lines.push_back(row(std::to_string(kOptionsCardLines) + "  Ambience volume",
                           settings.ambienceVolume > 0 ? std::to_string(settings.ambienceVolume) : "off"));
  card.lines.push_back("");
  card.lines.push_back(row(std::string("   Volume (") + keyLabel(kVolumeDownKeys[0]) + " " + keyLabel(kVolumeUpKeys[0]) +
                               ", " + keyLabel(kMuteKey) + ")",
                           comforts.muted ? "muted" : std::to_string(comforts.volume)));
  card.lines.push_back(row(std::string("   Full screen (") + keyLabel(kFullScreenKey) + ")", ""));
  card.footer = std::string("1-") + std::to_string(kOptionsCardLines) + " or click: change   " + keyLabel(kOptionsKey) +
                ": close";
  return card;
}

CardText statisticsCard(const SessionStats& stats, double now) {
  CardText card;
  card.title = "THIS SESSION";
  card.lines.push_back(row("Spins", std::to_string(stats.spins)));
  card.lines.push_back(row("Coins bet", std::to_string(stats.coinsBet)));
  card.lines.push_back(row("Coins won", std::to_string(stats.coinsWon)));
  card.lines.push_back(row("Biggest win", std::to_string(stats.biggestWin)));
  card.lines.push_back(row("Time played", duration(now - stats.startedAt)));
  // A dash stands in until a coin has been bet, when there is no return to work out.
  card.lines.push_back(row("Return so far", stats.coinsBet > 0 ? percent(returnSoFar(stats, 0)) : "-"));
  card.lines.push_back("");
  card.lines.push_back(row("Bet  so far    in the long run", ""));
  for (int32_t bet = 1; bet <= kMaxBet; ++bet) {
    const bool played = stats.coinsBetAt[static_cast<size_t>(bet)] > 0;
    std::string line = " " + std::to_string(bet) + "   " + (played ? percent(returnSoFar(stats, bet)) : "-");
    // Pads the first part to 16 characters so the long-run column lines up: " 1   95.0%" is 10
    // long and gets 6 spaces. The table holds percentages, hence the division before percent
    // multiplies by 100 again.
    line += std::string(line.size() < 16 ? 16 - line.size() : 1, ' ') + percent(kLongRunReturnPercent[bet] / 100.0);
    card.lines.push_back(line);
  }
  card.footer = std::string(keyLabel(kStatisticsKey)) + ": close";
  return card;
}
