// The --help line names the keys from the bindings, each with what it does.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/key_bindings.h"
#include "app/usage_line.h"

namespace {

std::vector<std::string> split(const std::string& text, char between) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, between);) parts.push_back(part);
  return parts;
}

// What the line says each key does: "F2/F3 bet" gives F2 and F3 "bet".
std::map<std::string, std::string> deedsByKey(const std::string& line) {
  const std::string opening = "(a slot machine: ";
  const size_t from = line.find(opening);
  EXPECT_NE(from, std::string::npos) << line;
  EXPECT_EQ(line.back(), ')') << line;
  std::string keysPart = line.substr(from + opening.size());
  keysPart.pop_back();
  std::map<std::string, std::string> deeds;
  for (std::string clause : split(keysPart, ',')) {
    if (clause.front() == ' ') clause.erase(0, 1);
    const size_t space = clause.find(' ');
    for (const std::string& key : split(clause.substr(0, space), '/'))
      EXPECT_TRUE(deeds.emplace(key, clause.substr(space + 1)).second) << key << " named twice in: " << line;
  }
  return deeds;
}

std::string label(int32_t scancode) { return keyLabel(scancode); }

TEST(UsageLine, NamesEachBoundKeyWithWhatItDoes) {
  const std::map<std::string, std::string> deeds = deedsByKey(usageLine());
  const struct {
    std::string key;
    const char* deed;
  } cases[] = {
      {label(kInsertCoinKey), "coin"},
      {label(kBetOneKey), "bet"},
      {label(kBetMaxKey), "bet"},
      {label(kSpinKey), "spin"},
      {label(kSpinSpaceKey), "spin"},
      {label(kSpinEnterKey), "spin"},
      {label(kHelpKey), "pay table"},
      {label(kMuteKey), "mute"},
      {label(kVolumeDownKeys[0]), "volume"},
      {label(kVolumeDownKeys[1]), "volume"},
      {label(kVolumeUpKeys[0]), "volume"},
      {label(kVolumeUpKeys[1]), "volume"},
      {label(kFullScreenKey), "full screen"},
      {label(Key::Alt) + "+" + label(kSpinEnterKey), "full screen"},
      {label(kQuitKey), "quits"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.key.empty()) << "a bound key without a label (" << c.deed << ")";
    const auto said = deeds.find(c.key);
    ASSERT_NE(said, deeds.end()) << c.key << " is not in: " << usageLine();
    EXPECT_EQ(said->second, c.deed) << c.key;
  }
}

// A key the game names but the line leaves out is a key the player is not told of.
TEST(UsageLine, LeavesOutNoKeyTheGameNames) {
  const std::string line = usageLine();
  for (const NamedKey& key : kNamedKeys) {
    EXPECT_NE(line.find(key.label), std::string::npos) << key.name << " (" << key.label << ") is not in: " << line;
  }
}

}  // namespace
