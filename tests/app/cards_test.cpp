// The options and statistics cards: opened and changed by keys and clicks,
// and saying what the settings and the session are.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/cards.h"
#include "game/key_bindings.h"
#include "platform/testing/test_hooks.h"

namespace {

// Drives handleCards with simulated keys and clicks. Input is cleared before and after each test,
// and every test gets its own cards, settings and latches, so nothing held or opened carries over.
class CardsTest : public testing::Test {
 protected:
  void SetUp() override { testClearInput(); }
  void TearDown() override { testClearInput(); }
  bool tap(int32_t key) {
    testSetKey(key, true);
    bool changed = handleCards(cards, settings, latches);
    testSetKey(key, false);
    // The release pass lets the latches see the key up, so that a second tap of the same key
    // counts as a new press. The call stands before changed on purpose: the other way round, ||
    // would skip it whenever the press had changed something.
    return handleCards(cards, settings, latches) || changed;
  }
  bool click(int32_t x, int32_t y) {
    testSetMouse(GfxMouseState{x, y, 0, 1, 0});
    bool changed = handleCards(cards, settings, latches);
    testSetMouse(GfxMouseState{x, y, 0, 0, 0});
    // As in tap, the pass with the button up must run even if the press already reported a change.
    return handleCards(cards, settings, latches) || changed;
  }
  Cards cards;
  Settings settings;
  KeyLatches latches;
};

TEST_F(CardsTest, KeysOpenCloseAndSwitchTheCards) {
  EXPECT_FALSE(tap(kOptionLineKeys[0]));
  EXPECT_TRUE(settings == Settings{}) << "number keys do nothing without the card";
  tap(kOptionsKey);
  EXPECT_EQ(cards.shown, Card::Options);
  // The options card is still open here, so this checks a direct switch, not closing and
  // reopening.
  tap(kStatisticsKey);
  EXPECT_EQ(cards.shown, Card::Statistics);
  EXPECT_FALSE(tap(kOptionLineKeys[0])) << "nor on the statistics card";
  tap(kStatisticsKey);
  EXPECT_EQ(cards.shown, Card::None);
}

TEST_F(CardsTest, NumberKeysChangeTheirLines) {
  tap(kOptionsKey);
  for (int32_t i = 0; i < kOptionCount; ++i) {
    EXPECT_TRUE(tap(kOptionLineKeys[i]));
    EXPECT_TRUE(settings.options[static_cast<size_t>(i)]) << kOptionInfo[i].key;
  }
  // The key after the options' own keys sets the ambience volume: it falls in twos to 0, then
  // wraps to 10.
  const int32_t expected[] = {8, 6, 4, 2, 0, 10};
  for (int32_t volume : expected) {
    EXPECT_TRUE(tap(kOptionLineKeys[kOptionCount]));
    EXPECT_EQ(settings.ambienceVolume, volume);
  }
  // The loop above left every option on, so this press on the first line has to turn KeepBet off.
  EXPECT_TRUE(tap(kOptionLineKeys[0]));
  EXPECT_FALSE(optionOn(settings, Option::KeepBet)) << "a second press turns it off";
}

TEST_F(CardsTest, ClicksOpenFromTheCornersAndChangeALine) {
  click(kOptionsCorner.x + 5, kOptionsCorner.y + 5);
  ASSERT_EQ(cards.shown, Card::Options);
  const int32_t stopCueLine = static_cast<int32_t>(Option::StopCue);
  // Half a line step is added so that the click lands in the middle of the row, not on its border
  // with the one above.
  const int32_t y = kCardArea.y + kCardFirstLineY + stopCueLine * kCardLineStep + kCardLineStep / 2;
  EXPECT_TRUE(click(kCardArea.x + 40, y));
  EXPECT_TRUE(optionOn(settings, Option::StopCue));
  EXPECT_FALSE(click(kCardArea.x + 40, kCardArea.y + 4)) << "the title is no line";
  click(kStatisticsCorner.x + 5, kStatisticsCorner.y + 5);
  EXPECT_EQ(cards.shown, Card::Statistics);
  // The same spot changed StopCue a moment ago, so only the card on show makes the difference.
  EXPECT_FALSE(click(kCardArea.x + 40, y)) << "the statistics card changes nothing";
}

TEST(OptionsCard, SaysEachLinesState) {
  Settings settings;
  // One option is on and the rest stay off, so both endings are checked in one pass.
  settings.options[static_cast<size_t>(Option::ShowWin)] = true;
  settings.ambienceVolume = 0;
  PlayerComforts comforts;
  comforts.volume = 7;
  const CardText card = optionsCard(settings, comforts);
  ASSERT_GE(card.lines.size(), static_cast<size_t>(kOptionsCardLines));
  for (int32_t i = 0; i < kOptionCount; ++i) {
    const std::string& line = card.lines[static_cast<size_t>(i)];
    // rfind with position 0 tests the start of the line only: option 0 has to begin with "1", two
    // spaces and its label.
    EXPECT_EQ(line.rfind(std::to_string(i + 1) + "  " + kOptionInfo[i].label, 0), 0u) << line;
    const bool on = i == static_cast<int32_t>(Option::ShowWin);
    EXPECT_EQ(line.substr(line.size() - (on ? 2 : 3)), on ? "on" : "off") << line;
  }
  // The line after the options is the ambience volume, where 0 reads "off".
  EXPECT_EQ(card.lines[kOptionCount].substr(card.lines[kOptionCount].size() - 3), "off");
  const std::string all = [&] {
    std::string text;
    for (const std::string& line : card.lines) text += line + "\n";
    return text;
  }();
  // The line break in the pattern ties the 7 to the end of a line, so a 7 elsewhere does not pass.
  EXPECT_NE(all.find(" 7\n"), std::string::npos) << all;
  comforts.muted = true;
  EXPECT_NE(optionsCard(settings, comforts).lines.back().find("Full screen"), std::string::npos);
}

// The long-run figures on the card are the pay report's, as committed.
TEST(StatisticsCard, ShowsTheSessionAndThePayReportsReturn) {
  SessionStats stats;
  stats.startedAt = 100.0;
  // Two spins bet 3 + 1 = 4 coins and win 27, which gives 27 / 4 = 675.0%. Bet 2 is left unplayed
  // for the check at the end.
  countSpin(stats, 3);
  countWin(stats, 3, 27);
  countSpin(stats, 1);
  countWin(stats, 1, 0);
  // 3725.5 seconds are 1 hour, 2 minutes and 5.5 seconds; the card drops the fraction.
  const CardText card = statisticsCard(stats, 100.0 + 3725.5);
  auto line = [&](const std::string& label) {
    for (const std::string& l : card.lines)
      if (l.rfind(label, 0) == 0) return l;
    return std::string();
  };
  auto value = [&](const std::string& label) {
    const std::string l = line(label);
    // For a missing line find_last_of gives npos, and npos + 1 wraps to 0, so the value is empty
    // and the comparison fails without a throw.
    return l.substr(l.find_last_of(' ') + 1);
  };
  EXPECT_EQ(value("Spins"), "2");
  EXPECT_EQ(value("Coins bet"), "4");
  EXPECT_EQ(value("Coins won"), "27");
  EXPECT_EQ(value("Biggest win"), "27");
  EXPECT_EQ(value("Time played"), "1:02:05");
  EXPECT_EQ(value("Return so far"), "675.0%");

  std::ifstream report(std::string(TORVEL_SOURCE_DIR) + "/docs/par/par-report.md");
  std::stringstream text;
  text << report.rdbuf();
  const std::string markdown = text.str();
  for (int32_t bet = 1; bet <= 3; ++bet) {
    std::smatch found;
    // Finds the table row whose first cell is the bet and captures the percentage in its fifth
    // cell. A report that could not be opened leaves the text empty and fails the assertion below.
    const std::regex rowOf("\\| " + std::to_string(bet) + " \\| [0-9,]+ \\|[^|]+\\|[^|]+\\| ([0-9.]+)% ");
    ASSERT_TRUE(std::regex_search(markdown, found, rowOf)) << "bet " << bet << " not in the report";
    const double reported = std::stod(found[1]);
    char expected[16];
    // Rounded to one decimal to match the card: 91.26 would become "91.3%".
    std::snprintf(expected, sizeof expected, "%.1f%%", reported);
    const std::string row = line(" " + std::to_string(bet) + "   ");
    EXPECT_EQ(row.substr(row.find_last_of(' ') + 1), expected) << row;
    EXPECT_EQ(row.find("-") != std::string::npos, bet == 2) << "bet 2 was never played: " << row;
  }
}

}  // namespace
