// Loading five sounds into an engine in the worst cases the loading bounds
// allow: what start-up can cost with any five sound files.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gfx.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/sound_wave_loader.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

namespace {

using namespace soundtest;

// 8-bit mono at 1 Hz: each byte converts to 44,100 stereo frames.
std::vector<uint8_t> oneHertz(size_t samples) { return wavBytes(wavFormat(1, 1, 1, 8), pcm8(samples, 130)); }

void loadFive(benchmark::State& state, const std::vector<uint8_t>& file) {
  int loaded = 0;
  for (auto _ : state) {
    sndStartHeadless(44100, 2);
    loaded = 0;
    for (int i = 0; i < 5; ++i) {
      int32_t wave = -1;
      loaded += sndLoadWavFromMemory(file.data(), file.size(), &wave);
    }
    sndShutdown();
  }
  state.counters["loaded"] = loaded;
  state.counters["file_bytes"] = static_cast<double>(file.size());
}

// Five 1,444-byte files that would each grow to 247 MB: refused unconverted.
BENCHMARK_CAPTURE(loadFive, tiny_files_growing_past_the_total, oneHertz(1400))->Unit(benchmark::kMillisecond);
// Five files that each convert to a fifth of the total: all five are converted.
BENCHMARK_CAPTURE(loadFive, files_filling_the_total, oneHertz(kMaxWaveTotalBytes / 5 / (44100 * 4)))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Five files at the file limit that need no conversion: they fill the total.
BENCHMARK_CAPTURE(loadFive, largest_native_files,
                  nativeWav(constantStereo(static_cast<int64_t>(kMaxDataFileBytes / 4) - 64, 1)))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
