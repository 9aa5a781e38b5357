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
// Makes a playable sound on a wave: 1 and a sound handle (0, 1, 2 ... in
// creation order), or 0 for an invalid wave. A new sound is silent.
int sndCreateSound(int32_t wave, int32_t* sound);
// Restarts the sound from its beginning, to be heard loops times (<= 0 means
// 2147483647). Returns 0 for an invalid handle.
int sndPlaySound(int32_t sound, int32_t loops);
// Plays still to come, the current one included; 0 once finished. Returns 0
// for an invalid handle and leaves *loops untouched.
int sndGetLoops(int32_t sound, int32_t* loops);
// The player's master gain over everything that sounds, 0 (silent) to 1
// (as mixed); plays, loop counts and timing go on unchanged. Calls before
// the engine runs do nothing.
void sndSetMasterGain(float gain);
