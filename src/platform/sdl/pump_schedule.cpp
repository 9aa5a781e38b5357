/*
 * Decides whether the event pump runs now, from the last pump and a prediction of the next frame.
 * noteFrameBegins must be called at each frame's start to keep that prediction current.
 */
#include "platform/sdl/pump_schedule.h"

#include <algorithm>

namespace {

// A frame later than this is no guide to the next one.
constexpr std::chrono::milliseconds kLongestFrameGap{50};

}  // namespace

bool pumpDue(PumpSchedule& schedule, PumpSchedule::Clock::time_point now, bool (*inputWaiting)()) {
  // With frames at 100 ms and a 16 ms gap, the next is expected at 116: it counts as near from
  // 113.5 and frames count as stopped from 166.
  const auto nextFrame = schedule.lastFrame + schedule.frameGap;
  const bool framesStopped =
      schedule.frameGap == PumpSchedule::Clock::duration::zero() || now >= nextFrame + kLongestFrameGap;
  const bool frameNear = now >= nextFrame - kPumpLeadBeforeFrame;
  const bool everyMillisecond = framesStopped || (frameNear && !schedule.arrivalsEndWaits);
  const auto gap = everyMillisecond               ? PumpSchedule::Clock::duration(kPumpGapNearFrame)
                   : schedule.arrivalsEndWaits ? PumpSchedule::Clock::duration(kPumpGapWhileArrivalsEndWaits)
                                               : PumpSchedule::Clock::duration(kPumpGapBetweenFrames);
  if (now - schedule.lastPump < gap) {
    if (!inputWaiting || now - schedule.lastPump < kPumpGapNearFrame ||
        now - schedule.lastInputCheck < kPumpGapNearFrame)
      return false;
    schedule.lastInputCheck = now;
    if (!inputWaiting()) return false;
  }
  schedule.lastPump = now;
  return true;
}

void noteFrameBegins(PumpSchedule& schedule, PumpSchedule::Clock::time_point now) {
  const auto gap = now - schedule.lastFrame;
  // A zero gap marks the prediction as unusable, so pumpDue falls back to every millisecond until
  // two frames come close together again.
  schedule.frameGap = gap > kLongestFrameGap ? PumpSchedule::Clock::duration::zero() : gap;
  schedule.lastFrame = now;
}
