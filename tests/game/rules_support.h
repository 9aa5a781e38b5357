// Small helpers shared by the rules tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/symbols.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

// Collects trace lines for as long as it lives.
struct TraceCapture {
  std::vector<std::string> lines;
  TraceCapture() {
    testSetTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~TraceCapture() { testSetTraceSink({}); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  bool has(const std::string& line) const {
    for (const std::string& seen : lines)
      if (seen == line) return true;
    return false;
  }
};

// Puts the five reels at rest on the letters of a five-character string.
inline void setReels(GameState& state, const std::string& letters) {
  for (int32_t reel = 0; reel < kReelCount; ++reel) state.reelPos[reel] = restingPosition(letters[reel]);
}

// The queued ticker messages, the empty one in front of a fresh queue included.
inline std::vector<std::string> tickerMessages(const GameState& state) {
  std::vector<std::string> messages;
  std::string current;
  for (char c : state.tickerText) {
    if (c == '|') {
      messages.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return messages;
}
