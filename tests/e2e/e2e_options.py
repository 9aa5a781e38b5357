#!/usr/bin/env python3
"""End-to-end checks of the player's options: settings kept between runs,
and the options that are off by default doing what they say once on.

    e2e_options.py SCENARIO --game PATH --data DIR --facts TOOL

Same display rules as e2e_game.py. Each run of the game gets a settings
folder of its own, never the user's."""

import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree

import json
import os
import shutil
import subprocess
import tempfile
import time

import e2e_game
from e2e_game import MAGENTA, YELLOW, Player
from game_driver import Failure, Game, check, wait_for

SECOND = 44100  # output frames
SPEAKER_RIM = (0xC8, 0x9A, 0x28)


def facts():
    return e2e_game.FACTS


_options = {}


def options(args):
    """The options' facts: their file names, keys and the cards' places."""
    if not _options:
        out = subprocess.run([args.facts, "options"], capture_output=True, check=True, timeout=20).stdout
        _options.update(json.loads(out))
    return _options


def settings_text(**on):
    return "".join("%s=on\n" % name.replace("_", "-") for name in on)


def text_shown(scene, shot, text, x, y):
    """Share of the text's glyph pixels shown in the HUD font's yellow at (x, y)."""
    pixels = scene.hud_font.glyph_pixels(text, x, y, YELLOW)
    inked = [(px, py) for (px, py), colour in pixels.items() if colour == YELLOW]
    return sum(1 for (px, py) in inked if shot.pixel(px, py) == YELLOW) / max(len(inked), 1)


def cabinet_points(scene, area):
    """Machine pixels inside area that no reel or layer covers: the cabinet itself."""
    x0, y0, width, height = area
    reels = facts().reels
    points = []
    for y in range(y0 + 4, y0 + height - 4, 7):
        for x in range(x0 + 4, x0 + width - 4, 7):
            in_reel = any(facts().reel_left(i) - 6 <= x < facts().reel_left(i) + reels["width"] + 6
                          for i in range(reels["count"])) and reels["top"] - 6 <= y < reels["top"] + reels["height"] + 6
            if not in_reel and scene.machine.pixel(x, y) != MAGENTA:
                points.append((x, y))
    return points


def settings_file(config):
    return os.path.join(config, "torvel-slots", "settings")


def read_settings(config):
    values = {}
    with open(settings_file(config)) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, value = line.split("=", 1)
                values[name] = value
    return values


def scenario_settings_kept(args, display, scene):
    """Mute and volume survive a restart; a run that changes nothing writes
    nothing; a damaged file means the defaults and one line on standard error."""
    mark_x, mark_y = facts().comforts["speaker_mark"][:2]
    config = tempfile.mkdtemp(prefix="torvel-config-")
    try:
        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            Player(game, scene).wait_hud()
            game.escape(2.5)
        check(not os.listdir(config), "a run that changed nothing wrote %s" % os.listdir(config))

        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            game.key(facts().comforts["volume_down"])
            game.key(facts().comforts["mute"])
            Player(game, scene).wait_hud()
            game.escape(2.5)
        saved = read_settings(config)
        check(saved.get("muted") == "on" and saved.get("volume") == "9", "saved: %s" % saved)
        check(not os.path.exists(settings_file(config) + ".new"), "the file written aside was left")

        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            Player(game, scene).wait_hud()
            check(game.screenshot().pixel(mark_x, mark_y) == SPEAKER_RIM, "not muted at the start of the next run")
            at = game.audio_position()
            game.wait_audio(at + SECOND)
            check(game.audio_peak(at, at + SECOND) == 0, "sound in a run that starts muted")
            game.escape(2.5)

        with open(settings_file(config), "w") as f:
            f.write("volume=loud\n")
        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            Player(game, scene).wait_hud()
            check(game.screenshot().pixel(mark_x, mark_y) != SPEAKER_RIM, "a damaged file did not give the defaults")
            game.escape(2.5)
            said = game.stderr()
        ours = [line for line in said.splitlines() if line.startswith("torvel-slots:")]
        check(len(ours) == 1 and "settings" in ours[0], "standard error: %r" % said)
    finally:
        shutil.rmtree(config, ignore_errors=True)


def scenario_window_kept(args, display, scene):
    """The window's size and full screen survive a restart."""
    from e2e_comforts import window_size
    config = tempfile.mkdtemp(prefix="torvel-config-")
    try:
        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            game.xdo("windowsize", str(game.window), "1000", "750")
            wait_for(lambda: window_size(game) == (1000, 750), 5, 0.1, "the window at 1000 x 750")
            time.sleep(0.8)
            game.escape(2.5)
        saved = read_settings(config)
        check(saved.get("window-width") == "1000" and saved.get("window-height") == "750", "saved: %s" % saved)
        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            wait_for(lambda: window_size(game) == (1000, 750), 5, 0.1, "the next run's window at 1000 x 750")
            game.key(facts().comforts["full_screen"])
            wait_for(lambda: window_size(game) != (1000, 750), 5, 0.1, "full screen")
            full = window_size(game)
            time.sleep(0.8)
            game.escape(2.5)
        check(read_settings(config).get("full-screen") == "on", "saved: %s" % read_settings(config))
        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            wait_for(lambda: window_size(game) == full, 5, 0.1, "the next run full screen at %s" % (full,))
            game.key(facts().comforts["full_screen"])
            wait_for(lambda: window_size(game) == (1000, 750), 5, 0.1, "back to the window's kept size")
            game.escape(2.5)
    finally:
        shutil.rmtree(config, ignore_errors=True)


