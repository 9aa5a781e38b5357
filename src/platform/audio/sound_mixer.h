// Mixing core of the sound engine: a fixed table of voices summed into 16-bit
// interleaved output. No device, no locking: the engine serialises access.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t kMixVoices = 256;
// Frames summed per pass into the wide accumulator.
constexpr int32_t kMixChunkFrames = 2048;
constexpr int32_t kMixMaxChannels = 2;
constexpr int32_t kEndlessLoops = 2147483647;
// A restarted voice's old play fades out over this many frames (5 ms at
// 44.1 kHz) on a free voice instead of being cut mid-waveform.
constexpr int32_t kMixFadeFrames = 220;
// The output never goes past this (-0.45 dBFS): louder sums are turned down
// at once and the gain comes back over about kMixReleaseFrames.
constexpr int32_t kMixCeiling = 31130;
constexpr int32_t kMixReleaseFrames = 2205;

// One sounding (or idle) voice; idle while loopsLeft is 0.
struct MixVoice {
  const int16_t* samples = nullptr;  // interleaved, immutable while sounding
  int64_t frames = 0;
  int64_t position = 0;  // next frame to play
  int32_t loopsLeft = 0;
  uint32_t owner = 0;       // sound that last used this voice; 0 = none
  uint64_t startedAt = 0;   // start order, for taking over the oldest voice
  int32_t fadeLeft = 0;     // > 0: an old play fading out, frames to go; owned by no sound
  float level = 1.0f;       // the sound's own level under the master gain
};

struct Mixer {
  int32_t channels = 2;
  uint64_t starts = 0;
  float gain = 1.0f;        // master gain the output has now
  float targetGain = 1.0f;  // the player's setting; reached over one mix call
  float limiterGain = 1.0f;  // < 1 while a loud sum is being held under the ceiling
  std::array<MixVoice, kMixVoices> voices{};
  std::array<int32_t, kMixChunkFrames * kMixMaxChannels> accumulator{};
};

// Clears every voice and sets the channel count (1 or 2).
void mixerReset(Mixer& mixer, int32_t channels);
// Sums the sounding voices into frames of output and advances them. At
// master gain 1 a sum within the ceiling comes out exactly; a louder one is
// limited to the ceiling. Silence where nothing sounds.
void mixerMix(Mixer& mixer, int16_t* out, int32_t frames);
// Starts samples from their beginning for loops plays (> 0) on owner's voice
// hint when it still holds it, else an idle voice, else the oldest one.
// Returns the voice used.
int32_t mixerStart(Mixer& mixer, uint32_t owner, int32_t voiceHint, const int16_t* samples, int64_t frames,
                   int32_t loops, float level = 1.0f);
// Sets the level (0 silent, 1 as it is) of what owner's voice plays now.
void mixerSetLevel(Mixer& mixer, int32_t voice, uint32_t owner, float level);
// Sets the master gain (0 silent, 1 unchanged); it glides there within the
// next mix call, so a change does not click.
void mixerSetGain(Mixer& mixer, float gain);
// Plays left on voice for owner, the current one included; 0 when the voice
// went to another owner or has finished.
int32_t mixerLoopsLeft(const Mixer& mixer, int32_t voice, uint32_t owner);
// Silences every voice reading samples, before that data is freed.
void mixerStopSamples(Mixer& mixer, const int16_t* samples);
