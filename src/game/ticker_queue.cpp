/*
 * Keeps bars around every message, so "A" then "B" gives "|A|B|", and announces each.
 */
#include "game/ticker_queue.h"

#include "platform/gfx.h"

void tickerAppend(GameState& state, const std::string& message) {
  if (state.tickerText.empty()) state.tickerText = "|";
  state.tickerText += message;
  state.tickerText += '|';
  gfxAnnounce(message);
}
