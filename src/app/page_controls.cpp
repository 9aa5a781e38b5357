// What the page's touch controls stand for, from the key bindings, so the
// page names no key of its own: each action's key and its label, and the
// keys as --help lists them, for the canvas's description. Built into the browser page only.
#include <cstdint>
#include <string>

#include "app/usage_line.h"
#include "game/key_bindings.h"

namespace {

struct PageControl {
  const char* action;
  int32_t scancode;
};

// The machine's four buttons, then the keys that have no button on it (the
// options card's lines are tapped on the card itself).
constexpr PageControl kPageControls[] = {
    {"insert_coin", kInsertCoinKey}, {"bet_one", kBetOneKey},
    {"bet_max", kBetMaxKey},         {"spin", kSpinKey},
    {"help", kHelpKey},              {"mute", kMuteKey},
    {"volume_down", kVolumeDownKeys[0]}, {"volume_up", kVolumeUpKeys[0]},
    {"full_screen", kFullScreenKey}, {"options", kOptionsKey},
    {"statistics", kStatisticsKey},
};

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string controlsJson() {
  std::string keys;
  for (const UsageEntry& entry : usage().keys) keys += (keys.empty() ? "" : ", ") + entry.what + " " + entry.deed;
  std::string json = "{\"keys\":" + quoted(keys) + ",\"controls\":[";
  bool first = true;
  for (const PageControl& control : kPageControls) {
    json += first ? "" : ",";
    first = false;
    json += "{\"action\":" + quoted(control.action) + ",\"scancode\":" + std::to_string(control.scancode) +
            ",\"key\":" + quoted(keyLabel(control.scancode)) + "}";
  }
  return json + "]}";
}

}  // namespace

// Read by web/page.js once the program has loaded; any thread may call it.
extern "C" const char* webControls() {
  static const std::string json = controlsJson();
  return json.c_str();
}
