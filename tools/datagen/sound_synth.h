// The five game sounds, synthesised from fixed seeds (44100 Hz mono).
#pragma once

#include <cstdint>
#include <vector>

// A coin hitting the tray and bouncing to rest.
std::vector<int16_t> synthCoinDrop();
// Bell arpeggio over the reels' ratchet as a spin starts.
std::vector<int16_t> synthSpinJingle();
// The thud, knock and latch of a reel coming to rest.
std::vector<int16_t> synthReelStop();
// Bells and coins tumbling into the tray, about a second.
std::vector<int16_t> synthPayout();
// Casino floor murmur with distant machines; exactly periodic, so it loops
// without a seam, and it starts and ends at a zero crossing.
std::vector<int16_t> synthCasinoAmbience();

constexpr double kAmbienceSeconds = 4.0;
