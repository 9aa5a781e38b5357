#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

// The first draws after seeding, from the shared generator.
std::vector<double> sharedDraws(uint32_t seed, int count) {
  reseedRandomWith(seed);
  std::vector<double> draws;
  for (int i = 0; i < count; ++i) draws.push_back(rnd01());
  return draws;
}

// A thread with a runtime of its own reads its own clock and generator, and
// what it does there leaves the shared clock and generator where they were.
TEST(ThreadRuntime, OwnClockAndGeneratorLeaveTheSharedOnesAlone) {
  const std::vector<double> expected = sharedDraws(7u, 3);
  testSetClock(50.0);
  reseedRandomWith(7u);
  const double first = rnd01();

  std::vector<double> own;
  double ownClock = 0.0;
  std::thread([&] {
    testEnterThreadRuntime(1234.5);
    ownClock = clockSeconds();
    testSetThreadClock(99.0);
    reseedRandom();  // from the thread's own clock
    for (int i = 0; i < 100; ++i) rnd01();
    reseedRandomWith(7u);
    for (int i = 0; i < 3; ++i) own.push_back(rnd01());
    testLeaveThreadRuntime();
  }).join();

  EXPECT_EQ(ownClock, 1234.5);
  EXPECT_EQ(own, expected);  // the same generator, privately
  EXPECT_EQ(clockSeconds(), 50.0);
  EXPECT_EQ(rnd01(), expected[1]);  // the shared sequence went on undisturbed
  EXPECT_EQ(first, expected[0]);
  testClearClock();
}

TEST(ThreadRuntime, ATestSourceStillWinsOnEveryThread) {
  testSetRandomSource([] { return 0.25; });
  double drawn = 0.0;
  std::thread([&] {
    testEnterThreadRuntime(10.0);
    drawn = rnd01();
    testLeaveThreadRuntime();
  }).join();
  testSetRandomSource({});
  EXPECT_EQ(drawn, 0.25);
}

TEST(ThreadRuntime, ThreadTraceGoesToItsOwnSinkUntilLeft) {
  std::vector<std::string> shared, own;
  testSetTraceSink([&shared](const std::string& line) { shared.push_back(line); });
  std::thread([&] {
    testEnterThreadTrace([&own](const std::string& line) { own.push_back(line); });
    debugTrace("mine");
    testEnterThreadTrace({});
    debugTrace("dropped");
    testLeaveThreadTrace();
    debugTrace("shared again");
  }).join();
  debugTrace("from the main thread");
  testSetTraceSink({});
  EXPECT_EQ(own, std::vector<std::string>{"mine"});
  EXPECT_EQ(shared, (std::vector<std::string>{"shared again", "from the main thread"}));
}

}  // namespace
