#!/usr/bin/env python3
"""End-to-end checks of torvel-slots as a player meets it.

    e2e_game.py SCENARIO --game PATH --data DIR --facts TOOL

DIR holds the generated images/, sounds/ and font folders. The X display is
$TORVEL_TEST_DISPLAY, or a private Xvfb when that is unset."""

import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree

import argparse
import contextlib
import os
import re
import select
import shutil
import subprocess
import tempfile
import time

from game_driver import MAGENTA, Display, Failure, Font, Game, Picture, check, run_reported, wait_for
from game_facts import Facts
import xwire

# ---- The machine as drawn -------------------------------------------------------

FACTS = None  # the game's layout, keys and rules (game_facts.Facts), read at start
YELLOW = (255, 255, 0)
GREEN = (0, 255, 0)
BLACK = (0, 0, 0)
OPENING = ["Torvel Slots!", "By Ansel Quorrigan", "for 2014 Tessaline Game Competition"]
EFFECTS = ["casino", "slot_payoff", "coin_drop", "spinstop", "payout"]
SECOND = 44100  # output frames


# ---- Reading the screen --------------------------------------------------------

class Scene:
    """What the test knows of the data, to tell what a screenshot shows."""

    def __init__(self, data_dir):
        self.machine = Picture.from_bmp(os.path.join(data_dir, "images", "slotmach.bmp"))
        self.payouts = Picture.from_bmp(os.path.join(data_dir, "images", "payouts.bmp"))
        self.hud_font = Font(os.path.join(data_dir, "OCRAEXT_14"))
        self.title_font = Font(os.path.join(data_dir, "Arial_22"))
        # Panel pixels the machine picture lets through.
        (left, top), (width, height) = FACTS.hud_origin, FACTS.hud_size
        self.hud_visible = [(x, y) for y in range(height) for x in range(width)
                            if self.machine.pixel(left + x, top + y) == MAGENTA]
        self._ticker = {}
        card_x, card_y, card_width, card_height = FACTS.help_card
        self.card = [((card_x + x, card_y + y), self.payouts.pixel(x, y))
                     for y in range(0, card_height, 3) for x in range(0, card_width, 3)
                     if self.payouts.pixel(x, y) != MAGENTA]

    def hud_mismatch(self, shot, coins, bet):
        """Visible panel pixels that differ from the read-out (one wrong digit
        is about 40)."""
        text = self.hud_font.glyph_pixels("Coins %06d" % coins, *FACTS.hud_coins, YELLOW)
        text.update(self.hud_font.glyph_pixels("Bet %d" % bet, *FACTS.hud_bet, YELLOW))
        text.update(self.hud_font.glyph_pixels("Press F12 for Help", *FACTS.hud_help, YELLOW))
        left, top = FACTS.hud_origin
        wrong = sum(1 for (x, y) in self.hud_visible if shot.pixel(left + x, top + y) != text.get((x, y), BLACK))
        return wrong

    def ticker_match(self, shot, message, drawn_part=None):
        """Share of the message's glyph pixels on the ticker line, centred as the
        game centres it; drawn_part limits the check to a prefix."""
        key = (message, drawn_part)
        if key not in self._ticker:
            pixels = self.title_font.glyph_pixels(drawn_part or message, FACTS.ticker_x(message), FACTS.ticker["top"])
            self._ticker[key] = [(p, c) for p, c in pixels.items() if 0 <= p[0] < FACTS.screen[0]]
        pixels = self._ticker[key]
        return sum(1 for (x, y), c in pixels if shot.pixel(x, y) == c) / max(len(pixels), 1)

    def ticker_shows(self, shot):
        for message in OPENING + ["Press SPIN to Stop"]:
            if self.ticker_match(shot, message) > 0.98:
                return message
        if self.ticker_match(shot, "JACKPOT 1,000", "JACKPOT 1,") > 0.98:
            return "JACKPOT"
        return None

    def card_match(self, shot):
        return sum(1 for (x, y), c in self.card if shot.pixel(x, y) == c) / len(self.card)


