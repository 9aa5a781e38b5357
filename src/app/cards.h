// The options and statistics cards: which one shows, what it says, and the
// keys and clicks that open, close and change them.
#pragma once

#include <cstdint>

#include "app/player_comforts.h"
#include "app/settings.h"
#include "game/key_latches.h"
#include "game/session_stats.h"
#include "presentation/overlays.h"

enum class Card : int32_t { None, Options, Statistics };

struct Cards {
  Card shown = Card::None;
  int32_t lastMouseButtons = 0;  // for a click's press edge
};

// Where a click opens a card: the frame's top corners (options on the right,
// where the speaker mark shows; statistics on the left).
constexpr PixelRect kOptionsCorner = {742, 8, 50, 24};
constexpr PixelRect kStatisticsCorner = {8, 8, 50, 24};

// Characters in a card's line: a label on the left, its value on the right.
constexpr size_t kCardLineChars = 44;

// The options card's lines, in the order its number keys name them: every
// option, then the ambience's volume.
constexpr int32_t kOptionsCardLines = kOptionCount + 1;

// O and S (or a click in their corners) open a card, and close it or switch
// to the other; while the options card shows, a number key or a click on a
// line changes that line. Returns true when a setting changed.
bool handleCards(Cards& cards, Settings& settings, KeyLatches& latches);

// What each card says now.
CardText optionsCard(const Settings& settings, const PlayerComforts& comforts);
CardText statisticsCard(const SessionStats& stats, double now);

// The ambience's next step down, round to full again after off.
int32_t nextAmbienceVolume(int32_t volume);
