// Software sound mixer: loads WAV files, plays them with loop counts, mixes
// up to 256 sounding voices on the audio thread.
//
// Contract:
// - Integer results are 1 for success and 0 for failure.
// - sndInit opens the output; every later call fails harmlessly (returns 0,
//   leaves out-parameters as documented) while the engine is not running.
// - Calls come from the main thread while the audio thread mixes.
// - At process exit the engine stops output and frees its waves and sounds.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens 16-bit output at sampleRate with channels, buffers x framesPerBuffer,
// device -1 for the default; returns nonzero when sound is running.
int sndInit(int32_t sampleRate, int32_t channels, int32_t buffers, int32_t framesPerBuffer, int32_t device);
// Text of the output's last error; empty when no output was chosen.
const char* sndOutputError();
// Reads a WAV file and converts it to the output format. Returns 1 and a
// wave handle (0, 1, 2 ... in load order, a freed number reused first), or 0
// with *wave set to -1.
int sndLoadWav(const char* fileName, int32_t* wave);
// The same for a WAV file's size bytes held in memory.
int sndLoadWavFromMemory(const uint8_t* bytes, size_t size, int32_t* wave);
// Why the last of those two calls failed, the decoder's words where it got
// that far; empty after one that loaded.
const char* sndLoadError();
// Makes a playable sound on a wave: 1 and a sound handle (0, 1, 2 ... in
// creation order), or 0 for an invalid wave. A new sound is silent.
int sndCreateSound(int32_t wave, int32_t* sound);
// Restarts the sound from its beginning, to be heard loops times (<= 0 means
// 2147483647). Returns 0 for an invalid handle.
int sndPlaySound(int32_t sound, int32_t loops);
// Plays still to come, the current one included; 0 once finished. Returns 0
// for an invalid handle and leaves *loops untouched.
int sndGetLoops(int32_t sound, int32_t* loops);
// One sound's own level, 0 (silent) to 1 (as loaded), now and for its later
// plays, under the master gain. Returns 0 for an invalid handle.
int sndSetSoundLevel(int32_t sound, float level);
// The player's master gain over everything that sounds, 0 (silent) to 1
// (as mixed); plays, loop counts and timing go on unchanged. Calls before
// the engine runs do nothing.
void sndSetMasterGain(float gain);

// ---- Without an output device (the pay report, tests) and at exit ----------

// Starts the engine without any output device, at sampleRate with channels
// (1 or 2); sounds advance only through sndMixInto. Returns 0 when already
// running or the format is not supported.
int sndStartHeadless(int32_t sampleRate, int32_t channels);
// Mixes the next frames of output into out (frames x channels samples), as
// the audio thread would; out is left untouched while the engine is not
// running.
void sndMixInto(int16_t* out, int32_t frames);
// Frames of a loaded wave after conversion; 0 for an invalid wave.
int sndWaveFrames(int32_t wave, int64_t* frames);
// Frees a loaded wave so its number is reused by the next load; sounds made
// on it fall silent and become invalid. Returns 0 for an invalid wave.
int sndFreeWave(int32_t wave);
// Stops output and frees every wave and sound, as at process exit; the
// engine can then be started again with handles counted from 0.
void sndShutdown();
