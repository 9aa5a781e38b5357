// One whole frame as the loop draws it, beside memcpy of one 800 x 600 frame
// (1,920,000 bytes) in the same run, and the per-frame recolouring of the HUD
// font. Runs headless: the dummy video driver is used unless one is set.
// Frames follow one another on the window as in the game, so each redraws
// what the last one drew over.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "game/game_state.h"
#include "game/symbols.h"
#include "platform/sdl/frame_scale.h"
#include "platform/gfx.h"
#include "platform/bitmap_font.h"
#include "platform/testing/test_hooks.h"
#include "presentation/scene.h"
#include "presentation/starfield.h"

namespace {

constexpr size_t kFrameBytes = size_t{800} * 600 * 4;

uint32_t nextRandom(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Opaque artwork with about 40% key colour in runs, like the machine picture.
void paintMachineLike(GfxImage* image, uint32_t seed) {
  for (int32_t y = 0; y < image->height; ++y) {
    const int32_t keyStart = image->width / 6 + y % 7;
    const int32_t keyEnd = keyStart + image->width * 2 / 5;
    for (int32_t x = 0; x < image->width; ++x) {
      const bool key = x >= keyStart && x < keyEnd;
      image->pixels[size_t(y) * image->width + x] = key ? kKeyColour : 0xFF000000u | nextRandom(seed);
    }
  }
}

void setHeaderByte(GfxImage& image, int32_t k, uint32_t value) {
  uint32_t& word = image.pixels[size_t(k) / 4];
  const int shift = (k % 4) * 8;
  word = (word & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
}

// A font image for codes 32..126 with proportional widths around `average`
// and about half of every glyph in key colour.
GfxImage* makeFont(int32_t average, int32_t glyphHeight, uint32_t seed) {
  std::vector<int32_t> widths;
  int32_t total = 0;
  for (int32_t code = 32; code <= 126; ++code) {
    widths.push_back(average - 2 + code % 5);
    total += widths.back();
  }
  GfxImage* image = gfxCreateImage(total, glyphHeight + 1);
  setHeaderByte(*image, 0, 0);
  setHeaderByte(*image, 1, 32);
  setHeaderByte(*image, 2, 126);
  for (size_t i = 0; i < widths.size(); ++i) setHeaderByte(*image, 3 + int32_t(i), uint32_t(widths[i]));
  for (size_t p = size_t(total); p < image->pixels.size(); ++p)
    image->pixels[p] = nextRandom(seed) % 2 ? kKeyColour : 0xFF000000u | nextRandom(seed);
  return image;
}

struct Machine {
  GameState state;
  Starfield stars;
  SceneComposer composer;

  Machine() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    gfxOpenWindow(800, 600, 32, 1, false, true, 0);
    state.fontHud.image = makeFont(10, 14, 1);  // about 950 x 14, like the 14-px OCR font
    state.fontWin.image = makeFont(10, 14, 2);
    state.fontTitle.image = makeFont(13, 22, 3);
    createGameImages(state);
    paintMachineLike(state.imgMachine, 10);
    paintMachineLike(state.imgSign, 11);
    paintMachineLike(state.imgReelStrip, 12);
    paintMachineLike(state.imgPayouts, 13);
    for (int32_t i = 0; i < kReelCount; ++i) state.reelPos[i] = 170 * i;  // two of them wrap
    state.betLines = 3;
    showHelpCard(true);
    createStarfield(stars, 200, 800, 600);
    setDrift(stars, 1.2f, 10.0f);
  }
  ~Machine() {
    stopStarfield(stars);
    releaseGameState(state);
  }

  void draw() { composeFrame(composer, state, stars); }
  void showHelpCard(bool shown) { state.helpShownAt = shown ? clockSeconds() + 1.0e9 : 0.0; }
};

Machine& machine() {
  static Machine instance;
  return instance;
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint32_t> from(kFrameBytes / 4, 0x12345678u), to(kFrameBytes / 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

// Everything between the lock and the unlock, without presenting: an idle
// frame, one with the help card, one with the reels moving as they spin, and
// one drawn whole, as after the display lost its pixels.
void BM_WholeFrameDrawing(benchmark::State& state) {
  Machine& m = machine();
  const int64_t scene = state.range(0);
  m.showHelpCard(scene == 1);
  for (auto _ : state) {
    if (scene == 2)
      for (int32_t& pos : m.state.reelPos) pos = (pos + 32) % kStripHeight;
    if (scene == 3) m.composer.windowEpoch = -1;
    m.draw();
    benchmark::ClobberMemory();
  }
  const char* names[] = {"idle", "help card", "spinning", "all of it"};
  state.SetLabel(names[scene]);
  m.showHelpCard(true);
}
BENCHMARK(BM_WholeFrameDrawing)->DenseRange(0, 3);

// The same frame with the lock and the presenting unlock.
void BM_WholeFramePresented(benchmark::State& state) {
  Machine& m = machine();
  for (auto _ : state) {
    gfxLock();
    m.draw();
    gfxUnlock(-1, -1);
  }
}
BENCHMARK(BM_WholeFramePresented);

// Where an idle frame's time goes, timed inside whole frames: its beginning
// (judging it, the hidden dots, what is drawn over), then each layer.
void BM_FramePart(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Machine& m = machine();
  m.showHelpCard(false);
  const size_t part = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    FramePlan plan = beginFrame(m.composer, m.state, m.stars, nullptr);
    Clock::duration spent = part == 0 ? Clock::now() - start : Clock::duration{};
    for (size_t layer = 0; layer < sceneLayerCount(); ++layer) {
      start = Clock::now();
      drawLayer(plan, layer);
      if (layer + 1 == part) spent = Clock::now() - start;
    }
    endFrame(plan);
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  state.SetLabel(part == 0 ? "beginning the frame" : sceneLayerName(part - 1));
  m.showHelpCard(true);
}
BENCHMARK(BM_FramePart)->DenseRange(0, static_cast<int>(sceneLayerCount()))->UseManualTime()->Iterations(3000);

// What other work during the loop's sleeps leaves of the caches: a run
// through 16 MB, a line at a time, which also takes the pages' entries.
struct Elsewhere {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t{16} << 20);
  void run() {
    for (size_t i = 0; i < bytes.size(); i += 64) ++bytes[i];
    benchmark::ClobberMemory();
  }
};

// An idle frame as the game draws them: right after a step of the dots (every
// other frame) or with the dots where they were, the caches warm or cold.
void BM_IdleFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Machine& m = machine();
  m.showHelpCard(false);
  const bool stepped = state.range(0) != 0;
  const bool cold = state.range(1) != 0;
  Elsewhere elsewhere;
  for (auto _ : state) {
    if (stepped) stepStarfieldOnce(m.stars);
    if (cold) elsewhere.run();
    const Clock::time_point start = Clock::now();
    m.draw();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetLabel(std::string(stepped ? "dots stepped" : "dots still") + (cold ? ", caches cold" : ", caches warm"));
  m.showHelpCard(true);
}
BENCHMARK(BM_IdleFrame)->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The frame drawn and blown up for a window scale times its size (what a
// resized or full-screen window shows), and the scaling alone. The window's
// own upload is left out: it is the same for any picture of that size.
void BM_WholeFrameScaled(benchmark::State& state) {
  Machine& m = machine();
  const int32_t scale = static_cast<int32_t>(state.range(0));
  const bool drawToo = state.range(1) != 0;
  const int32_t width = 800 * scale + 100, height = 600 * scale + 100;  // black bars round it
  std::vector<uint32_t> window(size_t(width) * height);
  const FrameView view = fitFrame(800, 600, width, height);
  GfxImageInfo frame;
  gfxImageInfo(nullptr, &frame);
  for (auto _ : state) {
    if (drawToo) m.draw();
    drawScaledFrame(frame.pixels, 800, 600, view, window.data(), width, height, width * 4);
    benchmark::ClobberMemory();
  }
  state.SetLabel(drawToo ? "drawn and scaled" : "scaling only");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(window.size()) * 4);
}
BENCHMARK(BM_WholeFrameScaled)->ArgsProduct({{2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

struct ScaledWindowSize {
  int32_t width, height;
  const char* name;
};
const ScaledWindowSize kScaledSizes[] = {
    {1600, 1200, "2x"}, {2400, 1800, "3x"}, {1920, 1080, "1.8x full screen"}, {1700, 1300, "2.125x"}};

// The whole window scaled as large as fits (a present after a size change):
// sharp bilinear between whole scales.
void BM_WholeFrameScaledAsLargeAsFits(benchmark::State& state) {
  machine();
  const ScaledWindowSize& size = kScaledSizes[state.range(0)];
  std::vector<uint32_t> window(size_t(size.width) * size.height);
  const FrameView view = fitFrame(800, 600, size.width, size.height, FrameFit::AsLargeAsFits);
  const FrameScaler scaler = makeFrameScaler(800, 600, view, size.width, size.height);
  GfxImageInfo frame;
  gfxImageInfo(nullptr, &frame);
  for (auto _ : state) {
    drawScaledFrame(scaler, frame.pixels, window.data(), size.width * 4);
    benchmark::ClobberMemory();
  }
  state.SetLabel(size.name);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(window.size()) * 4);
}
BENCHMARK(BM_WholeFrameScaledAsLargeAsFits)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A frame drawn and presented in a window larger than the frame, idle, with
// the reels spinning, and idle right after a step of the dots (their few
// hundred small areas): what changed since the last frame is found among
// what was written, scaled and handed to the display (under the dummy video
// driver the hand-over costs nothing). Against BM_WholeFrameScaled, what
// scaling only the changes saves. With the caches cold, each row of the
// window (a page of its own) is a miss, as in the game.
void BM_ScaledWindowPresent(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Machine& m = machine();
  const ScaledWindowSize& size = kScaledSizes[state.range(0)];
  const bool spinning = state.range(1) == 1;
  const bool dotsStepped = state.range(1) == 2;
  const bool cold = state.range(2) != 0;
  m.showHelpCard(false);
  gfxSetWholeScaleSteps(false);
  testResizeWindow(size.width, size.height);
  Elsewhere elsewhere;
  for (auto _ : state) {
    if (spinning)
      for (int32_t& pos : m.state.reelPos) pos = (pos + 32) % kStripHeight;
    if (dotsStepped) stepStarfieldOnce(m.stars);
    if (cold) elsewhere.run();
    const Clock::time_point start = Clock::now();
    gfxLock();
    m.draw();
    gfxUnlock(-1, -1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  testResizeWindow(800, 600);
  gfxSetWholeScaleSteps(true);
  state.SetLabel(std::string(size.name) + (spinning ? ", spinning" : dotsStepped ? ", dots stepped" : ", idle") +
                 (cold ? ", caches cold" : ", caches warm"));
  m.showHelpCard(true);
}
BENCHMARK(BM_ScaledWindowPresent)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

void BM_RecolourHudFont(benchmark::State& state) {
  Machine& m = machine();
  uint32_t colour = 0xFFFF00u;
  for (auto _ : state) {
    recolourFont(m.state.fontHud, colour);
    colour ^= 0x000101u;  // a real change every pass
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = double(m.state.fontHud.image->width) * m.state.fontHud.image->height;
}
BENCHMARK(BM_RecolourHudFont);

}  // namespace
