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
import re
import shutil
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import e2e_game  # noqa: E402
from e2e_game import Player, Scene  # noqa: E402
from game_driver import MAGENTA, Failure, check, run_reported, unavailable, wait_for  # noqa: E402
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


def page_errors(game):
    return [line for line in game.errors() if line.startswith(("error", "page error"))]


def scenario_any_host_offline_installable(args, scene):
    """From a plain static host, which sends no headers, the first visit
    reaches the first frame after at most one reload of the page's own, with
    no page error; Chromium finds nothing that keeps the page from being
    installed; and with the host gone and the network off, a reload plays."""
    with PageGame(args.site, args.data, isolated=False, gesture=False) as game:
        def playing():
            try:
                return game.evaluate("typeof torvelPage !== 'undefined' && torvelPage.frames > 0")
            except Failure:
                return False  # between the two loads
        wait_for(playing, 30, 0.05, "the first frame from a plain host")
        reloads = game.ask("navigations")["count"] - 1
        print("first visit from a plain host: %d reload(s) before the first frame" % reloads)
        check(reloads <= 1, "the page reloaded %d times before its first frame" % reloads)
        check(not page_errors(game), "the first visit reported errors:\n%s" % "\n".join(page_errors(game)))

        check(game.evaluate("navigator.serviceWorker.ready.then(() => true)"), "no service worker in charge")
        errors = game.ask("installability")["errors"]
        check(not errors, "Chromium will not install the page: %s" % errors)

        game.server.terminate()
        game.server.wait(10)
        game.ask("offline", on=True)
        game.ask("reload")
        game.wait_window()
        player = Player(game, scene)
        player.insert_coin()
        player.bet_one()
        player.wait_hud()
        player.spin()
        check(not page_errors(game), "the page reported errors offline:\n%s" % "\n".join(page_errors(game)))


def scenario_settings_kept(args, scene):
    """What the player sets is kept in the page's local storage: muted and a
    quieter volume are there again after a reload."""
    mark_x, mark_y = e2e_game.FACTS.comforts["speaker_mark"][:2]
    rim = (0xC8, 0x9A, 0x28)
    with PageGame(args.site, args.data) as game:
        game.wait_window()
        Player(game, scene).wait_hud()
        check(game.evaluate("localStorage.getItem('torvel-slots settings')") is None, "settings kept before any change")
        game.key("Minus")  # the browser's name of the volume-down key
        game.key(e2e_game.FACTS.comforts["mute"])

        def kept():
            text = game.evaluate("localStorage.getItem('torvel-slots settings')") or ""
            return "muted=on" in text and "volume=9" in text
        wait_for(kept, 10, 0.2, "the settings in the page's local storage")
        game.ask("reload")
        game.wait_window()
        wait_for(lambda: game.screenshot().pixel(mark_x, mark_y) == rim, 10, 0.2, "the page muted after a reload")


def scenario_gamepad(args, scene):
    """A controller the browser reports plays the machine: B inserts a coin,
    X bets one and A spins; unplugged, it holds nothing down."""
    with PageGame(args.site, args.data) as game:
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        game.evaluate("""(() => {
            const pad = { connected: true, mapping: 'standard', buttons: [] };
            for (let i = 0; i < 17; ++i) pad.buttons.push({ pressed: false, value: 0 });
            window.testPad = pad;
            navigator.getGamepads = () => [window.testPad.connected ? window.testPad : null];
            window.dispatchEvent(new Event('gamepadconnected'));
            return true;
        })()""")

        def press(index):
            game.evaluate("window.testPad.buttons[%d].pressed = true" % index)
            time.sleep(0.12)
            game.evaluate("window.testPad.buttons[%d].pressed = false" % index)
            time.sleep(0.12)
        start = len(game.trace())
        press(1)  # B
        player.coins += 1
        press(2)  # X
        player.coins -= 1
        player.bet = player.bet_lines = 1
        player.wait_hud()
        press(0)  # A
        game.wait_trace(lambda l: l.startswith("Roll 0 Pos"), start, 20, "a reel stop after A spun")
        # B held as the controller goes away, then plugged in again and
        # pressed: a second coin, so nothing stayed held.
        game.evaluate("window.testPad.buttons[1].pressed = true")
        time.sleep(0.12)
        game.evaluate("window.testPad.connected = false")
        time.sleep(0.3)
        game.evaluate("window.testPad.buttons[1].pressed = false; window.testPad.connected = true;"
                      "window.dispatchEvent(new Event('gamepadconnected'))")
        time.sleep(0.3)
        press(1)
        player.coins += 2
        # A stops the reels one by one should the machine wait for SPIN.
        deadline = time.monotonic() + 60
        while not any(l.startswith("Winnings=") for l in game.trace()[start:]):
            check(time.monotonic() < deadline, "the spin did not end")
            press(0)
        paid = int([l for l in game.trace() if l.startswith("Winnings=")][-1][len("Winnings="):])
        player.coins += paid
        player.bet = 0
        player.wait_hud()


