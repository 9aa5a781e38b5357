// When the window's event pump runs. A key only changes the next frame if it
// is read before that frame is composed, so the pump runs every millisecond
// in the last moments before the next frame begins (predicted from the gap
// between the last two frames) and only every few milliseconds in between;
// without frames it runs every millisecond. In between, input waiting on the
// display (asked at most once a millisecond) makes a pump due at once, so a
// key's sound starts as soon as it would in a program that pumps on every
// pass. Where all input arrives on the display and ends the loop's waits
// (an X window, no controller open), that is enough before a frame too, and
// the pump otherwise runs only now and then.
// Internal to the platform layer.
#pragma once

#include <chrono>

struct PumpSchedule {
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPump{};
  Clock::time_point lastInputCheck{};
  Clock::time_point lastFrame{};
  Clock::duration frameGap = Clock::duration::zero();  // between the last two frames' beginnings
  bool arrivalsEndWaits = false;  // all input arrives on the display, and ends the loop's waits
};

// Shortest gap between pumps, and between pumps far from the next frame.
constexpr std::chrono::milliseconds kPumpGapNearFrame{1};
constexpr std::chrono::milliseconds kPumpGapBetweenFrames{10};
// Between pumps where arrivals end the waits and nothing else waits.
constexpr std::chrono::milliseconds kPumpGapWhileArrivalsEndWaits{50};
// How long before the predicted frame the pump turns to every millisecond.
constexpr std::chrono::microseconds kPumpLeadBeforeFrame{2500};

// True when a pump is due at now; if so, records it. inputWaiting (may be
// null) tells whether the display has input for us.
bool pumpDue(PumpSchedule& schedule, PumpSchedule::Clock::time_point now, bool (*inputWaiting)() = nullptr);
// Records a frame beginning at now: its input has been read.
void noteFrameBegins(PumpSchedule& schedule, PumpSchedule::Clock::time_point now);
