// What the player sets and the game remembers between runs: the sound, the
// window and the options, kept in a small text file of "name=value" lines
// ($XDG_CONFIG_HOME/torvel-slots/settings, or ~/.config/torvel-slots/settings).
// The file is written only when a setting changes, and atomically.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/player_comforts.h"

// The options, each off until the player turns it on. At their defaults the
// game plays, looks and sounds as its rules say.
enum class Option : int32_t {
  KeepBet,          // after a spin, bet the last spin's amount again
  StopCue,          // the SPIN button pulses while the stop is armed
  ShowWin,          // mark the reels that paid; a returned bet says so
  ScaleToFit,       // a larger window shows the frame as large as fits, not in whole steps
  NotOnTop,         // the window is not kept above the others
  CloseEndsGame,    // the window's close button ends the game as Escape does
  ConfirmEscape,    // Escape with coins in hand asks once before it ends
  Count
};
constexpr int32_t kOptionCount = static_cast<int32_t>(Option::Count);

struct OptionInfo {
  const char* key;    // its name in the settings file
  const char* label;  // as the options card shows it
};
constexpr OptionInfo kOptionInfo[kOptionCount] = {
    {"keep-bet", "Keep the bet"},         {"stop-cue", "Stop cue"},
    {"show-win", "Show the win"},         {"scale-to-fit", "Scale as large as fits"},
    {"not-on-top", "Window not on top"},  {"close-ends-game", "Close button quits"},
    {"confirm-escape", "Ask before Escape"},
};

struct Settings {
  int32_t volume = kVolumeSteps;
  bool muted = false;
  int32_t ambienceVolume = kVolumeSteps;  // 0: no ambience
  bool fullScreen = false;
  int32_t windowWidth = 0;  // 0 x 0: the frame's own size
  int32_t windowHeight = 0;
  std::array<bool, kOptionCount> options{};

  bool operator==(const Settings& other) const;
  bool operator!=(const Settings& other) const { return !(*this == other); }
};

inline bool optionOn(const Settings& settings, Option option) {
  return settings.options[static_cast<size_t>(option)];
}

// The file's text for the settings, every setting on a line of its own.
std::string formatSettings(const Settings& settings);
// Reads the text of a settings file over defaults. Unknown names are skipped
// (a newer game's file still loads); a value out of range or unreadable
// fails with the line's number and what is wrong in error.
bool parseSettings(const std::string& text, Settings& settings, std::string& error);

// Where the file lives for this user; empty when neither XDG_CONFIG_HOME nor
// HOME says.
std::string settingsPath();
// Loads the file at path. A missing file is the first run: defaults, quietly.
// An unreadable or damaged one gives defaults too, with one line on standard
// error. Never fails the start.
Settings loadSettings(const std::string& path);
// Writes the settings aside and renames them over the file, making its
// folder when needed. Returns false with the reason in error.
bool saveSettings(const Settings& settings, const std::string& path, std::string& error);
