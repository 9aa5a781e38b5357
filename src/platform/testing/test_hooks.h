// Hooks for tests, benchmarks, tools and the scripted player: they replace the
// clock, the random source, the trace output and the input devices, and put
// events on the SDL window's queue. They live in the testing library, which
// only tests, benchmarks and tools link; the game never does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx.h"

// ---- Runtime ----------------------------------------------------------------

// Replaces clockSeconds() with a fixed reading until testClearClock().
void testSetClock(double seconds);
void testClearClock();
// Replaces rnd01() with a source of its own; an empty function restores MT19937.
void testSetRandomSource(std::function<double()> source);
// Sends trace lines to sink instead of standard output; empty restores.
void testSetTraceSink(std::function<void(const std::string&)> sink);

// For simulations that run the rules on several threads at once. From now on
// the calling thread reads its own clock (at seconds) and draws from its own
// generator (as if seeded with 0); other threads keep the shared ones. A
// source set with testSetRandomSource still wins on every thread.
void testEnterThreadRuntime(double seconds);
// Sets the calling thread's own clock reading; nothing without one.
void testSetThreadClock(double seconds);
// Returns the calling thread to the shared clock and generator.
void testLeaveThreadRuntime();
// Sends the calling thread's trace lines to sink (dropped when it is empty)
// until testLeaveThreadTrace(); other threads keep the shared output.
void testEnterThreadTrace(std::function<void(const std::string&)> sink);
void testLeaveThreadTrace();

// ---- Window and input -------------------------------------------------------

// Presses or releases a key (PC scancode) or moves/clicks the mouse as if the
// player did, through the same state gfxKeyDown and gfxMouse read.
void testSetKey(int32_t scancode, bool down);
void testSetMouse(const GfxMouseState& state);
// Stops feeding injected input and returns to the real devices.
void testClearInput();
// Puts clicks (a press and a release each) on the open window's event queue,
// then an Escape key press, as a flood from the display would; returns the
// clicks queued.
int32_t testQueueClickFlood(int32_t clicks);
// Puts a press and a release of the key with this PC scancode on the open
// window's event queue, as a tap quicker than one pump.
void testQueueKeyTap(int32_t scancode);
// Puts one press or release of the key on the open window's event queue,
// reported with Alt held or not, as the display reports a key.
void testQueueKey(int32_t scancode, bool down, bool altHeld);
// Events waiting on the window's event queue.
int32_t testQueuedEvents();
// What the display's own buffer holds after the last present, as 0x00RRGGBB
// rows of its width; empty without a window.
std::vector<uint32_t> testDisplayedPixels(int32_t* width, int32_t* height);
// Resizes the open window as a window manager would.
void testResizeWindow(int32_t width, int32_t height);
// The player asks the window manager to close the window.
void testRequestClose();
// The scaled present's own cost from now on (ScaledPresentTiming): the
// seconds of the presenting thread's clock spent scaling only what changed,
// the frames that did, and the window pixels they wrote.
void testStartScaledPresentTiming();
void testScaledPresentTiming(double* seconds, int64_t* frames, int64_t* windowPixels);
// Has the X server send the open window an event (a client message the game
// ignores), so input waits on the display's connection until a pump reads
// it. False when the window is not an X11 one.
bool testSendDisplayEvent();
// Plugs in a virtual game controller (SDL's own), presses or releases one of
// its buttons (PadButton), and unplugs it. Returns false when SDL has none.
bool testAttachVirtualPad();
void testSetVirtualPadButton(int32_t button, bool down);
void testDetachVirtualPad();
