// Prints the game's facts for scripts, read from the game's own headers:
//   torvel-facts                      the layout, keys and rules as JSON
//   torvel-facts pay COMBINATION BET  what the letters pay: coins, or "jackpot"
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/cards.h"
#include "game/buttons.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "game/machine_layout.h"
#include "game/pay_table.h"
#include "game/symbols.h"
#include "game/tick.h"
#include "presentation/speaker_mark.h"

namespace {

std::string pair(int32_t a, int32_t b) { return "[" + std::to_string(a) + ", " + std::to_string(b) + "]"; }

// The order is x, y, width, height; readers get a bare array with no field names.
std::string rect(const PixelRect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + "]";
}

// Adds the quotes but escapes nothing, so the text must hold no quote or backslash for the output
// to stay valid JSON.
std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

// Builds the button list first, then fills one large template: ready-made arrays and quoted
// strings go in through %s, plain numbers through %d.
void printJson() {
  // A newly built state supplies start_coins, so the figure follows the game's own initial value.
  const GameState fresh;
  std::string buttons;
  for (const MachineButton& button : kButtons) {
    // The string is still empty at the first button, so commas fall only between entries.
    if (!buttons.empty()) buttons += ", ";
    buttons += quoted(button.name) + ": " + rect(buttonArea(button));
  }
  // The arguments run in the same order as the placeholders, so a new field must be added at the
  // same place in both. The temporary strings behind c_str() live until the call ends. Of each
  // list of volume keys, the first is printed.
  std::printf(
      "{\n"
      "  \"screen\": %s,\n"
      "  \"frame_rate\": %d,\n"
      "  \"buttons\": {%s},\n"
      "  \"hud\": {\"area\": %s, \"coins\": %s, \"bet\": %s, \"help\": %s},\n"
      "  \"ticker\": {\"top\": %d, \"centre_x\": %d, \"glyph_width\": %d},\n"
      "  \"reels\": {\"count\": %d, \"left\": %d, \"step\": %d, \"top\": %d, \"width\": %d, \"height\": %d},\n"
      "  \"bet_lights_area\": %s,\n"
      "  \"help_card\": %s,\n"
      "  \"keys\": {\"insert_coin\": %s, \"bet_one\": %s, \"bet_max\": %s, \"spin\": %s, \"help\": %s, \"quit\": %s},\n"
      "  \"rules\": {\"start_coins\": %d, \"max_bet\": %d, \"reels_counted_beyond_bet\": %d, \"jackpot_start\": %d,\n"
      "            \"stop_count\": %d, \"stop_letter_base\": %d, \"arming_stop\": %d},\n"
      "  \"comforts\": {\"spin_keys\": [%s, %s], \"mute\": %s, \"volume_down\": %s, \"volume_up\": %s,\n"
      "               \"full_screen\": %s, \"speaker_mark\": %s}\n"
      "}\n",
      pair(kScreenWidth, kScreenHeight).c_str(), kFrameRate, buttons.c_str(), rect(kHudOpening).c_str(),
      pair(kHudCoinsX, kHudFirstLineY).c_str(), pair(kHudBetX, kHudFirstLineY).c_str(),
      pair(kHudHelpX, kHudSecondLineY).c_str(), kTickerTop, kTickerCentreX, kTickerGlyphWidth, kReelCount, kReelLeft,
      kReelStep, kReelTop, kReelWidth, kReelHeight, rect(kBetLightsArea).c_str(), rect(kHelpCard).c_str(),
      quoted(keyName(kInsertCoinKey)).c_str(), quoted(keyName(kBetOneKey)).c_str(), quoted(keyName(kBetMaxKey)).c_str(),
      quoted(keyName(kSpinKey)).c_str(), quoted(keyName(kHelpKey)).c_str(), quoted(keyName(kQuitKey)).c_str(),
      fresh.coins, kMaxBet, kReelsCountedBeyondBet, kJackpotStart, kStopCount, kStopLetterBase, kArmingStopIndex,
      quoted(keyName(kSpinSpaceKey)).c_str(), quoted(keyName(kSpinEnterKey)).c_str(), quoted(keyName(kMuteKey)).c_str(),
      quoted(keyName(kVolumeDownKeys[0])).c_str(), quoted(keyName(kVolumeUpKeys[0])).c_str(),
      quoted(keyName(kFullScreenKey)).c_str(),
      rect({kSpeakerMarkX, kSpeakerMarkY, kSpeakerMarkWidth, kSpeakerMarkHeight}).c_str());
}

// The player's options: their keys, their file names, the cards' places.
void printOptionsJson() {
  std::string options;
  // The array keeps the order of kOptionInfo, so a position in it is the option's index.
  for (int32_t i = 0; i < kOptionCount; ++i) {
    if (i > 0) options += ", ";
    options += quoted(kOptionInfo[i].key);
  }
  std::string lineKeys;
  for (size_t i = 0; i < std::size(kOptionLineKeys); ++i) {
    if (i > 0) lineKeys += ", ";
    lineKeys += quoted(keyName(kOptionLineKeys[i]));
  }
  // The card text's place is stored relative to the card, so the card's corner is added here;
  // first_line and line_step are printed as they stand. kCardLineChars is printed with %zu, so it
  // must stay a size_t.
  std::printf(
      "{\"options\": [%s], \"line_keys\": [%s], \"options_key\": %s, \"statistics_key\": %s,\n"
      " \"card\": %s, \"card_text\": %s, \"options_corner\": %s, \"statistics_corner\": %s,\n"
      " \"question\": %s, \"win_marks_top\": %d, \"first_line\": %d, \"line_step\": %d, \"line_chars\": %zu}\n",
      options.c_str(), lineKeys.c_str(), quoted(keyName(kOptionsKey)).c_str(), quoted(keyName(kStatisticsKey)).c_str(),
      rect(kCardArea).c_str(), pair(kCardArea.x + kCardTextX, kCardArea.y + kCardTitleY).c_str(),
      rect(kOptionsCorner).c_str(), rect(kStatisticsCorner).c_str(), rect(kQuestionArea).c_str(),
      kWinMarkTop, kCardFirstLineY, kCardLineStep, kCardLineChars);
}

}  // namespace

// The argument count and the first word pick the mode. Anything that fits none, such as pay
// without a bet, ends at the usage line with exit code 2 and nothing on standard output.
int main(int argc, char** argv) {
  if (argc == 1) {
    printJson();
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "options") {
    printOptionsJson();
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "pay") {
    const std::string combination = argv[2];
    // atoi reads a bet that does not start with a number as 0. The jackpot is taken at its
    // starting value, and a jackpot win prints as a word rather than an amount.
    const Win win = winFor(combination, std::atoi(argv[3]), kJackpotStart);
    if (win.jackpot) std::printf("jackpot\n");
    else std::printf("%d\n", win.coins);
    return 0;
  }
  std::fprintf(stderr, "usage: torvel-facts [pay COMBINATION BET]\n");
  return 2;
}
