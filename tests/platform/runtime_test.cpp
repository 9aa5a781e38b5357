/*
 * Checks random numbers, the clock, trace output, path conversion, threads and locks through the
 * platform layer's own calls. Random words are recovered from rnd01 and compared with fixed
 * tables, so a test reseeds, or starts a fresh process, before it relies on a sequence. Test hooks
 * can replace the clock, the random source and the trace sink; these are shared by the whole
 * process, so a test that sets one also clears it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"
#include "platform/trace_writer.h"

namespace {

// Undoes the scaling of rnd01: a 32-bit word over 2^32 fits a double exactly, so the product is
// the word itself. A value of 0.25 gives 0x40000000.
uint32_t nextWord() { return static_cast<uint32_t>(rnd01() * 4294967296.0); }

// Expected words come from a separate Python model of the generator: state
// word 0 = seed, word i = word(i-1) * 1664525 + 1013904223 mod 2^32, then the
// standard MT19937 twist (n 624, m 397, 0x9908B0DF) and tempering. Index 624
// is the first word after the second twist.
struct MtCase {
  uint32_t seed;
  uint32_t first[5];
  uint32_t word624;
  uint32_t word629;
};

const MtCase kMtCases[] = {
    {0, {0x5481674d, 0x543bdda3, 0x8850ca87, 0xc28bc0bc, 0xa47996da}, 0x7557773a, 0x9998f345},
    {5489, {0xb3b182c3, 0xa0305d19, 0x313e209a, 0x6c4c2217, 0xa11d5b4f}, 0x002db1fc, 0xff97cff0},
    {12345, {0x0cc85a7e, 0x641e9339, 0x69492bbd, 0xb0c2858b, 0x5e92113b}, 0xe55f2a32, 0x0e031853},
};

TEST(Random, SeededSequencesMatchTheModel) {
  for (const MtCase& c : kMtCases) {
    SCOPED_TRACE(c.seed);
    reseedRandomWith(c.seed);
    std::vector<uint32_t> words;
    // 630 draws are the fewest that reach index 629, the last word in the table.
    for (int i = 0; i < 630; ++i) {
      double value = rnd01();
      ASSERT_GE(value, 0.0);
      ASSERT_LT(value, 1.0);
      // out / 2^32 is exact in a double, so the word comes back unchanged.
      words.push_back(static_cast<uint32_t>(value * 4294967296.0));
      // Fails if rnd01 carries bits finer than 1/2^32, which the cast above would drop unseen.
      ASSERT_EQ(words.back() / 4294967296.0, value);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(words[i], c.first[i]) << "word " << i;
    EXPECT_EQ(words[624], c.word624);
    EXPECT_EQ(words[629], c.word629);
  }
}

TEST(Random, UnseededStartsAsSeedZero) {
  // A fresh process: nothing else may have drawn from the generator yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs the binary again for the child, so reseeding by earlier tests can't
  // leak in. The && draws the two words in order, and the exit code carries the result back to the
  // parent.
  EXPECT_EXIT(
      {
        bool same = nextWord() == 0x5481674du && nextWord() == 0x543bdda3u;
        std::exit(same ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Random, ClockSeedIsHighXorLowOfTheReading) {
  struct ClockCase {
    double reading;
    uint32_t first[3];  // from the Python model, seed 0x40934a00 and 0xb959e7a9
  };
  // 1234.5 is stored as 0x40934A00 00000000: the low half is zero, so the seed equals the high
  // half. The second reading has bits in both halves and shows that they are combined.
  const ClockCase cases[] = {
      {1234.5, {0x83890560, 0xa5714b24, 0x537f7c04}},
      {86400.123456, {0xb5016add, 0x2fc3ec2d, 0x97f8ef34}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.reading);
    testSetClock(c.reading);
    reseedRandom();
    testClearClock();
    for (uint32_t expected : c.first) EXPECT_EQ(nextWord(), expected);
  }
}

TEST(Random, TestSourceReplacesAndRestoresWithoutDrawing) {
  reseedRandomWith(5489);
  testSetRandomSource([] { return 0.25; });
  EXPECT_EQ(rnd01(), 0.25);
  EXPECT_EQ(rnd01(), 0.25);
  testSetRandomSource({});
  // The first word for seed 5489, not the third: the two replaced draws left the generator where
  // it was.
  EXPECT_EQ(nextWord(), 0xb3b182c3u);
}

double uptimeSeconds() {
  std::ifstream file("/proc/uptime");
  // Stays -1 when the file can't be opened; the caller compares only a value above zero.
  double seconds = -1;
  file >> seconds;
  return seconds;
}

TEST(Clock, CountsFromSystemStartAndNeverGoesBack) {
  double first = clockSeconds();
  double uptime = uptimeSeconds();
  EXPECT_GT(first, 1.0);  // a stored time of 0 is long past
  if (uptime > 0) {
    EXPECT_LE(first, uptime + 1.0);
  }
  double previous = first;
  for (int i = 0; i < 10000; ++i) {
    double now = clockSeconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double later = clockSeconds();
  // The lower bound sits under the 20 ms slept. The upper one leaves room for a busy machine, yet
  // catches a clock that counts milliseconds, which would show about 20.
  EXPECT_GT(later - first, 0.015);
  EXPECT_LT(later - first, 5.0);
}

TEST(Clock, TestReadingOverridesUntilCleared) {
  testSetClock(42.5);
  EXPECT_EQ(clockSeconds(), 42.5);
  EXPECT_EQ(clockSeconds(), 42.5);
  // Zero is a reading like any other and doesn't mean "no override"; only testClearClock ends it.
  testSetClock(0.0);
  EXPECT_EQ(clockSeconds(), 0.0);
  testClearClock();
  EXPECT_GT(clockSeconds(), 1.0);
}

TEST(Trace, LinesGoToStandardOutputWhole) {
  testing::internal::CaptureStdout();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 200; ++i) debugTrace("writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& w : writers) w.join();
  debugTrace("Winnings=");
  ASSERT_TRUE(traceFlush(5000));
  std::string out = testing::internal::GetCapturedStdout();
  std::istringstream lines(out);
  std::set<std::string> seen;
  std::string line, last;
  while (std::getline(lines, line)) {
    seen.insert(line);
    last = line;
  }
  // 4 writers with 200 lines each, plus the last one. The set ignores the order between threads,
  // while torn or lost lines change the count.
  EXPECT_EQ(seen.size(), 801u);
  EXPECT_TRUE(seen.count("writer 3 line 199"));
  EXPECT_EQ(last, "Winnings=");
  // getline returns a last line with or without its newline, so the newline needs its own check.
  EXPECT_EQ(out.back(), '\n');
}

TEST(Trace, SinkReceivesLinesInsteadOfStdout) {
  std::vector<std::string> got;
  testSetTraceSink([&got](const std::string& line) { got.push_back(line); });
  testing::internal::CaptureStdout();
  debugTrace("Sound Loaded #3");
  debugTrace("");
  std::string out = testing::internal::GetCapturedStdout();
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  testSetTraceSink({});
  EXPECT_EQ(out, "");
  EXPECT_EQ(got, (std::vector<std::string>{"Sound Loaded #3", ""}));
}

TEST(Paths, BackslashesBecomeSlashes) {
  const std::pair<std::string, std::string> cases[] = {
      {"sounds\\casino.wav", "sounds/casino.wav"},
      {"images/slotroll.bmp", "images/slotroll.bmp"},
      {"a\\\\b\\", "a//b/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platformPath(c.first), c.second) << c.first;
}

struct Counter {
  PlatformLock* lock = nullptr;
  long value = 0;  // guarded by lock only
  // Atomic because the test polls it without taking the lock.
  std::atomic<int> finished{0};
};

void addUnderLock(void* argument) {
  auto* counter = static_cast<Counter*>(argument);
  for (int i = 0; i < 100000; ++i) {
    lockAcquire(counter->lock);
    ++counter->value;
    lockRelease(counter->lock);
  }
  // Counted after the last release, so a total of 3 means that no thread will touch the lock or
  // the counter again. Detached threads can't be joined, and the counter lives on the test's
  // stack.
  counter->finished.fetch_add(1);
}

TEST(Threads, DetachedThreadsShareALock) {
  Counter counter;
  counter.lock = lockCreate();
  ASSERT_NE(counter.lock, nullptr);
  ASSERT_EQ(threadStart(addUnderLock, &counter), 1);
  ASSERT_EQ(threadStart(addUnderLock, &counter), 1);
  addUnderLock(&counter);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (counter.finished.load() < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(counter.finished.load(), 3);
  lockAcquire(counter.lock);
  EXPECT_EQ(counter.value, 300000);
  lockRelease(counter.lock);
  lockDestroy(counter.lock);
  EXPECT_EQ(threadStart(nullptr, nullptr), 0);
}

}  // namespace
