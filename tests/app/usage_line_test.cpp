// --help names the options the command line takes and the keys from the
// bindings, each with what it does.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/usage_line.h"
#include "game/key_bindings.h"

namespace {

std::vector<std::string> split(const std::string& text, char between) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, between);) parts.push_back(part);
  return parts;
}

// The "  WHAT  DEED" lines under "heading:" in the printed usage, by what:
// "F2/F3  bet" gives F2 and F3 "bet".
std::map<std::string, std::string> sectionOf(const std::string& text, const std::string& heading) {
  std::map<std::string, std::string> deeds;
  bool inside = false;
  for (const std::string& line : split(text, '\n')) {
    if (!inside) {
      inside = line == heading + ":";
      continue;
    }
    if (line.empty()) break;
    EXPECT_EQ(line.rfind("  ", 0), 0u) << "not indented: " << line;
    const size_t gap = line.find("  ", 2);
    EXPECT_NE(gap, std::string::npos) << "no deed: " << line;
    const std::string what = line.substr(2, gap - 2);
    const std::string deed = line.substr(line.find_first_not_of(' ', gap));
    for (const std::string& one : split(what, '/'))
      EXPECT_TRUE(deeds.emplace(one, deed).second) << one << " named twice in: " << text;
  }
  EXPECT_TRUE(inside) << "no " << heading << " in: " << text;
  return deeds;
}

std::string label(int32_t scancode) { return keyLabel(scancode); }

TEST(UsageText, NamesEachBoundKeyWithWhatItDoes) {
  const std::map<std::string, std::string> deeds = sectionOf(usageText(), "Keys");
  const struct {
    std::string key;
    const char* deed;
  } cases[] = {
      {label(kInsertCoinKey), "insert a coin"},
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
      {label(kOptionsKey), "options"},
      {label(kOptionLineKeys[0]), "change an option"},
      {label(kOptionLineKeys[std::size(kOptionLineKeys) - 1]), "change an option"},
      {label(kStatisticsKey), "statistics"},
      {label(kQuitKey), "quit"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.key.empty()) << "a bound key without a label (" << c.deed << ")";
    const auto said = deeds.find(c.key);
    ASSERT_NE(said, deeds.end()) << c.key << " is not in: " << usageText();
    EXPECT_EQ(said->second, c.deed) << c.key;
  }
}

// A key the game names but the usage leaves out is a key the player is not told of.
TEST(UsageText, LeavesOutNoKeyTheGameNames) {
  const std::string text = usageText();
  for (const NamedKey& key : kNamedKeys) {
    EXPECT_NE(text.find(key.label), std::string::npos) << key.name << " (" << key.label << ") is not in: " << text;
  }
}

// Every option the usage names is one the command line takes, and the other
// way round, in the synopsis as well.
TEST(UsageText, OptionsAreExactlyThoseTheCommandLineTakes) {
  const std::string text = usageText();
  const std::map<std::string, std::string> said = sectionOf(text, "Options");
  EXPECT_EQ(said.size(), std::size(kCommandLineOptions));
  for (const auto& [name, meaning] : said) {
    EXPECT_NE(readCommandLine({name}).request, CommandLineRequest::Misuse) << name;
    EXPECT_NE(usage().synopsis.find(name), std::string::npos) << name << " not in " << usage().synopsis;
  }
  EXPECT_EQ(text.rfind("Usage: " + usage().synopsis + "\n", 0), 0u) << text;
}

TEST(UsageText, DeedsStartInOneColumn) {
  size_t column = 0;
  for (const std::string& line : split(usageText(), '\n')) {
    if (line.rfind("  ", 0) != 0) continue;
    const size_t deed = line.find_first_not_of(' ', line.find("  ", 2));
    if (column == 0) column = deed;
    EXPECT_EQ(deed, column) << line;
  }
  EXPECT_GT(column, 0u);
}

}  // namespace
