// The floor the game's key-to-sound time is measured against: a plain SDL
// program with the game's window (same hints, size, flags), its pacing (a
// frame when one is due, otherwise a 1 ms sleep, the events read on every
// pass) and its audio device (44.1 kHz, 16-bit stereo, 512-frame periods).
// F1 starts a short click at the beginning of the next buffer the device
// asks for; Escape ends the program. tools/scripts/measure.sh times it
// beside the game through SDL's disk audio driver.
//
//   bench_key_sound_floor
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClickFrames = 441;  // 10 ms
std::atomic<bool> clickAsked{false};

void fill(void* /*user*/, Uint8* stream, int length) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int frames = length / 4;
  static int clickLeft = 0;
  if (clickAsked.exchange(false)) clickLeft = kClickFrames;
  for (int i = 0; i < frames; ++i) {
    const int16_t sample = clickLeft > 0 ? ((clickLeft / 20) % 2 ? 8000 : -8000) : 0;
    if (clickLeft > 0) --clickLeft;
    out[2 * i] = sample;
    out[2 * i + 1] = sample;
  }
}

SDL_Window* openWindow() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
  return SDL_CreateWindow("key sound floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP);
}

SDL_AudioDeviceID openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = fill;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device;
}

}  // namespace

int main() {
  SDL_Window* window = openWindow();
  const SDL_AudioDeviceID audio = openAudio();
  if (!window || !SDL_GetWindowSurface(window) || audio == 0) {
    std::fprintf(stderr, "key sound floor: %s\n", SDL_GetError());
    return 1;
  }
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  Clock::time_point nextDue = Clock::now();
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
      if (event.key.keysym.scancode == SDL_SCANCODE_F1) clickAsked = true;
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) running = false;
    }
    const Clock::time_point now = Clock::now();
    if (now > nextDue) {
      nextDue = now + interval;
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  SDL_CloseAudioDevice(audio);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
