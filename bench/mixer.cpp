// One 2048-frame output buffer mixed from 1 to 256 sounding voices: our mixer
// beside SDL_MixAudioFormat summing the same voices.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sound_engine.h"
#include "platform/test_hooks.h"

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

void put(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>(value >> (8 * i)));
  }
}

// Writes samples as a 16-bit stereo 44100 Hz WAV file.
void writeWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put(out, 36 + bytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, 2, 2);
  put(out, 44100, 4);
  put(out, 44100 * 4, 4);
  put(out, 4, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, bytes, 4);
  for (int16_t s : samples) {
    put(out, static_cast<uint16_t>(s), 2);
  }
}

// Percent of the buffer's real-time length (46.4 ms) one iteration takes.
benchmark::Counter realTimePercent() {
  return benchmark::Counter(kBufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_OurMixer(benchmark::State& state) {
  const int32_t voices = static_cast<int32_t>(state.range(0));
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("torvel-bench-" + std::to_string(getpid()) + ".wav")).string();
  writeWav(path, noise());
  sndStartHeadless(44100, 2);
  int32_t wave = -1;
  if (sndLoadWav(path.c_str(), &wave) != 1) {
    state.SkipWithError("wave did not load");
    return;
  }
  std::filesystem::remove(path);
  for (int32_t i = 0; i < voices; ++i) {
    int32_t sound = -1;
    sndCreateSound(wave, &sound);
    sndPlaySound(sound, 0);
  }
  std::vector<int16_t> out(kBufferFrames * 2);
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

BENCHMARK(BM_OurMixer)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlMixAudioFormat)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
