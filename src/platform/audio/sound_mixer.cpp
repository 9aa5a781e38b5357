#include "platform/audio/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Samples8 = int16_t __attribute__((vector_size(16)));
using Wide8 = int32_t __attribute__((vector_size(32)));

// std::lround for the values a mix reaches (well within 32 bits), without a
// call per sample: the whole part, then one step away from zero when the
// rest is a half or more. Both the whole part and the rest are exact in float.
inline int32_t roundHalfAway(float value) {
  const int32_t whole = static_cast<int32_t>(value);
  const float rest = value - static_cast<float>(whole);
  return whole + (rest >= 0.5f) - (rest <= -0.5f);
}

// Eight samples a step: the compiler keeps this in vector registers even
// where it would not vectorise the plain loop.
void addSamples(int32_t* __restrict acc, const int16_t* __restrict src, int32_t count) {
  int32_t i = 0;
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
    const int32_t run = static_cast<int32_t>(std::min<int64_t>(left, frames - done));
    int32_t* into = acc + static_cast<int64_t>(done) * channels;
    const int16_t* from = voice.samples + voice.position * channels;
    if (voice.level == 1.0f) {
      addSamples(into, from, run * channels);
    } else {
      const float level = voice.level;
      for (int32_t i = 0; i < run * channels; ++i) into[i] += roundHalfAway(from[i] * level);
    }
    done += run;
    voice.position += run;
    if (voice.position == voice.frames) {
      voice.position = 0;
      --voice.loopsLeft;
    }
  }
}

// The same for an old play fading out: each frame a little quieter, idle
// once the fade (or the play) is over.
void mixFadingVoice(MixVoice& voice, int32_t channels, int32_t* acc, int32_t frames) {
  for (int32_t f = 0; f < frames && voice.fadeLeft > 0 && voice.loopsLeft > 0; ++f) {
    const float level = voice.level * static_cast<float>(voice.fadeLeft) / kMixFadeFrames;
    const int16_t* frame = voice.samples + voice.position * channels;
    for (int32_t c = 0; c < channels; ++c) acc[f * channels + c] += roundHalfAway(frame[c] * level);
    --voice.fadeLeft;
    if (++voice.position == voice.frames) {
      voice.position = 0;
      --voice.loopsLeft;
    }
  }
  if (voice.fadeLeft == 0 || voice.loopsLeft == 0) voice = MixVoice{};
}

// Master gain gliding from gain to target over the chunk, then the limiter:
// a frame whose loudest channel would pass the ceiling lowers the limiter's
// gain to just reach it; the gain then recovers exponentially.
void shapeInto(Mixer& mixer, const int32_t* acc, int16_t* out, int32_t frames) {
  const int32_t channels = mixer.channels;
  const float release = 1.0f / kMixReleaseFrames;
  const float step = (mixer.targetGain - mixer.gain) / static_cast<float>(frames);
  float gain = mixer.gain;
  float limiter = mixer.limiterGain;
  for (int32_t f = 0; f < frames; ++f) {
    gain += step;
    int32_t loudest = 0;
    for (int32_t c = 0; c < channels; ++c) loudest = std::max(loudest, std::abs(acc[f * channels + c]));
    const float level = static_cast<float>(loudest) * gain;
    if (level * limiter > kMixCeiling) limiter = kMixCeiling / level;
    const float total = gain * limiter;
    for (int32_t c = 0; c < channels; ++c) {
      const int32_t v = roundHalfAway(static_cast<float>(acc[f * channels + c]) * total);
      out[f * channels + c] = static_cast<int16_t>(std::clamp<int32_t>(v, -kMixCeiling, kMixCeiling));
    }
    limiter += (1.0f - limiter) * release;
  }
  mixer.gain = mixer.targetGain;
  mixer.limiterGain = limiter > 0.9999f ? 1.0f : limiter;
}