def scenario_new_build(args, scene):
    """A new build on the host takes over from the one a visit keeps, whole:
    once the browser has fetched it, the next visit hands over to it before
    its game loads and reloads; then the page runs the new build's files and
    only the new build's cache is left."""
    root = tempfile.mkdtemp(prefix="torvel-builds-")
    try:
        site = os.path.join(root, "site")
        shutil.copytree(args.site, site)
        with PageGame(site, args.data, gesture=False) as game:
            game.wait_window()
            old = wait_for(lambda: game.evaluate("navigator.serviceWorker.ready.then(() => caches.keys())"), 20, 0.2,
                           "the first build's cache")
            check(len(old) == 1, "caches after one visit: %r" % old)
            # Another build: a page script of its own, and so a cache name of its own.
            with open(os.path.join(site, "page.js"), "a") as page:
                page.write("\nwindow.torvelBuild = 'new';\n")
            worker = open(os.path.join(site, "sw.js")).read()
            check(old[0] in worker, "the service worker does not name its cache %s" % old[0])
            new = old[0] + "-new"
            open(os.path.join(site, "sw.js"), "w").write(worker.replace(old[0], new))

            game.ask("reload")
            game.wait_window()
            check(game.evaluate("window.torvelBuild === undefined"), "a page of the first build ran the second's script")
            wait_for(lambda: game.evaluate("navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))"),
                     20, 0.2, "the second build installed beside the first")

            game.ask("reload")

            def new_build_plays():
                try:
                    return game.evaluate("window.torvelBuild === 'new' && torvelPage.frames > 0")
                except Failure:
                    return False  # between the two loads
            wait_for(new_build_plays, 30, 0.1, "the second build's page playing")
            kept = game.evaluate("caches.keys()")
            check(kept == [new], "caches once the second build took over: %r" % kept)
            check(not page_errors(game), "the page reported errors:\n%s" % "\n".join(page_errors(game)))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def scenario_missing_files(args, scene):
    """A site without one of its files, or with its data cut short, says which
    file it could not load, and stays without frames, rather than showing
    "Loading..." for ever; without its sound output it says so at the first
    gesture and plays on silent."""
    cases = {"torvel-slots.pack": "torvel-slots.pack", "torvel-slots.worker.js": "torvel-slots.worker.js",
             "torvel-slots.wasm": "torvel-slots.wasm", "torvel-slots.js": "torvel-slots.js",
             "page.js": "page.js", "data_package.js": "data_package.js", "cut-short": "torvel-slots.pack"}
    root = tempfile.mkdtemp(prefix="torvel-missing-")
    try:
        for case in list(cases) + ["audio_worklet.js"]:
            folder = os.path.join(root, case)
            shutil.copytree(args.site, folder, ignore=shutil.ignore_patterns(case))
            if case == "cut-short":
                pack = os.path.join(folder, "torvel-slots.pack")
                whole = open(pack, "rb").read()
                open(pack, "wb").write(whole[:len(whole) // 2])
        with PageGame(root, args.data, gesture=False, program_page="cut-short/") as game:
            for case, named in cases.items():
                game.ask("goto", url=game.url + case + "/")
                said = lambda: game.evaluate("document.getElementById('status').textContent")
                wait_for(lambda: named in said() and "Loading" not in said(), 15, 0.1,
                         "the page to name %s (it says %r)" % (named, said()))
                time.sleep(0.3)
                check(game.evaluate("typeof torvelPage === 'undefined' || torvelPage.frames === 0"),
                      "frames shown without %s" % case)
                print("%s: %s" % (case, said()))
            game.ask("goto", url=game.url + "audio_worklet.js/")
            game.wait_window()
            game.click(400, 40)
            wait_for(lambda: "audio_worklet.js" in said(), 10, 0.1, "the page to say the sound cannot start")
            print("audio_worklet.js: %s" % said())
            check(game.ended() is None, "the game stopped without its sound output")
    finally:
        shutil.rmtree(root, ignore_errors=True)


def box_of(game, selector):
    return game.evaluate("(() => { const b = document.querySelector(%r).getBoundingClientRect();"
                         " return [b.left, b.top, b.width, b.height]; })()" % selector)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def tap_control(game, action):
    x, y, width, height = box_of(game, "#controls button[data-action=%s]" % action)
    game.ask("tap", x=x + width / 2, y=y + height / 2)
    time.sleep(0.15)


def spin_by_taps(game):
    """A spin started with the SPIN control; a reel that waits for SPIN (the
    stop armed) is stopped with it too. Returns the winnings."""
    start = len(game.trace())
    tap_control(game, "spin")
    rolls, still_since = 0, time.monotonic()
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        lines = game.trace()[start:]
        won = [line for line in lines if line.startswith("Winnings=")]
        if won:
            return int(won[0].split("=")[1])
        now_rolls = sum(1 for line in lines if line.startswith("Roll "))
        if now_rolls != rolls:
            rolls, still_since = now_rolls, time.monotonic()
        elif rolls > 0 and time.monotonic() - still_since > 2.5:
            tap_control(game, "spin")
            still_since = time.monotonic()
        time.sleep(0.1)
    raise Failure("the spin did not end (%d reels at rest)" % rolls)


def scenario_phone(args, scene):
    """A phone in portrait, then turned: the machine takes the whole width or
    height left to it, every action has a control of at least 48 x 48 CSS
    pixels beside it, not over it, and the status line keeps off the machine.
    A spin is played with taps only, the pay table opened and the sound muted
    and unmuted by taps, and the page can be pinch-zoomed."""
    viewport = (390, 844)
    with PageGame(args.site, args.data, viewport=viewport, touch=True, gesture=False) as game:
        game.wait_window()
        content = game.evaluate("document.querySelector('meta[name=viewport]').content")
        check("user-scalable=no" not in content and "maximum-scale" not in content, "no pinch zoom: %r" % content)
        wait_for(lambda: game.evaluate("!document.getElementById('controls').hidden"), 10, 0.1, "the touch controls")
        actions = game.evaluate("[...document.querySelectorAll('#controls button')].map((b) => b.dataset.action)")
        check(actions == ["insert_coin", "bet_one", "bet_max", "spin", "help", "mute", "volume_down", "volume_up",
                          "full_screen", "options", "statistics"], "touch controls for %r" % actions)
        player = Player(game, scene)
        muted = False
        for width, height in (viewport, viewport[::-1]):
            game.ask("viewport", width=width, height=height, touch=True)
            time.sleep(0.3)
            canvas, stage = box_of(game, "#screen"), box_of(game, "#stage")
            print("%d x %d: canvas at %r in a stage of %.0f x %.0f" % (width, height, canvas, stage[2], stage[3]))
            check(abs(canvas[2] * 3 - canvas[3] * 4) < 4, "canvas shown at %r, not 4:3" % canvas)
            check(abs(canvas[2] - stage[2]) <= 1 or abs(canvas[3] - stage[3]) <= 1,
                  "the canvas %r does not take the stage's width or height %r" % (canvas, stage))
            check(not overlap(box_of(game, "#status"), canvas), "the status line covers the machine")
            for action in actions:
                control = box_of(game, "#controls button[data-action=%s]" % action)
                check(control[2] >= 48 and control[3] >= 48, "%s control is %.0f x %.0f" % (action, control[2], control[3]))
                check(not overlap(control, canvas), "%s control covers the machine" % action)
                check(control[0] >= 0 and control[1] >= 0 and control[0] + control[2] <= width + 1 and
                      control[1] + control[3] <= height + 1, "%s control off the screen at %r" % (action, control))
            tap_control(game, "insert_coin")
            player.coins += 1
            tap_control(game, "bet_one")
            player.bet += 1
            player.coins -= 1
            player.bet_lines = player.bet
            player.wait_hud()
            player.coins += spin_by_taps(game)
            player.bet = 0
            tap_control(game, "help")
            wait_for(lambda: scene.card_match(game.screenshot()) > 0.99, 5, 0.1, "the pay table after a tap")
            tap_control(game, "mute")
            muted = not muted
            time.sleep(0.4)
            at = game.audio_position()
            game.wait_audio(at + 44100 // 2)
            peak = game.audio_peak(at, at + 44100 // 2)
            print("sound %s by tap: peak %d" % ("muted" if muted else "back", peak))
            check((peak == 0) == muted, "after the mute control the sound's peak was %d" % peak)
        check(not page_errors(game), "the page reported errors:\n%s" % "\n".join(page_errors(game)))


def scenario_keys_and_focus(args, scene):
    """Keys reach the game wherever the focus is; keys the game does not read
    stay the browser's, and the focus shows; an Escape that leaves full
    screen only leaves it, one in the window ends the game, and the page then
    offers to play again."""
    with PageGame(args.site, args.data) as game:
        game.wait_window()
        player = Player(game, scene)
        # Focus beside the machine, on the page itself.
        game.evaluate("document.activeElement.blur()")
        game.ask("mouse", x=5, y=5, button="down")
        game.ask("mouse", x=5, y=5, button="up")
        check(game.evaluate("document.activeElement !== document.getElementById('screen')"), "the canvas kept the focus")
        player.insert_coin()
        player.wait_hud()
        # What the page lets the browser do: only the game's own keys are kept from it.
        game.evaluate("window.seenKeys = []; window.addEventListener('keydown', "
                      "(e) => seenKeys.push([e.code, e.defaultPrevented]))")
        for name in ("F5", "Tab", "F1"):
            game.tap_key(name)
        game.ask("key", name="Control", down=True)
        game.tap_key("KeyR")
        game.ask("key", name="Control", down=False)
        player.coins += 1
        seen = dict(game.evaluate("seenKeys"))
        check(seen == {"F5": False, "Tab": False, "F1": True, "ControlLeft": False, "KeyR": False},
              "keys kept from the browser: %r" % seen)
        player.wait_hud()
        # From beside the machine, Tab brings the focus to it, and it shows.
        game.ask("mouse", x=5, y=5, button="down")
        game.ask("mouse", x=5, y=5, button="up")
        game.tap_key("Tab")
        ring = game.evaluate("(() => { const c = document.getElementById('screen'); const s = getComputedStyle(c);"
                             " return [document.activeElement === c, c.matches(':focus-visible'), s.outlineStyle,"
                             " s.outlineWidth]; })()")
        check(ring[0] and ring[1] and ring[2] != "none" and ring[3] != "0px", "the focus does not show: %r" % ring)
        # Full screen, left with Escape: only full screen ends.
        game.key("F11")
        wait_for(lambda: game.evaluate("!!document.fullscreenElement"), 5, 0.1, "full screen after F11")
        game.key(PageGame.quit_key)
        wait_for(lambda: game.evaluate("!document.fullscreenElement"), 5, 0.1, "full screen left after Escape")
        time.sleep(1)
        check(game.ended() is None, "the Escape that left full screen ended the game")
        player.wait_hud()
        game.escape(2.5)
        again = game.evaluate("[...document.querySelectorAll('#status button')].map((b) => b.textContent)")
        check(again == ["Play again"], "the ended page offers %r" % again)
        check(game.evaluate("document.activeElement.textContent") == "Play again", "Play again has not the focus")
        game.tap_key("Enter")
        wait_for(lambda: game.evaluate("document.body.dataset.ended === undefined && typeof torvelPage !== 'undefined'"
                                       " && torvelPage.frames > 0"), 20, 0.2, "a new game after Play again")


def sky_pixels(scene):
    """Frame pixels where only the starfield is drawn: through the machine
    picture, away from the reels, lights, ticker, panel, card and speaker mark."""
    facts = e2e_game.FACTS
    covered = [facts.bet_lights_area, facts.help_card, tuple(facts.hud_origin + facts.hud_size),
               tuple(facts.comforts["speaker_mark"]), (0, facts.ticker["top"] - 4, facts.screen[0], 40)]
    return [(x, y) for y in range(0, facts.screen[1], 2) for x in range(0, facts.screen[0], 2)
            if scene.machine.pixel(x, y) == MAGENTA and
            not any(a <= x < a + w and b <= y < b + h for a, b, w, h in covered)]


def scenario_accessible(args, scene):
    """The canvas has a role and a label, a live region says what the ticker
    and the banner say, and prefers-reduced-motion stops the starfield."""
    with PageGame(args.site, args.data) as game:
        game.wait_window()
        sky = sky_pixels(scene)

        def sky_changes(seconds):
            first = game.screenshot()
            time.sleep(seconds)
            second = game.screenshot()
            return sum(1 for x, y in sky if first.pixel(x, y) != second.pixel(x, y))
        moving = sky_changes(0.3)
        check(moving > 0, "the starfield does not move by default")
        game.ask("media", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
        time.sleep(0.2)
        still = sky_changes(0.6)
        print("sky pixels changed: %d moving, %d with reduced motion" % (moving, still))
        check(still == 0, "%d sky pixels changed with reduced motion" % still)

        player = Player(game, scene)
        player.insert_coin()
        player.bet_one()
        player.wait_hud()
        player.spin()

        def nodes(node):
            yield node
            for child in node.get("children", []):
                yield from nodes(child)
        tree = list(nodes(game.ask("accessibility")["tree"]))
        machine = [n for n in tree if n.get("role") == "application"]
        check(machine and "Torvel Slots" in machine[0].get("name", ""), "no labelled machine in %r" % machine)
        check("F1" in machine[0].get("description", ""), "the machine's keys are not described: %r" % machine[0])
        said = [n.get("name", "") for n in tree if n.get("role") in ("StaticText", "paragraph")]
        log = [n for n in tree if n.get("role") == "log"]
        check(log, "no live region")
        text = game.evaluate("document.getElementById('announcements').textContent")
        print("announced: %r" % text)
        spent = [line for line in said if re.fullmatch(r"You've Spent \d+ Coins", line)]
        check(spent, "the spin's 'You've Spent n Coins' not announced")


OWN = {"silent_until_a_gesture": scenario_silent_until_a_gesture, "scaled_and_touched": scenario_scaled_and_touched,
       "served_without_headers": scenario_served_without_headers,
       "any_host_offline_installable": scenario_any_host_offline_installable, "new_build": scenario_new_build,
       "missing_files": scenario_missing_files,
       "phone": scenario_phone, "keys_and_focus": scenario_keys_and_focus, "accessible": scenario_accessible,
       "settings_kept": scenario_settings_kept, "gamepad": scenario_gamepad}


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
