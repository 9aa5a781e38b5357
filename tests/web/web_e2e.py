#!/usr/bin/env python3
"""End-to-end checks of the browser build in headless Chromium.

    web_e2e.py SCENARIO --site DIR --data DIR --facts TOOL

SITE is the built page's folder, DATA the desktop build folder holding the
generated data. The desktop scenarios (tests/e2e/e2e_game.py) run here
unchanged against the page, so both backends are held to one picture, one
trace and one sound; the others check what only a page has."""

import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree

import argparse
import os
import shutil
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import e2e_game  # noqa: E402
from e2e_game import Player, Scene  # noqa: E402
from game_driver import check, run_reported, unavailable, wait_for  # noqa: E402
from game_facts import Facts  # noqa: E402
from page_game import PageGame  # noqa: E402

SHARED = ("startup", "bets_and_spins", "help_card")


class NoDisplay:
    """The page needs no X display."""

    def close(self):
        pass


def ready(site):
    """What the tests need: the built page, Chromium, node and the driver."""
    chromium = os.environ.get("TORVEL_CHROMIUM", "/usr/bin/chromium")
    modules = os.environ.get("TORVEL_NODE_MODULES", "")
    for what, there in (("the page (tools/scripts/build-web.sh builds it)", os.path.join(site, "torvel-slots.wasm")),
                        ("chromium", chromium),
                        ("the driver's node modules (build-web.sh --with-driver)",
                         os.path.join(modules, "puppeteer-core"))):
        if not os.path.exists(there):
            raise unavailable("%s is missing: %s" % (what, there))
    if shutil.which("node") is None:
        raise unavailable("node is not installed")


def page_factory(site):
    def make(binary, data_dir, display, **options):
        return PageGame(site, data_dir, **options)
    return make


def scenario_silent_until_a_gesture(args, scene):
    """Nothing plays before the first key press or click, yet the game runs;
    after it the output is not silent. Keys the game uses stay the game's."""
    with PageGame(args.site, args.data, gesture=False) as game:
        game.wait_window()
        game.wait_trace(lambda l: l == "Sound Loaded #4", 0, 10, "the five sounds loaded")
        first = game.evaluate("torvelPage.frames")
        time.sleep(1.5)
        check(game.evaluate("torvelPage.frames") - first > 60, "no frames shown before a gesture")
        check(game.audio_position() == 0, "sound played before any gesture")
        game.evaluate("window.seenKeys = []; window.addEventListener('keydown', "
                      "(e) => seenKeys.push([e.code, e.defaultPrevented]))")
        facts = e2e_game.FACTS
        keys = [facts.keys["insert_coin"], facts.keys["help"]]
        # Each key up again at once, quicker than the game's loop samples it:
        # it still counts.
        player = Player(game, scene)
        game.tap_key(keys[0])
        player.coins += 1
        player.wait_hud(5)
        game.tap_key(keys[1])
        wait_for(lambda: scene.card_match(game.screenshot()) > 0.99, 5, 0.1, "the help card after a quick key")
        seen = game.evaluate("seenKeys")
        check(seen == [[name, True] for name in keys], "browser defaults not withheld: %r" % seen)
        # The first key was the first gesture: the ambience and the coin drop are heard.
        game.wait_audio(44100 // 2)
        peak = game.audio_peak(0, game.audio_position())
        print("peak of the first half second after the first key: %d" % peak)
        check(peak > 1000, "the output is silent after the first gesture (peak %d)" % peak)
        game.escape(2.5)


def scenario_scaled_and_touched(args, scene):
    """At twice the size with a mouse, and on a small touch screen, the drawn
    buttons play the game; the canvas keeps the frame's aspect. F11 turns full
    screen on and off."""
    for viewport, touch in (((1700, 1300), False), ((390, 844), True)):
        with PageGame(args.site, args.data, viewport=viewport, touch=touch) as game:
            game.wait_window()
            box = game.evaluate("(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                                " return [b.width, b.height]; })()")
            print("viewport %s, touch %s: canvas shown at %.0f x %.0f" % (viewport, touch, box[0], box[1]))
            check(abs(box[0] * 3 - box[1] * 4) < 4, "canvas shown at %r, not 4:3" % box)
            check(box[0] <= viewport[0] and box[1] <= viewport[1], "canvas %r does not fit %r" % (box, viewport))
            if not touch:
                # The full-screen key takes the whole page full screen, and back.
                for wanted in (True, False):
                    game.key("F11")
                    wait_for(lambda: game.evaluate("!!document.fullscreenElement") == wanted, 5, 0.1,
                             "full screen %s after F11" % ("on" if wanted else "off"))
            player = Player(game, scene)
            player.insert_coin(by_click=True)
            player.bet_one(by_click=True)
            player.wait_hud()
            player.check_lights(samples=4)
            start = len(game.trace())
            player.press_spin(by_click=True)
            game.wait_trace(lambda l: l == "Roll 0 Pos %s" % l.split()[-1], start, 20, "the first reel to rest")
            game.escape(2.5)


def scenario_served_without_headers(args, scene):
    """A host that does not send the isolation headers: the page says what it
    needs instead of staying blank without a word."""
    with PageGame(args.site, args.data, isolated=False) as game:
        status = wait_for(lambda: game.evaluate("document.getElementById('status').textContent"), 10, 0.1,
                          "the page's status line")
        wait_for(lambda: "Cross-Origin-Embedder-Policy" in game.evaluate(
            "document.getElementById('status').textContent"), 10, 0.1, "the page to name the headers it needs")
        check(game.evaluate("torvelPage.frames") == 0, "frames shown without shared memory")
        print("status line: %s" % status)


OWN = {"silent_until_a_gesture": scenario_silent_until_a_gesture, "scaled_and_touched": scenario_scaled_and_touched,
       "served_without_headers": scenario_served_without_headers}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SHARED + tuple(OWN)))
    parser.add_argument("--site", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--facts", required=True, help="the torvel-facts tool")
    args = parser.parse_args()
    args.site, args.data = os.path.abspath(args.site), os.path.abspath(args.data)
    e2e_game.FACTS = Facts(args.facts)
    PageGame.quit_key = e2e_game.FACTS.keys["quit"]
    e2e_game.Game = page_factory(args.site)

    def run():
        ready(args.site)
        scene = Scene(args.data)
        if args.scenario in OWN:
            OWN[args.scenario](args, scene)
        else:
            shared = argparse.Namespace(game=args.site, data=args.data, facts=args.facts)
            e2e_game.SCENARIOS[args.scenario](shared, NoDisplay(), scene)
    return run_reported(args.scenario, run)


if __name__ == "__main__":
    sys.exit(main())