// Writes the sum out clamped to 16 bits; true when every sample lay within
// the ceiling, so what was written is the sum itself.
bool clampInto(const int32_t* acc, int16_t* out, int32_t count) {
  int32_t i = 0;
  bool within = true;
#if defined(__SSE2__)
  // The saturating pack is exactly the 16-bit clamp.
  const __m128i high = _mm_set1_epi32(kMixCeiling);
  const __m128i low = _mm_set1_epi32(-kMixCeiling);
  __m128i outside = _mm_setzero_si128();
  for (; i + 8 <= count; i += 8) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i + 4));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(first, high), _mm_cmplt_epi32(first, low)));
    outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(second, high), _mm_cmplt_epi32(second, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(first, second));
  }
  within = _mm_movemask_epi8(outside) == 0;
#endif
  for (; i < count; ++i) {
    within = within && std::abs(acc[i]) <= kMixCeiling;
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
  }
  return within;
}

// Moves the play a voice is about to lose onto an idle voice that fades it
// out; with no idle voice left it is cut as before.
void fadeOut(Mixer& mixer, const MixVoice& playing) {
  for (MixVoice& spare : mixer.voices) {
    if (spare.loopsLeft == 0) {
      spare = playing;
      spare.owner = 0;
      spare.fadeLeft = kMixFadeFrames;
      return;
    }
  }
}

}  // namespace

void mixerReset(Mixer& mixer, int32_t channels) {
  mixer.channels = std::clamp<int32_t>(channels, 1, kMixMaxChannels);
  mixer.starts = 0;
  mixer.gain = 1.0f;
  mixer.targetGain = 1.0f;
  mixer.limiterGain = 1.0f;
  mixer.voices.fill(MixVoice{});
}

void mixerMix(Mixer& mixer, int16_t* out, int32_t frames) {
  const int32_t channels = mixer.channels;
  while (frames > 0) {
    const int32_t chunk = std::min(frames, kMixChunkFrames);
    int32_t* acc = mixer.accumulator.data();
    std::fill(acc, acc + chunk * channels, 0);
    for (MixVoice& voice : mixer.voices) {
      if (voice.loopsLeft == 0) continue;
      if (voice.fadeLeft > 0) {
        mixFadingVoice(voice, channels, acc, chunk);
      } else {
        mixVoice(voice, channels, acc, chunk);
      }
    }
    // At unit gain with nothing to limit the sum comes out as it is.
    const bool plain = mixer.gain == 1.0f && mixer.targetGain == 1.0f && mixer.limiterGain == 1.0f;
    const bool writtenAsItIs = plain && clampInto(acc, out, chunk * channels);
    if (!writtenAsItIs) {
      if (mixer.gain == 0.0f && mixer.targetGain == 0.0f) {
        std::fill(out, out + chunk * channels, int16_t{0});
      } else {
        shapeInto(mixer, acc, out, chunk);
      }
    }
    out += chunk * channels;
    frames -= chunk;
  }
}

void mixerSetGain(Mixer& mixer, float gain) { mixer.targetGain = std::clamp(gain, 0.0f, 1.0f); }

int32_t mixerStart(Mixer& mixer, uint32_t owner, int32_t voiceHint, const int16_t* samples, int64_t frames,
                   int32_t loops, float level) {
  int32_t chosen = -1;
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
  // A play not yet heard (still at its first frame) has nothing to fade.
  if (chosen == voiceHint && voice.loopsLeft > 0 && voice.position > 0) fadeOut(mixer, voice);
  voice.samples = samples;
  voice.frames = frames;
  voice.position = 0;
  voice.loopsLeft = frames > 0 ? std::max(loops, 1) : 0;
  voice.owner = owner;
  voice.startedAt = ++mixer.starts;
  voice.fadeLeft = 0;
  voice.level = std::clamp(level, 0.0f, 1.0f);
  return chosen;
}

void mixerSetLevel(Mixer& mixer, int32_t voice, uint32_t owner, float level) {
  if (voice < 0 || voice >= kMixVoices || mixer.voices[voice].owner != owner) return;
  mixer.voices[voice].level = std::clamp(level, 0.0f, 1.0f);
}

int32_t mixerLoopsLeft(const Mixer& mixer, int32_t voice, uint32_t owner) {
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
