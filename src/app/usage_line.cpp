#include "app/usage_line.h"

#include <vector>

#include "game/key_bindings.h"

namespace {

// Keys that do one thing and what they do: "F2/F3 bet".
struct KeyClause {
  std::vector<std::string> keys;
  const char* deed;
};

std::string label(int32_t scancode) { return keyLabel(scancode); }

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? between : "") + parts[i];
  return text;
}

std::vector<std::string> optionLines() {
  std::vector<std::string> labels;
  for (int32_t key : kOptionLineKeys) labels.push_back(label(key));
  return labels;
}

}  // namespace

std::string usageLine() {
  const KeyClause clauses[] = {
      {{label(kInsertCoinKey)}, "coin"},
      {{label(kBetOneKey), label(kBetMaxKey)}, "bet"},
      {{label(kSpinKey), label(kSpinSpaceKey), label(kSpinEnterKey)}, "spin"},
      {{label(kHelpKey)}, "pay table"},
      {{label(kMuteKey)}, "mute"},
      {{label(kVolumeDownKeys[0]), label(kVolumeUpKeys[0])}, "volume"},
      {{label(kFullScreenKey), label(Key::Alt) + "+" + label(kSpinEnterKey)}, "full screen"},
      {{label(kOptionsKey)}, "options"},
      {optionLines(), "change an option"},
      {{label(kStatisticsKey)}, "statistics"},
      {{label(kQuitKey)}, "quits"},
  };
  std::vector<std::string> said;
  for (const KeyClause& clause : clauses) said.push_back(joined(clause.keys, "/") + " " + clause.deed);
  return "Usage: torvel-slots   (a slot machine: " + joined(said, ", ") + ")";
}
