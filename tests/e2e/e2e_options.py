#!/usr/bin/env python3
"""End-to-end checks of the player's options: settings kept between runs,
and the options that are off by default doing what they say once on.

    e2e_options.py SCENARIO --game PATH --data DIR --facts TOOL

Same display rules as e2e_game.py. Each run of the game gets a settings
folder of its own, never the user's."""

import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree

import os
import shutil
import tempfile
import time

import e2e_game
from e2e_game import Player
from game_driver import Game, check, wait_for

SECOND = 44100  # output frames
SPEAKER_RIM = (0xC8, 0x9A, 0x28)


def facts():
    return e2e_game.FACTS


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


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}

if __name__ == "__main__":
    sys.exit(e2e_game.main(SCENARIOS))