def scenario_options_card(args, display, scene):
    """O shows the card, a number key changes its line (kept in the file), O
    again takes the card away and the machine is whole."""
    facts_of = options(args)
    config = tempfile.mkdtemp(prefix="torvel-config-")
    try:
        with Game(args.game, args.data, display, config=config) as game:
            game.wait_window()
            Player(game, scene).wait_hud()
            card = facts_of["card"]
            points = cabinet_points(scene, card)
            check(len(points) > 100, "too few cabinet points under the card: %d" % len(points))
            game.key(facts_of["options_key"])
            wait_for(lambda: text_shown(scene, game.screenshot(), "OPTIONS", *facts_of["card_text"]) > 0.95, 5, 0.1,
                     "the options card")
            game.key(facts_of["line_keys"][0])
            wait_for(lambda: os.path.exists(settings_file(config)), 5, 0.2, "the settings file")
            check(read_settings(config).get(facts_of["options"][0]) == "on", "saved: %s" % read_settings(config))
            game.key(facts_of["options_key"])

            def whole():
                shot = game.screenshot()
                return sum(1 for (x, y) in points if shot.pixel(x, y) != scene.machine.pixel(x, y))
            wait_for(lambda: whole() == 0, 5, 0.1, "the machine to show whole again")
            game.escape(2.5)
    finally:
        shutil.rmtree(config, ignore_errors=True)


def scenario_keep_bet_and_show_win(args, display, scene):
    """With keep-bet and show-win on, a spin's bet stands again after it, and a
    paying spin marks reels under the band."""
    facts_of = options(args)
    with Game(args.game, args.data, display, settings=settings_text(keep_bet=1, show_win=1)) as game:
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        for _ in range(2):
            player.insert_coin()
        player.bet_max()
        marks_row = facts_of["win_marks_top"] + 1
        for _ in range(3):
            bet = player.bet
            _, paid = player.spin()
            rebet = min(bet, player.coins)
            player.coins -= rebet
            player.bet = player.bet_lines = rebet
            player.wait_hud()
            shot = game.screenshot()
            marked = [i for i in range(facts().reels["count"])
                      if shot.pixel(facts().reel_left(i) + 40, marks_row) in ((0xFF, 0xD0, 0x20), (0xC0, 0xC8, 0xD0))]
            check(bool(marked) == (paid > 0), "paid %d, marked reels %s" % (paid, marked))
            if player.bet == 0:
                break
        game.escape(2.5)


def scenario_statistics_card(args, display, scene):
    """S shows this session's figures as played: two spins' bets and wins."""
    facts_of = options(args)
    with Game(args.game, args.data, display) as game:
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        won = []
        for bet_key in (player.bet_one, player.bet_max):
            player.insert_coin()
            bet_key()
            bet = player.bet
            won.append((bet, player.spin()[1]))
        game.key(facts_of["statistics_key"])
        x, y = facts_of["card_text"]
        step, first = facts_of["line_step"], facts_of["first_line"]
        expected = [("Spins", "2"), ("Coins bet", str(sum(b for b, _ in won))),
                    ("Coins won", str(sum(w for _, w in won))), ("Biggest win", str(max(w for _, w in won)))]
        shot = None

        def shows():
            nonlocal shot
            shot = game.screenshot()
            return text_shown(scene, shot, "THIS SESSION", x, y) > 0.95
        wait_for(shows, 5, 0.1, "the statistics card")
        width = facts_of["line_chars"]
        for row, (label, value) in enumerate(expected):
            line = label + " " * (width - len(label) - len(value)) + value
            share = text_shown(scene, shot, line, x, facts_of["card"][1] + first + row * step)
            check(share > 0.95, "line %r shown at %.2f" % (line, share))
        game.escape(2.5)


def scenario_close_button_option(args, display, scene):
    """With close-ends-game on the close button ends the game, as Escape does."""
    with Game(args.game, args.data, display, settings=settings_text(close_ends_game=1)) as game:
        game.wait_window()
        Player(game, scene).wait_hud()
        game.close_button()
        try:
            status = game.process.wait(5)
        except subprocess.TimeoutExpired:
            raise Failure("the close button did not end the game")
        check(status == 0, "exit status %d after the close button" % status)


def scenario_confirm_escape(args, display, scene):
    """With confirm-escape on and coins in hand, Escape asks; Enter ends the game."""
    facts_of = options(args)
    with Game(args.game, args.data, display, settings=settings_text(confirm_escape=1)) as game:
        game.wait_window()
        Player(game, scene).wait_hud()
        game.key(Game.quit_key)
        time.sleep(1.0)
        check(game.process.poll() is None, "Escape ended the game without asking")
        x, y, width, height = facts_of["question"]
        check(game.screenshot().pixel(x + width // 2, y + height - 8) == (0x10, 0x18, 0x28), "no question shown")
        game.key(facts().comforts["spin_keys"][1])
        try:
            status = game.process.wait(5)
        except subprocess.TimeoutExpired:
            raise Failure("Enter did not confirm")
        check(status == 0, "exit status %d" % status)


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}

if __name__ == "__main__":
    sys.exit(e2e_game.main(SCENARIOS))
