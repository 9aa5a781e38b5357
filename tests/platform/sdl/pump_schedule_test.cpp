// The event pump's schedule, driven by a simulated frame loop: passes a
// little over a millisecond apart (the 1 ms sleep, overshooting by up to half
// a millisecond), a frame whenever one is due. A key must be read in the last pass or two before each frame, while
// the passes in between mostly skip the pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/pump_schedule.h"

namespace {

using Clock = PumpSchedule::Clock;
using std::chrono::microseconds;

struct LoopCase {
  const char* name;
  microseconds frameInterval;  // the frame timer's interval
  microseconds passLength;     // one pass without a frame: the sleep and its overshoot
  microseconds frameLength;    // composing and presenting
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

struct LoopRun {
  std::vector<microseconds> readBeforeFrame;  // last pump before each frame, how long before it
  int32_t pumps = 0;
  int32_t passes = 0;
  int32_t frames = 0;
  // From the third frame on, once the schedule knows the frame gap.
  int32_t pumpsOnceLearned = 0;
  microseconds learnedFor{0};
};

// Three seconds of the loop: a frame when due (the timer counts from the
// reading that found it due), then the pass's input calls, which ask to pump.
LoopRun simulate(const LoopCase& c, bool arrivalsEndWaits = false) {
  PumpSchedule schedule;
  schedule.arrivalsEndWaits = arrivalsEndWaits;
  LoopRun run;
  Clock::time_point now{std::chrono::seconds(100)};
  const Clock::time_point end = now + std::chrono::seconds(3);
  Clock::time_point nextDue = now;
  Clock::time_point lastPump = now;
  Clock::time_point learnedAt = end;
  while (now < end) {
    if (run.frames == 3 && learnedAt == end) learnedAt = now;
    if (now > nextDue) {
      nextDue = now + c.frameInterval;
      if (run.frames > 0) run.readBeforeFrame.push_back(std::chrono::duration_cast<microseconds>(now - lastPump));
      noteFrameBegins(schedule, now);
      now += c.frameLength;
      ++run.frames;
    } else {
      // Sleeps overshoot by varying amounts.
      now += c.passLength + microseconds(run.passes * 7919 % 500);
    }
    ++run.passes;
    if (pumpDue(schedule, now)) {
      ++run.pumps;
      if (now >= learnedAt) ++run.pumpsOnceLearned;
      lastPump = now;
    }
  }
  run.learnedFor = std::chrono::duration_cast<microseconds>(now - learnedAt);
  return run;
}

class PumpScheduleTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(PumpScheduleTest, KeysAreReadJustBeforeEachFrameAndSeldomBetween) {
  const LoopRun run = simulate(GetParam());
  ASSERT_GT(run.frames, 80);
  // Skip the first frames: the schedule learns the frame gap from presents.
  const auto worst = *std::max_element(run.readBeforeFrame.begin() + 3, run.readBeforeFrame.end());
  EXPECT_LE(worst.count(), 2 * (GetParam().passLength.count() + 500)) << "read within two passes of the frame";
  EXPECT_LT(run.pumps, run.passes / 2) << "most passes between frames skip the pump";
}

// Where input arriving ends the waits itself, the run of pumps before each
// frame and the 10 ms pace between frames are only cost: what arrives makes
// a pump due (below), and the pump otherwise runs only now and then.
TEST_P(PumpScheduleTest, WhereArrivalsEndTheWaitsNoRunOfPumpsBeforeAFrame) {
  const LoopRun run = simulate(GetParam(), true);
  ASSERT_GT(run.frames, 80);
  EXPECT_LE(run.pumpsOnceLearned, run.learnedFor / kPumpGapWhileArrivalsEndWaits + 1);
  EXPECT_LT(run.pumpsOnceLearned, simulate(GetParam()).pumpsOnceLearned);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, PumpScheduleTest,
    ::testing::Values(LoopCase{"60 a second", microseconds(16667), microseconds(1070), microseconds(300)},
                      LoopCase{"60 a second, slow sleeps", microseconds(16667), microseconds(1400), microseconds(300)},
                      LoopCase{"60 a second, slow frames", microseconds(16667), microseconds(1070), microseconds(4000)},
                      LoopCase{"30 a second", microseconds(33333), microseconds(1070), microseconds(300)}));

// Whether or not arrivals end the waits: without frames nothing else reads
// the input.
TEST(PumpSchedule, WithoutFramesEveryMillisecond) {
  for (const bool arrivalsEndWaits : {false, true}) {
    PumpSchedule schedule;
    schedule.arrivalsEndWaits = arrivalsEndWaits;
    Clock::time_point now{std::chrono::seconds(100)};
    int32_t pumps = 0;
    for (int32_t ms = 0; ms < 100; ++ms, now += microseconds(1000))
      if (pumpDue(schedule, now)) ++pumps;
    EXPECT_EQ(pumps, 100) << "arrivals end the waits: " << arrivalsEndWaits;
    // Frames that stopped (teardown's waits) bring the pump back to every pass.
    noteFrameBegins(schedule, now);
    now += microseconds(16667);
    noteFrameBegins(schedule, now);
    now += std::chrono::milliseconds(200);
    pumps = 0;
    for (int32_t ms = 0; ms < 20; ++ms, now += microseconds(1000))
      if (pumpDue(schedule, now)) ++pumps;
    EXPECT_EQ(pumps, 20) << "arrivals end the waits: " << arrivalsEndWaits;
  }
}

// Between frames, input waiting on the display is pumped within a
// millisecond of the last pump, not at the next 10 ms (or 50 ms where
// arrivals end the waits); asking whether any waits costs at most one look
// a millisecond.
TEST(PumpSchedule, InputWaitingBetweenFramesIsPumpedAtOnce) {
  static bool waiting = false;
  static int32_t looks = 0;
  const auto look = [] {
    ++looks;
    return waiting;
  };
  for (const bool arrivalsEndWaits : {false, true}) {
    SCOPED_TRACE(arrivalsEndWaits ? "arrivals end the waits" : "arrivals do not end the waits");
    waiting = false;
    looks = 0;
    PumpSchedule schedule;
    schedule.arrivalsEndWaits = arrivalsEndWaits;
    Clock::time_point now{std::chrono::seconds(100)};
    noteFrameBegins(schedule, now);
    now += microseconds(16667);
    noteFrameBegins(schedule, now);
    ASSERT_TRUE(pumpDue(schedule, now, look));
    const Clock::time_point pumped = now;
    // Passes every 100 us for 9 ms, nothing waiting: no pump, a look a millisecond.
    int32_t pumps = 0;
    for (int32_t pass = 0; pass < 90; ++pass, now += microseconds(100)) pumps += pumpDue(schedule, now, look) ? 1 : 0;
    EXPECT_EQ(pumps, 0);
    EXPECT_LE(looks, 9);
    EXPECT_GE(looks, 8);
    // A key arrives 9 ms after the pump, far from the next frame.
    waiting = true;
    const Clock::time_point arrived = now;
    while (!pumpDue(schedule, now, look)) now += microseconds(100);
    EXPECT_LE(now - arrived, microseconds(1000)) << "the input waited " << (now - pumped).count() / 1000
                                                  << " us after the last pump";
    const Clock::time_point keyPump = now;
    // Input keeps coming: every millisecond, as without frames.
    now += microseconds(500);
    EXPECT_FALSE(pumpDue(schedule, now, look));
    now += microseconds(500);
    EXPECT_TRUE(pumpDue(schedule, now, look));
    EXPECT_EQ(now - keyPump, microseconds(1000));
  }
}

}  // namespace
