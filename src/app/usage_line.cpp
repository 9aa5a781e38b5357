/*
 * Builds the usage text from the key bindings and the command-line option table, so a changed key
 * or option name shows up without an edit here. usage() gathers the entries as data, joining each
 * clause's key labels into one string; usageText() calls it and lays the entries out in two
 * columns.
 */
#include "app/usage_line.h"

#include <algorithm>

#include "app/command_line.h"
#include "game/key_bindings.h"

namespace {

// Keys that do one thing and what they do: "F2/F3 bet".
struct KeyClause {
  std::vector<std::string> keys;
  const char* deed;
};

// Gives a std::string, so labels can be put together with + as the Alt clause below does.
std::string label(int32_t scancode) { return keyLabel(scancode); }

// The separator goes before each part but the first: F2 and F3 with "/" give F2/F3, and an empty
// list gives an empty text.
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

Usage usage() {
  // Of the volume keys, just the first of each list is named.
  const KeyClause clauses[] = {
      {{label(kInsertCoinKey)}, "insert a coin"},
      {{label(kBetOneKey), label(kBetMaxKey)}, "bet"},
      {{label(kSpinKey), label(kSpinSpaceKey), label(kSpinEnterKey)}, "spin"},
      {{label(kHelpKey)}, "pay table"},
      {{label(kMuteKey)}, "mute"},
      {{label(kVolumeDownKeys[0]), label(kVolumeUpKeys[0])}, "volume"},
      {{label(kFullScreenKey), label(Key::Alt) + "+" + label(kSpinEnterKey)}, "full screen"},
      {{label(kOptionsKey)}, "options"},
      {optionLines(), "change an option"},
      {{label(kStatisticsKey)}, "statistics"},
      {{label(kQuitKey)}, "quit"},
  };
  Usage said;
  std::vector<std::string> names;
  for (const CommandLineOption& option : kCommandLineOptions) {
    said.options.push_back({option.name, option.meaning});
    names.push_back(option.name);
  }
  said.synopsis = std::string(kProgramName) + " [" + joined(names, " | ") + "]";
  for (const KeyClause& clause : clauses) said.keys.push_back({joined(clause.keys, "/"), clause.deed});
  return said;
}

std::string usageText() {
  const Usage said = usage();
  // One width serves both sections, so their second columns line up: with a widest entry of 12
  // characters, the 5 of F2/F3 are followed by 9 spaces.
  size_t width = 0;
  for (const auto* entries : {&said.options, &said.keys})
    for (const UsageEntry& entry : *entries) width = std::max(width, entry.what.size());
  auto section = [&](const char* heading, const std::vector<UsageEntry>& entries) {
    std::string text = std::string("\n") + heading + ":\n";
    for (const UsageEntry& entry : entries)
      text += "  " + entry.what + std::string(width - entry.what.size() + 2, ' ') + entry.deed + "\n";
    return text;
  };
  return "Usage: " + said.synopsis + "\n" + section("Options", said.options) + section("Keys", said.keys);
}
