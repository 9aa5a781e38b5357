"""The game's layout, keys and pay rule, asked of the game's own headers
through the torvel-facts tool rather than typed here again."""

import json
import subprocess


class Facts:
    def __init__(self, tool):
        self.tool = tool
        facts = json.loads(subprocess.run([tool], capture_output=True, check=True, timeout=20).stdout)
        self.screen = tuple(facts["screen"])
        self.frame_rate = facts["frame_rate"]  # frames a second, one a tick
        self.buttons = {name: tuple(rect) for name, rect in facts["buttons"].items()}
        self.hud_origin = tuple(facts["hud"]["area"][:2])
        self.hud_size = tuple(facts["hud"]["area"][2:])
        self.hud_coins, self.hud_bet, self.hud_help = (tuple(facts["hud"][k]) for k in ("coins", "bet", "help"))
        self.ticker = facts["ticker"]
        self.reels = facts["reels"]
        self.bet_lights_area = tuple(facts["bet_lights_area"])
        self.help_card = tuple(facts["help_card"])
        self.keys = facts["keys"]
        self.rules = facts["rules"]
        self.comforts = facts["comforts"]

    def button_centre(self, name):
        x, y, width, height = self.buttons[name]
        return x + width // 2, y + height // 2

    def reel_left(self, reel):
        return self.reels["left"] + self.reels["step"] * reel

    def ticker_x(self, message):
        """Where a ticker line starts: centred as if every glyph had the same width."""
        return self.ticker["centre_x"] - self.ticker["glyph_width"] // 2 * len(message)

    def lit_reels(self, bet_lines):
        """Reels a bet counts, and so lights."""
        return bet_lines + self.rules["reels_counted_beyond_bet"] if bet_lines > 0 else 0

    def stop_letter(self, stop_index):
        return chr(self.rules["stop_letter_base"] + stop_index)

    def pay(self, combination, bet):
        """What the game's pay rule gives the combination: coins, or "jackpot"."""
        out = subprocess.run([self.tool, "pay", combination, str(bet)], capture_output=True, check=True,
                             timeout=20).stdout.decode().strip()
        return out if out == "jackpot" else int(out)
