// The game's effects: engine start-up, the SoundSet's load order with its
// trace lines, and the ambience upkeep.
#include "sound/sound_effects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/data_set.h"
#include "platform/testing/test_hooks.h"
#include "support/sound_fixtures.h"

using namespace soundtest;

namespace {

// The tests put WAV files in a temporary working directory, start the engine, load effects and
// compare handles, trace lines and loop counts with what this list predicts. Handles count up from
// 0 and a failed load takes none, so an effect's expected handle is its index here less the
// failures before it. A failed slot also holds 0, the same value as the first real handle, and
// several tests turn on that overlap. A trace recorder has to exist before the engine starts, or
// its first line is missed.
const char* const kEffectFiles[] = {"casino", "slot_payoff", "coin_drop", "spinstop", "payout"};

// One second of quiet 8-bit mono at 22050 Hz: long enough that the dummy
// device cannot finish it during a test step.
void writeEffect(const std::string& name) {
  // Unsigned 8-bit samples rest at 128, so 130 is faint but not silence.
  writeFile("sounds/" + name + ".wav", wavBytes(wavFormat(1, 1, 22050, 8), pcm8(22050, 130)));
}

// The trace of loading one file that loads as handle.
std::vector<std::string> loadedLines(const std::string& name, int32_t handle) {
  // The trace shows a backslash path although the file was written with a forward slash.
  return {"Loading->sounds\\" + name + ".wav", std::to_string(handle), "Sound Loaded #" + std::to_string(handle)};
}

// A failure gives three lines, like a success, so a trace can be cut into groups of three.
std::vector<std::string> failedLines(const std::string& name) {
  const std::string path = "sounds\\" + name + ".wav";
  return {"Loading->" + path, "Error loading " + path, "Sound Loaded #0"};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

class Effects : public ::testing::Test {
 protected:
  // The final 0 keeps a driver already set in the environment.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  // Runs after a failed assertion too, so the next test starts without this one's sounds.
  void TearDown() override { sndShutdown(); }
  // Writes all five effect files, starts the engine and loads the set.
  static void writeEffectsAndLoad(SoundSet& sounds) {
    for (const char* name : kEffectFiles) writeEffect(name);
    initSound();
    loadSoundSet(sounds, effectFiles());
  }
  // Built before SetUp and destroyed after TearDown, so the engine is shut down before the folder
  // goes.
  TempWorkDir dir;
};

TEST_F(Effects, AllFiveLoadInOrderWithTheirTraceLines) {
  SoundSet sounds;
  TraceRecorder trace;
  writeEffectsAndLoad(sounds);

  std::vector<std::string> expected = {"Sound Initialized!"};
  for (int32_t i = 0; i < 5; ++i) {
    append(expected, loadedLines(kEffectFiles[i], i));
  }
  EXPECT_EQ(trace.lines, expected);
  EXPECT_EQ(sounds.slots[kSlotCasino], 0);
  EXPECT_EQ(sounds.slots[kSlotSlotPayoff], 1);
  EXPECT_EQ(sounds.slots[kSlotCoinDrop], 2);
  EXPECT_EQ(sounds.slots[kSlotSpinStop], 3);
  EXPECT_EQ(sounds.slots[kSlotPayout], 4);
  // Slots that no effect fills stay 0, sampled up to the last index, 255.
  for (int32_t slot : {0, 6, 100, 255}) {
    EXPECT_EQ(sounds.slots[slot], 0) << slot;
  }
}

TEST_F(Effects, AnUnloadableCasinoLeavesSlotPayoffAsSoundZeroAndTheAmbienceLoopsIt) {
  const std::vector<std::pair<const char*, std::function<void()>>> casinoFaults = {
      {"missing", [] {}},
      {"empty", [] { writeFile("sounds/casino.wav", {}); }},
  };
  for (const auto& [fault, makeCasino] : casinoFaults) {
    SCOPED_TRACE(fault);
    // Both passes share one working directory, so the files of the previous pass are cleared
    // first.
    std::filesystem::remove_all("sounds");
    for (int32_t i = 1; i < 5; ++i) {
      writeEffect(kEffectFiles[i]);
    }
    makeCasino();
    SoundSet sounds;
    TraceRecorder trace;
    initSound();
    loadSoundSet(sounds, effectFiles());

    std::vector<std::string> expected = {"Sound Initialized!"};
    append(expected, failedLines("casino"));
    // With casino failed, each later effect moves down one handle: coin_drop, index 2, gets 1.
    for (int32_t i = 1; i < 5; ++i) {
      append(expected, loadedLines(kEffectFiles[i], i - 1));
    }
    EXPECT_EQ(trace.lines, expected);
    // The two zeros differ in origin: casino failed to load, while slot_payoff holds the first
    // real handle.
    EXPECT_EQ(sounds.slots[kSlotCasino], 0);
    EXPECT_EQ(sounds.slots[kSlotSlotPayoff], 0);

    keepAmbience(sounds.slots[kSlotCasino]);
    EXPECT_EQ(loopsOf(0), 10) << "slot_payoff loops as the ambience";
    EXPECT_EQ(loopsOf(sounds.slots[kSlotCoinDrop]), 0);
    // Shut down inside the loop so that handles start from 0 again in the next pass.
    sndShutdown();
  }
}

// An effect whose file holds no samples keeps its own handle, so its event
// plays nothing rather than sound 0 (the ambience).
TEST_F(Effects, AnEmptyWellFormedEffectLoadsAndPlaysNothing) {
  for (const char* name : kEffectFiles) {
    writeEffect(name);
  }
  // Replaces the good file with a complete header and zero data bytes; unlike a zero-byte file,
  // this one loads.
  writeFile("sounds/coin_drop.wav", wavBytes(wavFormat(1, 2, 44100, 16), {}));
  SoundSet sounds;
  TraceRecorder trace;
  initSound();
  loadSoundSet(sounds, effectFiles());

  std::vector<std::string> expected = {"Sound Initialized!"};
  for (int32_t i = 0; i < 5; ++i) {
    append(expected, loadedLines(kEffectFiles[i], i));
  }
  EXPECT_EQ(trace.lines, expected);
  ASSERT_EQ(sounds.slots[kSlotCoinDrop], 2);
  EXPECT_EQ(sndPlaySound(sounds.slots[kSlotCoinDrop], 1), 1);
  EXPECT_EQ(loopsOf(sounds.slots[kSlotCoinDrop]), 0) << "nothing to play";
  EXPECT_EQ(loopsOf(sounds.slots[kSlotCasino]), 0) << "the ambience does not stand in for it";
}

TEST_F(Effects, NoSoundFolderFailsEveryLoadAndTheGameGoesOn) {
  SoundSet sounds;
  TraceRecorder trace;
  initSound();
  loadSoundSet(sounds, effectFiles());
  // One start-up line plus 5 x 3 load lines; the slices below rely on this count.
  ASSERT_EQ(trace.lines.size(), 16u);
  EXPECT_EQ(trace.lines[0], "Sound Initialized!");
  for (size_t i = 0; i < 5; ++i) {
    // For i = 1 this takes entries 4 to 6, just past casino's three.
    const std::vector<std::string> lines(trace.lines.begin() + 1 + 3 * i, trace.lines.begin() + 4 + 3 * i);
    EXPECT_EQ(lines, failedLines(kEffectFiles[i]));
  }
  for (int32_t slot = 0; slot < 256; ++slot) {
    EXPECT_EQ(sounds.slots[slot], 0);
  }
  keepAmbience(sounds.slots[kSlotCasino]);
}

TEST_F(Effects, AFailedEngineStartTracesItsErrorAndEveryLoadFails) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied because a later setenv may invalidate the pointer from getenv.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-audio-output", 1);
  SoundSet sounds;
  TraceRecorder trace;
  writeEffectsAndLoad(sounds);
  // Restored before the first assertion, since a failing ASSERT returns from the test at once.
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

  ASSERT_FALSE(trace.lines.empty());
  EXPECT_EQ(trace.lines[0], std::string("Sound Init Error:") + sndOutputError());
  EXPECT_STRNE(sndOutputError(), "");
  std::vector<std::string> expected = {trace.lines[0]};
  for (const char* name : kEffectFiles) {
    append(expected, failedLines(name));
  }
  EXPECT_EQ(trace.lines, expected);
  keepAmbience(sounds.slots[kSlotCasino]);
  // A starting value only; the check is on the return code.
  int32_t loops = 5;
  EXPECT_EQ(sndGetLoops(0, &loops), 0) << "nothing plays";
}

TEST_F(Effects, TheAmbienceRestartsWithTenPlaysOnlyOnceItHasFinished) {
  ASSERT_EQ(sndStartHeadless(44100, 2), 1);
  // 100 frames in the engine's own format, so ten plays last exactly 1000 mixed frames.
  writeFile("sounds/casino.wav", nativeWav(constantStereo(100, 250)));
  TraceRecorder trace;
  const int32_t casino = loadSound("sounds\\casino.wav");
  ASSERT_EQ(casino, 0);

  keepAmbience(casino);
  EXPECT_EQ(loopsOf(casino), 10) << "first tick starts it";
  // 150 frames finish the first play and half of the second, leaving 9.
  mix(150);
  keepAmbience(casino);
  EXPECT_EQ(loopsOf(casino), 9) << "still sounding: left alone";
  std::vector<int16_t> out = mix(50);
  EXPECT_EQ(out[0], 250) << "carried on from where it was";
  // 150 + 50 + 800 = 1000 frames, the end of the tenth play.
  mix(800);
  EXPECT_EQ(loopsOf(casino), 0);
  keepAmbience(casino);
  EXPECT_EQ(loopsOf(casino), 10);
}

}  // namespace
