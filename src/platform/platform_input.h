// Input state shared between the window's event pump, the input queries and
// sleepMs. Internal to the platform layer.
#pragma once

#include <cstdint>

#include "platform/gfx.h"

// Records a key from the real keyboard (PC scancode set 1, 0..127). A press
// remembers whether Alt was held with it: as its event says (altHeld), or,
// for events that do not say, whether the Alt key is down at the time.
void inputSetDeviceKey(int32_t scancode, bool down);
void inputSetDeviceKey(int32_t scancode, bool down, bool altHeld);
// Releases every real key (focus lost, window closed).
void inputReleaseDeviceKeys();
// Records a controller button (PadButton) going down or up; its bound key
// reads held while it is held on the keyboard or on a controller.
void inputSetPadButton(int32_t button, bool down);
// Releases every controller button (the last controller went away).
void inputReleasePadButtons();
// The number of controllers connected.
void inputSetPadCount(int32_t count);
// Replaces the real mouse reading.
void inputSetDeviceMouse(const GfxMouseState& state);

// The player asked for the window to close (its close button).
void inputNoteCloseRequest();
// True once the game has asked whether this key is held; any thread may ask.
bool inputKeyAskedAbout(int32_t scancode);

// True while a key is held or a key went down less than a second ago.
bool inputKeyPressPending();

// Event pump installed by the window; called by the input queries and sleeps.
// It does its own thread check and rate limiting.
using InputPump = void (*)();
void inputSetPump(InputPump pump);
void inputPump();
