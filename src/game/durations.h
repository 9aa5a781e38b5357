// How long the machine's timed sights last, in seconds. The rules start
// them, the drawing times them out or turns them over; both read them here.
#pragma once

#include <cstdint>

// The pay card, after the help key.
constexpr double kHelpCardSeconds = 8.0;
// The win banner, after a paying spin.
constexpr int32_t kWinBannerSeconds = 5;
// The lit sign shows for this long, then hides for as long.
constexpr double kSignBlinkSeconds = 1.0;
// The bet lights are on for this long, then off for as long.
constexpr double kBetLightsBlinkSeconds = 0.5;
// The ticker shows a message this long before it drops it for the next.
constexpr double kTickerTurnSeconds = 3.0;
