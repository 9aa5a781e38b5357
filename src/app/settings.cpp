/*
 * Turns a Settings value into name=value text and back, and keeps that text in a file. Two tables
 * tie names to fields through member pointers; together with kOptionInfo they drive both
 * formatSettings and parseSettings, so what one writes the other can read. Loading checks the
 * file's kind and size before parsing and falls back to the defaults on a problem; saving goes
 * through a second file beside the real one. Both accept the empty path that settingsPath returns
 * when it finds no folder.
 */
#include "app/settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Must stay within six digits, the most readNumber accepts.
constexpr int32_t kLargestWindowSide = 16384;
constexpr size_t kLargestFileBytes = 64 * 1024;

// The numbered settings: name, where it lives, its range.
struct NumberSetting {
  const char* key;
  int32_t Settings::*field;
  int32_t low;
  int32_t high;
};
constexpr NumberSetting kNumbers[] = {
    {"volume", &Settings::volume, 0, kVolumeSteps},
    {"ambience-volume", &Settings::ambienceVolume, 0, kVolumeSteps},
    {"window-width", &Settings::windowWidth, 0, kLargestWindowSide},
    {"window-height", &Settings::windowHeight, 0, kLargestWindowSide},
};

struct FlagSetting {
  const char* key;
  bool Settings::*field;
};
constexpr FlagSetting kFlags[] = {{"muted", &Settings::muted}, {"full-screen", &Settings::fullScreen}};

bool readFlag(const std::string& value, bool& out) {
  if (value == "on") out = true;
  else if (value == "off") out = false;
  else return false;
  return true;
}

// Takes digits only, so a sign or a blank inside the value fails, while leading zeros pass: "007"
// gives 7. On failure out is left alone.
bool readNumber(const std::string& value, int32_t low, int32_t high, int32_t& out) {
  // Six digits reach 999999 at most, so the sum below cannot overflow an int32_t.
  if (value.empty() || value.size() > 6) return false;
  int32_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number < low || number > high) return false;
  out = number;
  return true;
}

// The carriage return is in the set so that lines ending in CR LF read the same as plain ones.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Compares field by field: a setting added to the tables must be added here too, or two settings
// that differ only in it count as equal.
bool Settings::operator==(const Settings& other) const {
  return volume == other.volume && muted == other.muted && ambienceVolume == other.ambienceVolume &&
         fullScreen == other.fullScreen && windowWidth == other.windowWidth &&
         windowHeight == other.windowHeight && options == other.options;
}

std::string formatSettings(const Settings& settings) {
  std::string text = "# Torvel Slots settings, written by the game\n";
  for (const NumberSetting& number : kNumbers)
    text += std::string(number.key) + "=" + std::to_string(settings.*number.field) + "\n";
  for (const FlagSetting& flag : kFlags) text += std::string(flag.key) + "=" + (settings.*flag.field ? "on" : "off") + "\n";
  for (int32_t i = 0; i < kOptionCount; ++i)
    text += std::string(kOptionInfo[i].key) + "=" + (settings.options[static_cast<size_t>(i)] ? "on" : "off") + "\n";
  return text;
}

bool parseSettings(const std::string& text, Settings& settings, std::string& error) {
  // Worked on as a copy, so settings stays as it was when a later line fails; names the text
  // leaves out keep the caller's values, and of two lines with one name the later wins.
  Settings read = settings;
  std::istringstream lines(text);
  std::string line;
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = "line " + std::to_string(number) + ": no '=' in \"" + line + "\"";
      return false;
    }
    const std::string key = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    bool known = false;
    bool good = true;
    for (const NumberSetting& setting : kNumbers) {
      if (key != setting.key) continue;
      known = true;
      good = readNumber(value, setting.low, setting.high, read.*setting.field);
    }
    for (const FlagSetting& setting : kFlags) {
      if (key != setting.key) continue;
      known = true;
      good = readFlag(value, read.*setting.field);
    }
    for (int32_t i = 0; i < kOptionCount; ++i) {
      if (key != kOptionInfo[i].key) continue;
      known = true;
      good = readFlag(value, read.options[static_cast<size_t>(i)]);
    }
    if (known && !good) {
      error = "line " + std::to_string(number) + ": " + key + " cannot be \"" + value + "\"";
      return false;
    }
  }
  settings = read;
  return true;
}

// An empty XDG_CONFIG_HOME falls through to HOME, and an empty HOME counts as unset.
std::string settingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (config && config[0] == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    return "";
  }
  return folder + "/torvel-slots/settings";
}

Settings loadSettings(const std::string& path) {
  Settings settings;
  if (path.empty()) return settings;
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (status.type() == fs::file_type::not_found) return settings;
  std::string problem;
  // Checked before opening, since opening a named pipe to read would wait for a writer.
  if (status.type() != fs::file_type::regular) {
    problem = "not a regular file";
  } else if (fs::file_size(path, code) > kLargestFileBytes) {
    problem = "too large";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
      problem = std::strerror(errno);
    } else if (!parseSettings(text.str(), settings, problem)) {
      settings = Settings{};
    }
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "torvel-slots: settings %s not used (%s); playing with the defaults\n", path.c_str(),
                 problem.c_str());
    settings = Settings{};
  }
  return settings;
}

bool saveSettings(const Settings& settings, const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no settings folder (neither XDG_CONFIG_HOME nor HOME is set)";
    return false;
  }
  std::error_code code;
  fs::create_directories(fs::path(path).parent_path(), code);
  if (code) {
    error = code.message();
    return false;
  }
  // Written aside, then renamed over: a reader or a crash never sees half a file.
  const std::string aside = path + ".new";
  // The name lies in the same folder as path, so the rename below stays within one file system;
  // "wb" empties a leftover from an earlier save.
  FILE* out = std::fopen(aside.c_str(), "wb");
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  const std::string text = formatSettings(settings);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fflush hands the bytes to the system and fsync waits for the disk, so the new content is
  // stored before the rename gives it the real name.
  const bool flushed = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  // Closed whatever came before, so a failed write leaks no handle.
  const bool closed = std::fclose(out) == 0;
  if (!written || !flushed || !closed) {
    error = std::strerror(errno);
    std::remove(aside.c_str());
    return false;
  }
  if (std::rename(aside.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    std::remove(aside.c_str());
    return false;
  }
  return true;
}
