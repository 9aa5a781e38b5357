// The page's key, pointer, wheel and focus events on their way to the input
// state: the page's thread queues them, the game's pump takes them. Plain
// C++, internal to the browser backend.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

using PageClock = std::chrono::steady_clock;

enum class PageEventKind : int32_t { Key, Pointer, Wheel, Focus };

struct PageEvent {
  PageEventKind kind = PageEventKind::Key;
  int32_t a = 0;  // key: scancode; pointer: x; wheel: steps; focus: 1 or 0
  int32_t b = 0;  // key: down; pointer: y
  int32_t c = 0;  // pointer: left button held
  int32_t d = 0;  // pointer: over the canvas
};

// One writer (the page's thread), one reader (the game's pump); a full ring
// drops the newest event rather than wait on the page's thread.
struct PageEventRing {
  static constexpr uint32_t kSize = 1024;
  std::array<PageEvent, kSize> slots;
  std::atomic<uint32_t> written{0};
  std::atomic<uint32_t> read{0};
};

struct PagePointer {
  int32_t x = -1;
  int32_t y = -1;
  bool held = false;
  bool over = false;
};

// What the pump keeps between passes. A tap shorter than kShortestPress
// still shows as held that long, so the game's loop sees it whatever moment
// it samples.
struct PageInput {
  static constexpr auto kShortestPress = std::chrono::milliseconds(30);
  int32_t width = 0;
  int32_t height = 0;
  PagePointer pointer;
  bool focused = true;
  int32_t wheel = 0;
  PageClock::time_point lastTaken{};
  std::array<PageClock::time_point, 128> keyDownAt{};
  std::vector<std::pair<int32_t, PageClock::time_point>> releases;
  PagePointer press;
  PageClock::time_point pressedAt{};
  bool pressShown = false;  // a short press still shows as held
};

// Queues an event for the pump; false when the ring is full and it is dropped.
bool postPageEvent(PageEventRing& ring, const PageEvent& event);

// Whether the pump has anything to take: events, releases to come, a short
// press still shown. The pump reads no clock when there is none.
bool pageInputWaiting(const PageEventRing& ring, const PageInput& input);

// The pump, called for every key and mouse reading: puts what the page sent
// and what came due into the input state, at most once a millisecond.
void takePageInput(PageEventRing& ring, PageInput& input, PageClock::time_point now);

// Between two passes of the loop: takes whatever is pending, then says how
// long the loop may sleep at most (0 or less: not at all), until the
// earliest of dueMs from now, a release coming due and a short press ending.
double takePageInputBeforeIdle(PageEventRing& ring, PageInput& input, PageClock::time_point now, double dueMs);
