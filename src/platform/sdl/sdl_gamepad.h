// Game controllers through SDL's game-controller layer: every controller
// plugged in is opened, and its buttons reach the input state. Internal to
// the SDL backend; called on the window's thread.
#pragma once

#include <chrono>

union SDL_Event;

// A controller plugged in is seen within this long.
constexpr std::chrono::milliseconds kLookForNewPadsEvery{100};

// Starts listening for controllers (those already plugged in arrive as
// events); without the subsystem the game simply has none.
void openGamepads();
void closeGamepads();
// Reads the controllers before a pump takes their events. Those open are read
// at every call; new ones are looked for only every kLookForNewPadsEvery, as
// each look asks the system twice about devices and doubles a pump's cost.
void updateGamepads(std::chrono::steady_clock::time_point now);
// True while a controller is plugged in and open.
bool gamepadsConnected();
// Takes the controller events; false for any other.
bool handleGamepadEvent(const SDL_Event& event);
