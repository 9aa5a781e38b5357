// An independent statement of the reel arithmetic and the pay table, for
// checking what the pay analysis records against what the rules must give.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct ModelSpin {
  std::array<int32_t, 5> positions{};
  std::array<bool, 5> pressed{};
  int64_t ticks = 0;  // from the SPIN press to the paying tick, inclusive
};

// Plays one spin: every tick all reels move by their speed (halves to even,
// below 0 becomes 850), the reel being stopped slows by 1 or, once a reel has
// rested on index 9, waits for a press made pressDelayTicks ticks after it
// began waiting; a stopped reel creeps up to the next multiple of 85.
inline ModelSpin modelSpin(std::array<int32_t, 5> positions, std::array<float, 5> speeds, int64_t pressDelayTicks) {
  ModelSpin spin;
  int32_t current = 0;
  bool armed = false;
  bool clicked = false;
  int64_t pressDue = -1;
  for (;;) {
    ++spin.ticks;
    for (int32_t i = 0; i < 5; ++i) {
      const float moved = std::rint(static_cast<float>(positions[i]) - speeds[i]);
      positions[i] = moved < 0.0f ? 850 : static_cast<int32_t>(moved);
    }
    if (current == 5) break;
    float& speed = speeds[current];
    if (speed > 0.0f) {
      if (!armed) {
        speed -= 1.0f;
      } else if (clicked) {
        speed = 0.0f;
        clicked = false;
      }
    } else {
      speed = 0.0f;
      if (positions[current] % 85 != 0) {
        ++positions[current];
      } else {
        if (positions[current] / 85 == 9) armed = true;
        ++current;
      }
    }
    if (current < 5 && armed && !clicked && speeds[current] > 0.0f) {
      if (pressDue < 0) pressDue = spin.ticks + pressDelayTicks;
      if (spin.ticks >= pressDue) {
        clicked = true;
        spin.pressed[current] = true;
        pressDue = -1;
      }
    }
  }
  spin.positions = positions;
  return spin;
}

// Start speed of a reel for a generator value, as the game draws it.
inline float speedFor(double value) { return static_cast<float>(value * 4.0 + 30.0); }

// Pay table: n in a row of a letter on the counted reels (bet + 2 of them).
inline int32_t tablePayout(const std::string& letters, int32_t bet, int32_t jackpot) {
  const std::string counted = letters.substr(0, static_cast<size_t>(bet + 2));
  char letter = 0;
  int32_t run = 0;
  for (size_t i = 0; i < counted.size(); ++i) {
    size_t j = i;
    while (j < counted.size() && counted[j] == counted[i]) ++j;
    if (static_cast<int32_t>(j - i) > run) {
      run = static_cast<int32_t>(j - i);
      letter = counted[i];
    }
  }
  if (run >= 3) {
    const int32_t n = run - 3;
    switch (letter) {
      case 'A': return 9 * bet * (n + 1);
      case 'B': return std::array<int32_t, 3>{31, 314, 3141}[n];
      case 'C': return 3 * bet * (n + 1);
      case 'D': return n == 2 ? jackpot : std::array<int32_t, 2>{99, 999}[n];
      case 'E': return 5 * bet * (n + 1);
      case 'F': return 6 * bet * (n + 1);
      case 'G': return 1 * bet * (n + 1);
      case 'H': return 2 * bet * (n + 1);
      case 'I': return 7 * bet * (n + 1);
      case 'J': return std::array<int32_t, 3>{27, 271, 2718}[n];
      default: break;  // the letter before A pays nothing
    }
  }
  return counted.find('D') != std::string::npos ? bet : 0;
}

inline std::string lettersOf(const std::array<int32_t, 5>& positions) {
  std::string letters;
  for (int32_t position : positions) letters += static_cast<char>(64 + position / 85);
  return letters;
}