def light_colours(shot):
    """Colour of each bet-light frame's outer corner."""
    x, y = FACTS.bet_lights_area[:2]
    return [shot.pixel(x + FACTS.reels["step"] * i, y) for i in range(FACTS.reels["count"])]


# ---- Playing ---------------------------------------------------------------------

class Player:
    """A game run with the bookkeeping a player keeps in his head."""

    def __init__(self, game, scene):
        self.game, self.scene = game, scene
        self.coins, self.bet, self.bet_lines = FACTS.rules["start_coins"], 0, 0
        self.armed_checked = False
        self.ticker_readable = True  # False without the font files

    def wait_hud(self, timeout=10):
        """Until the panel shows the expected coins and bet."""
        def shows():
            return self.scene.hud_mismatch(self.game.screenshot(), self.coins, self.bet) <= 4
        wait_for(shows, timeout, 0.1, "the panel to read Coins %06d Bet %d" % (self.coins, self.bet))

    def check_lights(self, samples=8):
        """Lit frames blink green and black; the others stay black."""
        reels = FACTS.reels["count"]
        seen = [set() for _ in range(reels)]
        for _ in range(samples):
            for i, colour in enumerate(light_colours(self.game.screenshot())):
                seen[i].add(colour)
            time.sleep(0.12)
        lit = FACTS.lit_reels(self.bet_lines)
        for i in range(reels):
            if i < lit:
                check(seen[i] == {GREEN, BLACK}, "bet light %d (lit) showed %s" % (i, sorted(seen[i])))
            else:
                check(seen[i] == {BLACK}, "bet light %d (unlit) showed %s" % (i, sorted(seen[i])))

    def insert_coin(self, by_click=False):
        if by_click:
            self.game.click(*FACTS.button_centre("coin"))
        else:
            self.game.key(FACTS.keys["insert_coin"])
        self.coins += 1

    def bet_one(self, by_click=False):
        if by_click:
            self.game.click(*FACTS.button_centre("bet_one"))
        else:
            self.game.key(FACTS.keys["bet_one"])
        if self.bet < FACTS.rules["max_bet"] and self.coins > 0:
            self.bet += 1
            self.coins -= 1
            self.bet_lines = self.bet

    def bet_max(self, by_click=False):
        if by_click:
            self.game.click(*FACTS.button_centre("bet_max"))
        else:
            self.game.key(FACTS.keys["bet_max"])
        max_bet = FACTS.rules["max_bet"]
        if self.coins >= max_bet and self.bet < max_bet:
            self.coins -= max_bet - self.bet
            self.bet = self.bet_lines = max_bet

    def press_spin(self, by_click):
        if by_click:
            self.game.click(*FACTS.button_centre("spin"))
        else:
            self.game.key(FACTS.keys["spin"])

    def spin(self, by_click=False, audio=False):
        """Starts a spin, brings it to its end and checks the trace and the payout."""
        game = self.game
        start = len(game.trace())
        before = game.audio_position()
        self.press_spin(by_click)
        if audio:
            game.wait_audio(before + SECOND * 6 // 10)
            check(game.audio_peak(before, before + SECOND * 6 // 10) > 1000, "no spin-start sound")
        letters = ""
        at = start
        reels = FACTS.reels["count"]
        arming_letter = FACTS.stop_letter(FACTS.rules["arming_stop"])
        for k in range(reels):
            at, line = game.wait_trace(lambda l: l.startswith("Roll "), at, 20, "Roll %d" % k)
            match = re.fullmatch(r"Roll (\d) Pos (\d+)", line)
            check(match and int(match.group(1)) == k, "expected 'Roll %d Pos n', got %r" % (k, line))
            position = int(match.group(2))
            check(0 <= position < FACTS.rules["stop_count"], "stop index %d out of range" % position)
            letters += FACTS.stop_letter(position)
            if audio:
                sounded = game.audio_position()
                game.wait_audio(sounded + SECOND // 4)
                check(game.audio_peak(sounded - 4096, sounded + SECOND // 4) > 1000, "no reel-stop sound, reel %d" % k)
            if arming_letter in letters and k < reels - 1:
                # Once armed the stop stays armed: every later reel waits for SPIN.
                self.stop_armed(k, at, by_click)
            at += 1
        combination = letters[:FACTS.lit_reels(self.bet)]
        game.wait_trace(lambda l: l.startswith("Winnings="), at, 10, "the Winnings line")
        lines = game.trace()
        check(lines[at:at + 1] == ["Combo " + combination] and lines[at + 1].startswith("Winnings="),
              "after the fifth Roll expected %r and Winnings, got %r" % ("Combo " + combination, lines[at:at + 2]))
        strays = [l for l in lines[start:at] if not l.startswith("Roll ") and l != "GameState.flagSpinClicked = 1"]
        check(not strays, "unexpected trace lines during the spin: %r" % strays)
        paid = int(lines[at + 1][len("Winnings="):])
        expected = FACTS.pay(combination, self.bet)
        if expected == "jackpot":
            check(paid >= FACTS.rules["jackpot_start"], "five D's paid %d, less than the jackpot's start" % paid)
        else:
            check(paid == expected, "%s with bet %d paid %d, the pay table says %d"
                  % (combination, self.bet, paid, expected))
        print("spin: %s bet %d -> %d" % (letters, self.bet, paid))
        if audio:
            settled = game.audio_position()
            game.wait_audio(settled + SECOND * 13 // 10)
            peak = game.audio_peak(settled + SECOND // 2, settled + SECOND * 13 // 10)
            if paid > 0:
                check(peak > 1000, "a win of %d played no payout sound" % paid)
            else:
                check(peak < 200, "a spin without a win was followed by sound (peak %d)" % peak)
        self.coins += paid
        self.bet = 0
        return letters, paid

    def stop_armed(self, k, at, by_click):
        """Reel k rested while the stop is armed: the next reel spins until SPIN."""
        game = self.game
        if not self.armed_checked:
            self.armed_checked = True
            rested = time.monotonic()
            # The machine offers the stop on the ticker and waits: no reel rests meanwhile.
            if self.ticker_readable:
                wait_for(lambda: self.scene.ticker_shows(game.screenshot()) == "Press SPIN to Stop", 25, 0.1,
                         "'Press SPIN to Stop' on the ticker")
            while time.monotonic() - rested < 3.0:
                time.sleep(0.1)
            waiting = [l for l in game.trace()[at + 1:] if l.startswith("Roll ")]
            check(not waiting, "reel %d rested without SPIN: %r" % (k + 1, waiting))
            pressed = time.monotonic()
            game.key(FACTS.keys["spin"])
            clicked, _ = game.wait_trace(lambda l: l == "GameState.flagSpinClicked = 1", at + 1, 5,
                                         "'GameState.flagSpinClicked = 1' after F4")
            game.wait_trace(lambda l: l.startswith("Roll %d " % (k + 1)), clicked + 1, 5,
                            "Roll %d promptly after SPIN" % (k + 1))
            print("armed stop: reel %d rested %.2f s after SPIN" % (k + 1, time.monotonic() - pressed))
            return
        self.press_spin(by_click)
        game.wait_trace(lambda l: l == "GameState.flagSpinClicked = 1", at + 1, 5,
                        "'GameState.flagSpinClicked = 1' after SPIN")


def expected_start_trace(missing_sounds=False):
    lines = ["Sound Initialized!"]
    for handle, name in enumerate(EFFECTS):
        path = "sounds\\%s.wav" % name
        lines.append("Loading->" + path)
        if missing_sounds:
            lines += ["Error loading " + path, "Sound Loaded #0"]
        else:
            lines += [str(handle), "Sound Loaded #%d" % handle]
    return lines


def play_a_spin(player):
    """Any player's first minute: a coin, a bet, a spin to its end."""
    player.insert_coin()
    player.bet_one()
    player.spin()


# ---- Scenarios -------------------------------------------------------------------

def scenario_startup(args, display, scene):
    with Game(args.game, args.data, display) as game:
        game.wait_window()
        check(game.title() == "Torvel Slots", "window title %r" % game.title())
        player = Player(game, scene)
        # The opening lines in order, then the jackpot line.
        shown = []
        while time.monotonic() - game.appeared < 20 and (not shown or shown[-1][1] != "JACKPOT"):
            shot = game.screenshot()
            shown.append((time.monotonic() - game.appeared, scene.ticker_shows(shot)))
            check(set(light_colours(shot)) == {BLACK}, "bet lights lit without a bet")
        order = []
        for _, message in shown:
            if message and (not order or order[-1] != message):
                order.append(message)
        check(order == OPENING + ["JACKPOT"], "ticker showed %s" % order)
        second = [t for t, m in shown if m == OPENING[1]]
        # About three seconds, as far as screenshots a fraction of a second apart can tell.
        check(1.2 <= second[-1] - second[0] <= 4.0, "'%s' showed for %.1f s" % (OPENING[1], second[-1] - second[0]))
        player.wait_hud(5)
        trace = game.trace()
        check(trace == expected_start_trace(), "start-up trace:\n" + "\n".join(trace))
        # The ambience plays from the first frame.
        check(game.audio_peak(0, game.audio_position()) > 1000, "no ambience on the sound output")
        game.escape(2.5)


def scenario_bets_and_spins(args, display, scene):
    with Game(args.game, args.data, display, silent_ambience=True) as game:
        game.wait_window()
        player = Player(game, scene)
        game.wait_audio(SECOND)
        check(game.audio_peak(0, game.audio_position()) < 100, "sound while nothing happens")
        before = game.audio_position()
        player.insert_coin()
        game.wait_audio(before + SECOND * 8 // 10)
        check(game.audio_peak(before, before + SECOND * 8 // 10) > 1000, "no coin sound")
        player.insert_coin(by_click=True)
        player.insert_coin()
        player.wait_hud()
        player.bet_one()
        player.wait_hud()
        player.check_lights()
        player.spin(audio=True)
        player.wait_hud()
        player.bet_max(by_click=True)
        player.wait_hud()
        player.check_lights()
        player.spin(by_click=True, audio=True)
        player.wait_hud()
        # On until a reel rests on stop 9 with reels left to stop.
        spins = 2
        while not player.armed_checked or spins < 4:
            check(spins < 30, "no reel rested on stop 9 in %d spins" % spins)
            while player.coins < FACTS.rules["max_bet"]:
                player.insert_coin(by_click=spins % 2 == 0)
            if spins % 2:
                player.bet_max()
            else:
                player.bet_one(by_click=True)
            player.spin(by_click=spins % 3 == 0)
            spins += 1
        player.wait_hud()
        game.escape(2.5)


def scenario_help_card(args, display, scene):
    with Game(args.game, args.data, display) as game:
        game.wait_window()
        check(scene.card_match(game.screenshot()) < 0.5, "help card shown before F12")
        game.key(FACTS.keys["help"])
        wait_for(lambda: scene.card_match(game.screenshot()) > 0.99, 5, 0.1, "the help card after F12")
        time.sleep(3)
        game.key(FACTS.keys["help"])
        last = time.monotonic()
        while time.monotonic() - last < 5.5:
            time.sleep(0.5)
            check(scene.card_match(game.screenshot()) > 0.99,
                  "help card gone %.1f s after the last F12" % (time.monotonic() - last))
        wait_for(lambda: scene.card_match(game.screenshot()) < 0.5, 8, 0.1, "the help card to go")
        gone = time.monotonic() - last
        print("help card gone %.2f s after the last F12" % gone)
        check(gone >= 7.0, "help card went after %.1f s" % gone)
        game.escape(2.5)


def scenario_close_and_escape(args, display, scene):
    with Game(args.game, args.data, display) as game:
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        game.close_button()
        time.sleep(2)
        check(game.process.poll() is None, "the close button ended the game (status %s)" % game.process.poll())
        first = game.screenshot()
        time.sleep(0.5)
        check(game.screenshot().rgb != first.rgb, "no new frames after the close button")
        player.insert_coin()
        player.wait_hud()
        game.escape(2.5)


def scenario_missing_images(args, display, scene):
    with Game(args.game, args.data, display, missing=("images",)) as game:
        game.wait_window()
        play_a_spin(Player(game, scene))
        shot = game.screenshot()
        for i in range(FACTS.reels["count"]):
            inside = (FACTS.reel_left(i) + 40, FACTS.reels["top"] + 40)
            check(shot.pixel(*inside) == MAGENTA, "reel window %d is not magenta without a strip" % i)
        game.escape(2.5)


def scenario_missing_sounds(args, display, scene):
    with Game(args.game, args.data, display, missing=("sounds",)) as game:
        game.wait_window()
        play_a_spin(Player(game, scene))
        trace = game.trace()
        check(trace[:16] == expected_start_trace(missing_sounds=True), "start-up trace:\n" + "\n".join(trace[:16]))
        check(game.audio_peak(0, game.audio_position()) == 0, "sound without any sound file")
        game.escape(2.5)


def scenario_missing_fonts(args, display, scene):
    with Game(args.game, args.data, display, missing=("OCRAEXT_14", "Arial_22")) as game:
        game.wait_window()
        player = Player(game, scene)
        player.ticker_readable = False
        play_a_spin(player)
        # The built-in font still writes the read-out.
        shot = game.screenshot()
        left, top = FACTS.hud_origin
        lit = sum(1 for (x, y) in scene.hud_visible if shot.pixel(left + x, top + y) != BLACK)
        check(lit > 50, "nothing drawn on the panel without fonts")
        game.escape(2.5)


# ---- Hostile surroundings --------------------------------------------------------

def frames_keep_coming(game, seconds, what):
    """Screenshots a fraction of a second apart all differ: the dots drift on
    every frame, so two equal ones mean no frame came between them."""
    end = time.monotonic() + seconds
    last = game.screenshot()
    while time.monotonic() < end:
        time.sleep(0.2)
        shot = game.screenshot()
        check(shot.rgb != last.rgb, "no new frame for 0.2 s %s" % what)
        last = shot


def longest_frame_gap(game, seconds):
    """The longest time in ms between two frames the game presents in the next
    seconds, from the X server's own timestamps of the drawings on its window."""
    clock = xwire.DrawingClock(game.display.name, game.window)
    try:
        stamps = clock.stamps(seconds)
    finally:
        clock.close()
    check(len(stamps) >= 2, "%d frames in %.0f s" % (len(stamps), seconds))
    gaps = [(b - a) & 0xFFFFFFFF for a, b in zip(stamps, stamps[1:])]
    # Time watched before the first frame or after the last counts as one gap
    # (less 50 ms for the reports still on their way).
    uncovered = seconds * 1000 - sum(gaps) - 50
    return max(gaps + [uncovered])


def read_lines(fd, count, timeout):
    """The first count lines that arrive on descriptor fd."""
    data = b""
    end = time.monotonic() + timeout
    while data.count(b"\n") < count:
        check(time.monotonic() < end, "only %r on the pipe after %.0f s" % (data, timeout))
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            chunk = os.read(fd, 65536)
            check(chunk, "the pipe closed after %r" % data)
            data += chunk
    return data.decode("latin-1").split("\n")[:count]


def scenario_stdout_closed(args, display, scene):
    # The first file the game opens takes the free descriptor 1 unless it is filled first.
    with Game(args.game, args.data, display, stdout="closed") as game:
        game.wait_window()
        player = Player(game, scene)
        frames_keep_coming(game, 2, "with standard output closed")
        player.insert_coin()
        player.wait_hud()
        game.escape(2.5)


def scenario_stdout_full(args, display, scene):
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    filled = 0
    try:
        while True:
            filled += os.write(writer, b"x" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(writer, True)  # as a full pipe from a stalled reader is
    # The read end is opened only to be closed once the game has stopped.
    with open(reader, "rb", buffering=0), Game(args.game, args.data, display, stdout=writer) as game:
        os.close(writer)
        game.wait_window()
        player = Player(game, scene)
        frames_keep_coming(game, 2, "with standard output full")
        player.insert_coin()
        player.wait_hud()
        # The reader wakes up: every line is there, in order, after what filled the pipe.
        got = 0
        while got < filled:
            got += len(os.read(reader, filled - got))
        lines = read_lines(reader, 16, 10)
        check(lines == expected_start_trace(), "trace after the full pipe drained:\n" + "\n".join(lines))
        game.escape(2.5)


def scenario_stdout_blocked(args, display, scene):
    """Standard output full and never read to the end: the game still ends on
    Escape, and says on standard error how many trace lines were lost."""
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    try:
        while True:
            os.write(writer, b"x" * 4096)
    except BlockingIOError:
        pass
    os.set_blocking(writer, True)
    with open(reader, "rb", buffering=0), Game(args.game, args.data, display, stdout=writer) as game:
        os.close(writer)
        game.wait_window()
        player = Player(game, scene)
        player.insert_coin()
        player.wait_hud()
        game.escape(2.5)
        said = re.findall(r"^torvel-slots: (\d+) trace lines dropped and (\d+) never written: "
                          r"standard output was blocked to the end$", game.stderr(), re.M)
        check(len(said) == 1, "standard error after a blocked run:\n" + game.stderr())
        dropped, unwritten = (int(n) for n in said[0])
        check(dropped == 0 and unwritten >= len(expected_start_trace()),
              "%d dropped and %d unwritten, for %d lines at least" % (dropped, unwritten, len(expected_start_trace())))


def scenario_stdout_broken(args, display, scene):
    reader, writer = os.pipe()
    with open(reader, "rb", buffering=0) as read_end, Game(args.game, args.data, display, stdout=writer) as game:
        os.close(writer)
        game.wait_window()
        player = Player(game, scene)
        # As "| head -n 1" does: one line, then the reader is gone.
        check(read_lines(reader, 1, 10) == ["Sound Initialized!"], "first trace line")
        read_end.close()
        player.insert_coin()
        player.bet_one()
        player.press_spin(by_click=False)
        # Each reel that rests writes a trace line nobody reads.
        end = time.monotonic() + 6
        while time.monotonic() < end:
            check(game.process.poll() is None, "the game ended (status %s) writing to a closed pipe"
                  % game.process.poll())
            time.sleep(0.2)
        frames_keep_coming(game, 1, "after the reader went")
        game.escape(2.5)


def fifo(path, source):
    os.mkfifo(path)


def endless(path, source):
    os.symlink("/dev/zero", path)


def scenario_fifo_data(args, display, scene):
    """Every one of the thirteen data files a FIFO nobody writes to: each is
    refused as a failed load and the game runs as without its data."""
    hostile_data(args, display, scene, fifo)


def scenario_endless_data(args, display, scene):
    hostile_data(args, display, scene, endless)


def hostile_data(args, display, scene, make_file):
    with Game(args.game, args.data, display, data_file=make_file) as game:
        game.wait_window()
        player = Player(game, scene)
        player.ticker_readable = False
        frames_keep_coming(game, 1, "with hostile data files")
        play_a_spin(player)
        trace = game.trace()
        check(trace[:16] == expected_start_trace(missing_sounds=True), "start-up trace:\n" + "\n".join(trace[:16]))
        game.escape(2.5)


# The longest time without a frame under a flood of clicks: four times the
# worst measured (25 ms, also on two cores shared with two busy loops), and
# far below the 5 s a flood once held the frames back.
FLOOD_GAP_TICKS = 6


@contextlib.contextmanager
def flood_of_clicks(game):
    """About 7,000 clicks a second on the reels, away from every button, until
    the with block ends."""
    flood = subprocess.Popen(["xdotool", "mousemove", "--window", str(game.window), "400", "250",
                              "click", "--repeat", "40000", "--delay", "0", "1"],
                             env=dict(os.environ, DISPLAY=game.display.name),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield flood
    finally:
        if flood.poll() is None:
            flood.kill()
            flood.wait(10)


def scenario_click_flood(args, display, scene):
    with Game(args.game, args.data, display) as game:
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        with flood_of_clicks(game) as flood:
            time.sleep(0.5)
            gap = longest_frame_gap(game, 3)
            limit = FLOOD_GAP_TICKS * 1000 / FACTS.frame_rate
            print("longest gap between frames under the flood: %.0f ms (limit %.0f ms)" % (gap, limit))
            check(gap <= limit, "no frame for %.0f ms under a flood of clicks" % gap)
            frames_keep_coming(game, 1, "under a flood of clicks")
            check(flood.poll() is None, "the flood ended before the game was checked under it")
            game.escape(2.5)


def scenario_no_display(args, display, scene):
    """Without a display the game does not run invisibly: it says so and ends with status 1."""
    folder = tempfile.mkdtemp(prefix="torvel-e2e-")
    try:
        for name in ("no DISPLAY", "a DISPLAY nobody answers"):
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
            env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(folder, "output.raw"))
            if name != "no DISPLAY":
                env["DISPLAY"] = ":1999"
            try:
                run = subprocess.run([args.game], cwd=folder, env=env, capture_output=True, timeout=20)
            except subprocess.TimeoutExpired:
                raise Failure("with %s the game was still running after 20 s" % name)
            stderr = run.stderr.decode(errors="replace")
            check(run.returncode == 1, "with %s: exit status %d" % (name, run.returncode))
            check("torvel-slots: cannot open the window: " in stderr, "with %s: stderr %r" % (name, stderr))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def scenario_display_lost(args, display, scene):
    """The X server goes away under the running game: it says so and ends at once, unsuccessfully."""
    # A server of its own, to take away.
    with Display(screen="1024x768x24") as private, Game(args.game, args.data, private) as game:
        game.wait_window()
        Player(game, scene).wait_hud()
        private.close()
        gone = time.monotonic()
        try:
            status = game.process.wait(2.5)
        except subprocess.TimeoutExpired:
            raise Failure("the game was still running 2.5 s after its display went away")
        print("display gone to exit: %.2f s" % (time.monotonic() - gone))
        stderr = game.stderr()
        check(status != 0, "exit status 0 after the display went away; stderr:\n" + stderr)
        check("torvel-slots: the display went away" in stderr, "stderr:\n" + stderr)


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}


def main(scenarios=None, more_arguments=None):
    """Runs one of scenarios (this file's by default); more_arguments(parser)
    may add options of its own."""
    scenarios = scenarios or SCENARIOS
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(scenarios))
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--facts", required=True, help="the torvel-facts tool")
    if more_arguments:
        more_arguments(parser)
    args = parser.parse_args()
    args.game, args.data = os.path.abspath(args.game), os.path.abspath(args.data)
    global FACTS
    FACTS = Facts(args.facts)
    Game.quit_key = FACTS.keys["quit"]

    def run():
        with Display() as display:
            scenarios[args.scenario](args, display, Scene(args.data))
    return run_reported(args.scenario, run)


if __name__ == "__main__":
    sys.exit(main())
