/*
 * Keeps a list of open controllers and passes their number and buttons to the input state.
 * updateGamepads makes SDL look at the hardware, which queues events; handleGamepadEvent then
 * takes those events, opening and closing controllers as they come and go. Nothing is read until
 * openGamepads has succeeded, and closeGamepads undoes it.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <SDL.h>

#include <vector>

#include "platform/platform_input.h"

namespace {

struct Gamepads {
  bool open = false;
  std::vector<SDL_GameController*> connected;
  std::chrono::steady_clock::time_point lastLook{};
};

Gamepads pads;

void countChanged() {
  inputSetPadCount(static_cast<int32_t>(pads.connected.size()));
  // Buttons held on a controller that went away must not stay held.
  if (pads.connected.empty()) inputReleasePadButtons();
}

void connect(int32_t deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  for (SDL_GameController* known : pads.connected) {
    if (known == controller) return;  // SDL hands out one handle per device
  }
  pads.connected.push_back(controller);
  countChanged();
}

// A removal event carries an instance id, while an added event carries a device index, so the
// handle has to be searched for. An id that was never opened changes nothing.
void disconnect(SDL_JoystickID id) {
  for (size_t i = 0; i < pads.connected.size(); ++i) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads.connected[i])) != id) continue;
    SDL_GameControllerClose(pads.connected[i]);
    pads.connected.erase(pads.connected.begin() + static_cast<std::ptrdiff_t>(i));
    countChanged();
    return;
  }
}

}  // namespace

void openGamepads() {
  if (pads.open) return;
  // The pump reads the controllers itself (updateGamepads).
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  pads.open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Clearing the time keeps an earlier session's last look from delaying the first one.
  pads.lastLook = {};
}

bool gamepadsConnected() { return !pads.connected.empty(); }

void updateGamepads(std::chrono::steady_clock::time_point now) {
  if (!pads.open) return;
  // The wait applies only while no controller is open; one open controller means an update at
  // every call.
  if (pads.connected.empty() && now - pads.lastLook < kLookForNewPadsEvery) return;
  pads.lastLook = now;
  SDL_GameControllerUpdate();
}

void closeGamepads() {
  if (!pads.open) return;
  for (SDL_GameController* controller : pads.connected) SDL_GameControllerClose(controller);
  pads.connected.clear();
  // With the list now empty, this also releases buttons still held.
  countChanged();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.open = false;
}

bool handleGamepadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      connect(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      disconnect(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Buttons of all controllers go into one shared state, as the event's controller is not
      // passed on.
      inputSetPadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}
