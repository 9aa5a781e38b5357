// The game with a scripted player: the same runGame, with keys and clicks
// injected through the platform's test input while the loop runs.
//
//   torvel-slots-scripted [step ...]
//     frames N           wait until N more frames have been presented
//     key SC             press and release the key with PC scancode SC
//     hold SC MS         hold the key for MS milliseconds
//     click X Y          left click at window pixel (X, Y)
//     random SECONDS SEED  random keys and clicks (never Escape) for SECONDS
//     escape             press Escape (the script ends here)
// Without steps it plays 300 frames and presses Escape.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_loop.h"
#include "game/buttons.h"
#include "game/key_bindings.h"
#include "platform/gfx.h"
#include "platform/testing/test_hooks.h"

namespace {

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void waitFrames(int64_t frames) {
  const int64_t target = gfxPresentCount() + frames;
  while (gfxPresentCount() < target) pause(2);
}

void holdKey(int32_t scancode, int ms) {
  testSetKey(scancode, true);
  pause(ms);
  testSetKey(scancode, false);
  pause(40);
}

void moveMouse(int32_t x, int32_t y, int32_t buttons) {
  GfxMouseState mouse;
  mouse.x = x;
  mouse.y = y;
  mouse.wheel = 0;
  mouse.buttons = buttons;
  mouse.clip = 0;
  testSetMouse(mouse);
}

void click(int32_t x, int32_t y) {
  moveMouse(x, y, 0);
  pause(20);
  moveMouse(x, y, 1);
  pause(50);
  moveMouse(x, y, 0);
  pause(40);
}

// A player mashing the machine: the four hot keys, F12 and the four buttons.
void playRandomly(double seconds, uint32_t seed) {
  std::mt19937 random(seed);
  const int32_t keys[] = {kInsertCoinKey, kBetOneKey, kBetMaxKey, kSpinKey, kSpinKey, kSpinKey, kHelpKey};
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const uint32_t pick = random() % 10;
    if (pick < 7) {
      holdKey(keys[pick], 20 + static_cast<int>(random() % 60));
    } else {
      const int32_t x = kButtons[random() % kButtonCount].x + static_cast<int32_t>(random() % (kButtonWidth + 1));
      click(x, kButtonY + static_cast<int32_t>(random() % (kButtonHeight + 1)));
    }
    pause(static_cast<int>(random() % 200));
  }
}

void runScript(std::vector<std::string> steps, std::atomic<bool>* done) {
  if (steps.empty()) steps = {"frames", "300", "escape"};
  waitFrames(1);
  auto number = [&](size_t& i) { return ++i < steps.size() ? std::atof(steps[i].c_str()) : 0.0; };
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& step = steps[i];
    if (step == "frames") {
      waitFrames(static_cast<int64_t>(number(i)));
    } else if (step == "key") {
      holdKey(static_cast<int32_t>(number(i)), 60);
    } else if (step == "pad") {
      const auto button = static_cast<int32_t>(number(i));
      testSetVirtualPadButton(button, true);
      pause(static_cast<int>(number(i)));
      testSetVirtualPadButton(button, false);
      pause(40);
    } else if (step == "hold") {
      const auto scancode = static_cast<int32_t>(number(i));
      holdKey(scancode, static_cast<int>(number(i)));
    } else if (step == "click") {
      const auto x = static_cast<int32_t>(number(i));
      click(x, static_cast<int32_t>(number(i)));
    } else if (step == "random") {
      const double seconds = number(i);
      playRandomly(seconds, static_cast<uint32_t>(number(i)));
    } else if (step == "escape") {
      break;
    } else {
      std::fprintf(stderr, "unknown step: %s\n", step.c_str());
    }
  }
  // Keep Escape held until the loop has seen it.
  testSetKey(kQuitKey, true);
  done->store(true);
}

}  // namespace

int main(int argc, char** argv) {
  // A script that presses a controller's buttons plugs one in first.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "pad" && !testAttachVirtualPad()) {
      std::fprintf(stderr, "no virtual controller\n");
      return 77;
    }
  }
  std::atomic<bool> done{false};
  std::thread player(runScript, std::vector<std::string>(argv + 1, argv + argc), &done);
  const int status = runGame();
  if (!done.load()) {
    // The loop ended without the script (window failure): nothing to wait for.
    player.detach();
    return status;
  }
  player.join();
  return status;
}
