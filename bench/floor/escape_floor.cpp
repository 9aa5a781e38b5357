// The floor the game's Escape-to-exit time is measured against: a plain SDL
// program with the game's window, its pacing and an audio device open as the
// game's (44.1 kHz, 16-bit stereo, 512-frame periods, playing silence).
// Escape ends it the plain way: the device closed, the window destroyed, SDL
// shut down. tools/scripts/measure.sh times both from the key press to the
// end of the process.
//
//   bench_escape_floor
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void silence(void* /*user*/, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "escape floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("escape floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP);
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = silence;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!window || !SDL_GetWindowSurface(window) || audio == 0) {
    std::fprintf(stderr, "escape floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_PauseAudioDevice(audio, 0);
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  Clock::time_point nextDue = Clock::now();
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) running = false;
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
