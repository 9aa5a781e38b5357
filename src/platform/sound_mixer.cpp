/*
 * Mixes a fixed set of voices into 16-bit output. mixerStart gives a sound to a voice and notes
 * its owner; mixerMix then sums the sounding voices into a 32-bit accumulator, chunk by chunk, and
 * clamps the sums. A voice with loopsLeft 0 is free, and reaching the end of its last loop frees
 * it. Voices point at the caller's samples, so mixerStopSamples has to come before those are
 * released. Nothing here locks, so calls on one mixer must not overlap.
 */
#include "platform/sound_mixer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Samples8 = int16_t __attribute__((vector_size(16)));
using Wide8 = int32_t __attribute__((vector_size(32)));

// Eight samples a step: the compiler keeps this in vector registers even
// where it would not vectorise the plain loop.
void addSamples(int32_t* __restrict acc, const int16_t* __restrict src, int32_t count) {
  int32_t i = 0;
  // 19 values take two steps of eight, and the plain loop below adds the last three. memcpy is
  // used because src and acc need not be aligned for vectors.
  for (; i + 8 <= count; i += 8) {
    Samples8 in;
    Wide8 sum;
    std::memcpy(&in, src + i, sizeof in);
    std::memcpy(&sum, acc + i, sizeof sum);
    sum += __builtin_convertvector(in, Wide8);
    std::memcpy(acc + i, &sum, sizeof sum);
  }
  for (; i < count; ++i) {
    acc[i] += src[i];
  }
}

// Adds up to frames of the voice into acc, wrapping at each end of the sound
// and counting its plays down.
void mixVoice(MixVoice& voice, int32_t channels, int32_t* acc, int32_t frames) {
  if (voice.frames <= 0) {
    voice.loopsLeft = 0;
    return;
  }
  int32_t done = 0;
  while (done < frames && voice.loopsLeft > 0) {
    const int64_t left = voice.frames - voice.position;
    // Runs stop at the sound's end or the request's. With 5 frames, position 3, two loops left and
    // 10 frames wanted, the runs are 2 and 5; the voice is then finished and the last 3 frames of
    // acc stay as they were.
    const int32_t run = static_cast<int32_t>(std::min<int64_t>(left, frames - done));
    addSamples(acc + static_cast<int64_t>(done) * channels, voice.samples + voice.position * channels,
               run * channels);
    done += run;
    voice.position += run;
    if (voice.position == voice.frames) {
      voice.position = 0;
      --voice.loopsLeft;
    }
  }
}

// Clamping waits until all voices are summed: 20000 + 20000 - 10000 gives 30000, where clamping
// after each voice would give 22767.
void clampInto(const int32_t* acc, int16_t* out, int32_t count) {
  int32_t i = 0;
#if defined(__SSE2__)
  // The saturating pack is exactly the 16-bit clamp.
  for (; i + 8 <= count; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(low, high));
  }
#endif
  for (; i < count; ++i) {
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
  }
}

}  // namespace

void mixerReset(Mixer& mixer, int32_t channels) {
  mixer.channels = std::clamp<int32_t>(channels, 1, kMixMaxChannels);
  mixer.starts = 0;
  mixer.voices.fill(MixVoice{});
}

void mixerMix(Mixer& mixer, int16_t* out, int32_t frames) {
  const int32_t channels = mixer.channels;
  while (frames > 0) {
    // The accumulator is reused for each chunk, hence the clearing; voices carry their position
    // over to the next one.
    const int32_t chunk = std::min(frames, kMixChunkFrames);
    int32_t* acc = mixer.accumulator.data();
    std::fill(acc, acc + chunk * channels, 0);
    for (MixVoice& voice : mixer.voices) {
      if (voice.loopsLeft > 0) {
        mixVoice(voice, channels, acc, chunk);
      }
    }
    clampInto(acc, out, chunk * channels);
    out += chunk * channels;
    frames -= chunk;
  }
}

int32_t mixerStart(Mixer& mixer, uint32_t owner, int32_t voiceHint, const int16_t* samples, int64_t frames,
                   int32_t loops) {
  int32_t chosen = -1;
  // An owner gets its earlier voice back even while it sounds, so the new sound replaces the old.
  // The owner is checked because the voice may have gone to another since.
  if (voiceHint >= 0 && voiceHint < kMixVoices && mixer.voices[voiceHint].owner == owner) {
    chosen = voiceHint;
  }
  for (int32_t i = 0; chosen < 0 && i < kMixVoices; ++i) {
    if (mixer.voices[i].loopsLeft == 0) {
      chosen = i;
    }
  }
  if (chosen < 0) {
    // All voices sounding: the one started longest ago gives way.
    chosen = 0;
    for (int32_t i = 1; i < kMixVoices; ++i) {
      if (mixer.voices[i].startedAt < mixer.voices[chosen].startedAt) {
        chosen = i;
      }
    }
  }
  MixVoice& voice = mixer.voices[chosen];
  voice.samples = samples;
  voice.frames = frames;
  voice.position = 0;
  // A loops value below 1 still plays once. An empty sound leaves the voice free.
  voice.loopsLeft = frames > 0 ? std::max(loops, 1) : 0;
  voice.owner = owner;
  voice.startedAt = ++mixer.starts;
  return chosen;
}

int32_t mixerLoopsLeft(const Mixer& mixer, int32_t voice, uint32_t owner) {
  // A voice taken over by another owner reads as finished to the one that had it before.
  if (voice < 0 || voice >= kMixVoices || mixer.voices[voice].owner != owner) {
    return 0;
  }
  return mixer.voices[voice].loopsLeft;
}

void mixerStopSamples(Mixer& mixer, const int16_t* samples) {
  for (MixVoice& voice : mixer.voices) {
    if (voice.samples == samples) {
      voice = MixVoice{};
    }
  }
}
