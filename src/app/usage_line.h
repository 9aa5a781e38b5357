// The usage --help prints and the manual page repeats: the options and the
// keys that play the game, each key by the label on it.
#pragma once

#include <string>
#include <vector>

// What to type or press, and what it does: "F2/F3", "bet".
struct UsageEntry {
  std::string what;
  std::string deed;
};

struct Usage {
  std::string synopsis;  // "torvel-slots [--help | --version]"
  std::vector<UsageEntry> options;
  std::vector<UsageEntry> keys;
};

Usage usage();
// The usage as --help prints it, lines ending in a newline.
std::string usageText();
