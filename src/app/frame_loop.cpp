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
  gfxSetWholeScaleSteps(!optionOn(settings, Option::ScaleToFit));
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

// A card as an overlay, keyed by where it lies and what it says.
Overlay cardOverlay(const BitmapFont& font, const PixelRect& area, CardText card) {
  Overlay overlay;
  overlay.key.add(font.image).add(area).add(card.title).add(card.footer);
  for (const std::string& line : card.lines) overlay.key.add(line);
  overlay.paint = [&font, area, card = std::move(card)](GfxImage* target) { drawCard(target, font, area, card); };
  return overlay;
}

// What the loop draws over the machine: the options' marks and cards, each
// only while it is turned on and has something to show (at the defaults
// nothing), then the speaker mark over everything while the sound setting is
// shown. Every one keeps its place in the list, shown or not. The list is
// filled again in place: a frame with nothing to show allocates nothing.
const std::vector<Overlay>& frameOverlays(Host& host, double now) {
  const GameState& state = host.state;
  const Settings& settings = host.settings;
  const PaidReels& paid = host.aids.paid;
  std::vector<Overlay>& overlays = host.overlays;
  overlays.resize(7);
  for (Overlay& overlay : overlays) {
    overlay.key.bytes.clear();
    overlay.paint = nullptr;
  }
  if (optionOn(settings, Option::ShowWin) && state.flagReelsIdle != 0 && paid.reels != 0) {
    overlays[0].key.add(paid.reels).add(paid.betReturned);
    overlays[0].paint = [&paid](GfxImage* target) { drawWinMarks(target, paid.reels, paid.betReturned); };
    if (paid.betReturned && state.bannerMode != 0 && now < state.bannerUntil) {
      overlays[1].key.add(state.fontHud.image).add(state.lastWin);
      overlays[1].paint = [&state](GfxImage* target) { drawBetBack(target, state.fontHud, state.lastWin); };
    }
  }
  if (optionOn(settings, Option::StopCue) && state.flagStopArmed != 0) {
    const bool lit = stopCueLit(now);
    overlays[2].key.add(lit);
    overlays[2].paint = [lit](GfxImage* target) { drawStopCue(target, lit); };
  }
  if (host.cards.shown == Card::Options)
    overlays[3] = cardOverlay(state.fontHud, kCardArea, optionsCard(settings, host.comforts));
  if (host.cards.shown == Card::Statistics)
    overlays[4] = cardOverlay(state.fontHud, kCardArea, statisticsCard(state.stats, now));
  if (host.aids.askingToQuit) {
    CardText question;
    question.title = "QUIT WITH " + std::to_string(state.coins + state.bet) + " COINS IN HAND?";
    question.lines.push_back(std::string(keyLabel(kQuitKey)) + " or " + keyLabel(kSpinEnterKey) + ": quit");
    question.lines.push_back("any other key: play on");
    overlays[5] = cardOverlay(state.fontHud, kQuestionArea, std::move(question));
  }
  const PlayerComforts& comforts = host.comforts;
  if (speakerMarkDue(comforts, now)) {
    overlays[6].key.add(comforts.volume).add(comforts.muted);
    overlays[6].paint = [&comforts](GfxImage* target) {
      drawSpeakerMark(target, comforts.volume, kVolumeSteps, comforts.muted);
    };
  }
  return overlays;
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
    composeFrame(host.composer, state, host.stars, nullptr, frameOverlays(host, clockSeconds()));
    gfxUnlock(-1, -1);
    advanceFrame(state);
    followSpins(host.aids, state, host.settings);
  } else {
    idleUntil(host.timer.nextDue);
  }
  // ---- Input, on every pass, the window's events looked at once for all of
  // it. The comforts come before the controls, so Alt+Enter is taken there
  // and never spins.
  gfxBeginInputPass();
  handlePlayerComforts(host.comforts, state.keyLatches);
  if (handleCards(host.cards, host.settings, state.keyLatches)) applyOptions(host);
  // While the quit question is up the machine waits for its answer.
  if (!host.aids.askingToQuit) {
    updateButtons(host.panel, &state);
    handleControls(state);
  }
  const bool quit = quitWanted(host.aids, state, host.settings);
  gfxEndInputPass();
  keepSettings(host, false);
  return !quit;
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
