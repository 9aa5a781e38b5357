// Game controllers through SDL's game-controller layer: every controller
// plugged in is opened, and its buttons reach the input state. Internal to
// the SDL backend; called on the window's thread.
#pragma once

union SDL_Event;

// Starts listening for controllers (those already plugged in arrive as
// events); without the subsystem the game simply has none.
void openGamepads();
void closeGamepads();
// Takes the controller events; false for any other.
bool handleGamepadEvent(const SDL_Event& event);
