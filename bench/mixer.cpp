// One 2048-frame output buffer mixed from 1 to 256 sounding voices: our mixer
// beside SDL_MixAudioFormat summing the same voices.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/audio/sound_engine.h"
#include "platform/testing/test_hooks.h"

namespace {

constexpr int32_t kBufferFrames = 2048;
constexpr int32_t kWaveFrames = 44100;  // one second of 16-bit stereo
constexpr double kBufferSeconds = kBufferFrames / 44100.0;

std::vector<int16_t> noise() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(-12000, 12000);
  std::vector<int16_t> samples(kWaveFrames * 2);
  for (int16_t& s : samples) {
    s = static_cast<int16_t>(level(random));
  }
  return samples;
}

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// samples as the bytes of a 16-bit stereo 44100 Hz WAV file.
std::vector<uint8_t> wavOf(const std::vector<int16_t>& samples) {
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put(out, 36 + bytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, 2, 2);
  put(out, 44100, 4);
  put(out, 44100 * 4, 4);
  put(out, 4, 2);
  put(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(out, bytes, 4);
  for (int16_t s : samples) {
    put(out, static_cast<uint16_t>(s), 2);
  }
  return out;
}

// Percent of the buffer's real-time length (46.4 ms) one iteration takes.
benchmark::Counter realTimePercent() {
  return benchmark::Counter(kBufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// Voices at their own level (range 1: 1 as loaded, 2 at a level under 1) and
// the output under a master gain under 1 (range 2), as at other settings than
// the defaults.
void BM_OurMixer(benchmark::State& state) {
  const int32_t voices = static_cast<int32_t>(state.range(0));
  const bool levelled = state.range(1) != 0;
  const bool quieter = state.range(2) != 0;
  const std::vector<uint8_t> file = wavOf(noise());
  sndStartHeadless(44100, 2);
  int32_t wave = -1;
  if (sndLoadWavFromMemory(file.data(), file.size(), &wave) != 1) {
    state.SkipWithError("wave did not load");
    return;
  }
  for (int32_t i = 0; i < voices; ++i) {
    int32_t sound = -1;
    sndCreateSound(wave, &sound);
    if (levelled) sndSetSoundLevel(sound, 0.5f);
    sndPlaySound(sound, 0);
  }
  std::vector<int16_t> out(kBufferFrames * 2);
  if (quieter) {
    sndSetMasterGain(0.7f);
    sndMixInto(out.data(), kBufferFrames);  // the glide to the new gain
  }
  state.SetLabel(std::string(levelled ? "voices at level 0.5" : "voices as loaded") +
                 (quieter ? ", master gain 0.7" : ""));
  for (auto _ : state) {
    sndMixInto(out.data(), kBufferFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["rt_pct"] = realTimePercent();
  sndShutdown();
}

void BM_SdlMixAudioFormat(benchmark::State& state) {
  const int32_t voices = static_cast<int32_t>(state.range(0));
  const std::vector<int16_t> samples = noise();
  std::vector<int16_t> out(kBufferFrames * 2);
  int64_t position = 0;
  for (auto _ : state) {
    SDL_memset(out.data(), 0, out.size() * sizeof(int16_t));
    if (position + kBufferFrames > kWaveFrames) {
      position = 0;
    }
    const auto* src = reinterpret_cast<const Uint8*>(samples.data() + position * 2);
    for (int32_t v = 0; v < voices; ++v) {
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), src, AUDIO_S16SYS, kBufferFrames * 4,
                         SDL_MIX_MAXVOLUME);
    }
    position += kBufferFrames;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["rt_pct"] = realTimePercent();
}

BENCHMARK(BM_OurMixer)->ArgsProduct({{1, 8, 64, 256}, {0}, {0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurMixer)->ArgsProduct({{1, 8}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlMixAudioFormat)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
