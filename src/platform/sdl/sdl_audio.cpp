// The SDL audio backend: one output device whose callback runs the mixer.
#include <SDL.h>

#include "platform/backend.h"

namespace {

struct AudioOutput {
  bool subsystem = false;
  SDL_AudioDeviceID device = 0;
  int32_t channels = 0;
  BackendMixCallback mix = nullptr;
};

// SDL keeps this record's address for the callback, so it has to outlive the open device.
AudioOutput output;

void audioCallback(void* user, Uint8* stream, int length) {
  const AudioOutput& out = *static_cast<const AudioOutput*>(user);
  // length is in bytes: 4096 bytes of two 16-bit channels are 1024 frames.
  const int32_t frames = length / static_cast<int32_t>(sizeof(int16_t) * out.channels);
  out.mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

bool backendOpenAudio(int32_t sampleRate, int32_t channels, int32_t framesPerBuffer, int32_t device,
                      BackendMixCallback mix, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  output.subsystem = true;
  // Set before the device opens, because the callback reads both on SDL's audio thread.
  output.channels = channels;
  output.mix = mix;
  const char* deviceName = nullptr;
  // A negative index keeps the null name, which asks SDL for its default device. An index SDL has
  // no name for skips the opening and ends in the failure branch.
  if (device >= 0) {
    deviceName = SDL_GetAudioDeviceName(device, 0);
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = static_cast<Uint16>(framesPerBuffer);
  want.callback = audioCallback;
  want.userdata = &output;
  SDL_AudioSpec have{};
  if (device < 0 || deviceName != nullptr) {
    // The final 0 allows no changes to the format, so SDL converts if needed and the callback can
    // count on the channels asked for.
    output.device = SDL_OpenAudioDevice(deviceName, 0, &want, &have, 0);
  }
  if (output.device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output.subsystem = false;
    return false;
  }
  // SDL opens devices paused; mixing starts here.
  SDL_PauseAudioDevice(output.device, 0);
  return true;
}

void backendCloseAudio() {
  // SDL_Quit may have closed the device already; then there is nothing to stop.
  if (output.subsystem && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    if (output.device != 0) {
      SDL_CloseAudioDevice(output.device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  output.device = 0;
  output.subsystem = false;
}
