#include "app/frame_loop.h"

#include <cstdio>
#include <iterator>

#include "app/window_icon.h"
#include "game/data_set.h"
#include "game/key_bindings.h"
#include "game/machine_layout.h"
#include "game/tick.h"
#include "game/ticker_queue.h"
#include "platform/audio/sound_engine.h"
#include "platform/gfx.h"
#include "presentation/overlays.h"
#include "presentation/scene.h"
#include "presentation/speaker_mark.h"
#include "sound/sound_effects.h"

namespace {

// A change is written once the player has left the settings alone this long,
// so a run of volume presses writes the file once.
constexpr double kSettingsQuietSeconds = 1.0;
// How often the window's size is looked at for the settings.
constexpr double kWindowLookSeconds = 0.5;

float levelFor(int32_t volume) { return masterGainFor(PlayerComforts{volume, false}); }

// Puts the options into effect, at start and whenever the player changes one.
void applyOptions(const Host& host) {
  const Settings& settings = host.settings;
  sndSetSoundLevel(host.state.soundSet.slots[kSlotCasino], levelFor(settings.ambienceVolume));
  gfxSetKeptOnTop(!optionOn(settings, Option::NotOnTop));
}

// Puts the loaded settings into effect; at their defaults this changes
// nothing the player sees or hears.
void applySettings(Host& host) {
  const Settings& settings = host.settings;
  host.comforts.volume = settings.volume;
  host.comforts.muted = settings.muted;
  sndSetMasterGain(masterGainFor(host.comforts));
  if (settings != Settings{}) applyOptions(host);
  if (settings.windowWidth > 0 && settings.windowHeight > 0) gfxSetWindowSize(settings.windowWidth, settings.windowHeight);
  if (settings.fullScreen) gfxToggleFullScreen();
}

// The window as the player left it: full screen, or its size (none for the
// frame's own size), the size kept while full screen.
void takeWindowState(Settings& settings) {
  int32_t width = 0, height = 0;
  bool fullScreen = false;
  gfxWindowState(width, height, fullScreen);
  if (width <= 0 || height <= 0) return;
  settings.fullScreen = fullScreen;
  if (fullScreen) return;
  const bool ownSize = width == kScreenWidth && height == kScreenHeight;
  settings.windowWidth = ownSize ? 0 : width;
  settings.windowHeight = ownSize ? 0 : height;
}

// What the options draw over the frame, each only while it is turned on and
// has something to show; at the defaults nothing.
void drawOverlays(const Host& host, double now) {
  const GameState& state = host.state;
  const Settings& settings = host.settings;
  if (optionOn(settings, Option::ShowWin) && state.flagReelsIdle != 0 && host.aids.paid.reels != 0) {
    drawWinMarks(nullptr, host.aids.paid.reels, host.aids.paid.betReturned);
    if (host.aids.paid.betReturned && state.bannerMode != 0 && now < state.bannerUntil)
      drawBetBack(nullptr, state.fontHud, state.lastWin);
  }
  if (optionOn(settings, Option::StopCue) && state.flagStopArmed != 0) drawStopCue(nullptr, stopCueLit(now));
  if (host.cards.shown == Card::Options) drawCard(nullptr, state.fontHud, kCardArea, optionsCard(settings, host.comforts));
  if (host.cards.shown == Card::Statistics) drawCard(nullptr, state.fontHud, kCardArea, statisticsCard(state.stats, now));
  if (host.aids.askingToQuit) {
    CardText question;
    question.title = "QUIT WITH " + std::to_string(state.coins + state.bet) + " COINS IN HAND?";
    question.lines.push_back(std::string(keyLabel(kQuitKey)) + " or " + keyLabel(kSpinEnterKey) + ": quit");
    question.lines.push_back("any other key: play on");
    drawCard(nullptr, state.fontHud, kQuestionArea, question);
  }
}

// Takes the settings as they are now and writes them when they changed and
// have been left alone for a moment, or at the end.
void keepSettings(Host& host, bool ending) {
  Settings now = host.settings;
  now.volume = host.comforts.volume;
  now.muted = host.comforts.muted;
  if (ending || clockSeconds() - host.windowLookedAt >= kWindowLookSeconds) {
    takeWindowState(now);
    host.windowLookedAt = clockSeconds();
  }
  if (now != host.settings) {
    host.settings = now;
    host.settingsChangedAt = clockSeconds();
  }
  if (host.settings == host.savedSettings) return;
  if (!ending && clockSeconds() - host.settingsChangedAt < kSettingsQuietSeconds) return;
  std::string error;
  if (!saveSettings(host.settings, host.settingsFile, error)) {
    std::fprintf(stderr, "torvel-slots: settings not saved to %s: %s\n", host.settingsFile.c_str(), error.c_str());
  }
  // Tried once either way: a folder that cannot be written is not tried every pass.
  host.savedSettings = host.settings;
}

}  // namespace

bool hostInit(Host& host) {
  if (!gfxOpenWindow(kScreenWidth, kScreenHeight, 32, 1, false, true, 0)) {
    std::fprintf(stderr, "torvel-slots: cannot open the window: %s\n", gfxWindowError().c_str());
    return false;
  }
  gfxSetTitle("Torvel Slots");
  showWindowIcon();
  gfxBindPadButtons(kPadBindings, std::size(kPadBindings));

  GameState& state = host.state;
  constructGameState(state);
  state.stats.startedAt = clockSeconds();
  createStarfield(host.stars, 200, kScreenWidth, kScreenHeight);
  host.timer = createFrameTimer(kFrameRate);
  host.panel = createButtonPanel();
  initSound();
  loadSoundSet(state.soundSet, effectFiles());
  host.settingsFile = settingsPath();
  host.settings = loadSettings(host.settingsFile);
  host.savedSettings = host.settings;
  applySettings(host);
  setDrift(host.stars, 1.2f, 10.0f);
  tickerAppend(state, "Torvel Slots!");
  tickerAppend(state, "By Ansel Quorrigan");
  tickerAppend(state, "for 2014 Tessaline Game Competition");
  return true;
}

bool hostFrame(Host& host) {
  GameState& state = host.state;
  // ---- A tick: draw, present, then advance the rules.
  if (isDue(host.timer)) {
    gfxLock();
    composeFrame(host.composer, state, host.stars);
    drawOverlays(host, clockSeconds());
    // Over everything else, and only while the sound setting is shown.
    if (speakerMarkDue(host.comforts, clockSeconds())) {
      drawSpeakerMark(nullptr, host.comforts.volume, kVolumeSteps, host.comforts.muted);
    }
    gfxUnlock(-1, -1);
    advanceFrame(state);
    followSpins(host.aids, state, host.settings);
  } else {
    idleUntil(host.timer.nextDue);
  }
  // ---- Input, on every pass. The comforts come before the controls, so
  // Alt+Enter is taken there and never spins.
  handlePlayerComforts(host.comforts, state.keyLatches);
  if (handleCards(host.cards, host.settings, state.keyLatches)) applyOptions(host);
  // While the quit question is up the machine waits for its answer.
  if (!host.aids.askingToQuit) {
    updateButtons(host.panel, &state);
    handleControls(state);
  }
  keepSettings(host, false);
  return !quitWanted(host.aids, state, host.settings);
}

void hostShutdown(Host& host) {
  keepSettings(host, true);
  stopStarfield(host.stars);
  releaseGameState(host.state);
}

int runGame() {
  Host host;
  if (!hostInit(host)) return 1;
  while (hostFrame(host)) {
  }
  hostShutdown(host);
  return 0;
}
