#!/usr/bin/env python3
"""End-to-end checks of the player's comforts: extra SPIN keys, mute, a
window that grows or goes full screen (with a window manager, without one,
and with one that goes away), Alt+Enter as a quick chord, the window's icon,
and the installed
package.

    e2e_comforts.py SCENARIO --game PATH --data DIR --facts TOOL [--build DIR]

Same display rules as e2e_game.py; the window scenario starts a private,
larger X server with a window manager, since full screen needs one."""

import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

import e2e_game
import xwire
from e2e_game import BLACK, Player, play_a_spin
from game_driver import MAGENTA, Display, Failure, Game, Picture, check, unavailable, wait_for

SECOND = 44100  # output frames
SPEAKER_RIM = (0xC8, 0x9A, 0x28)


def facts():
    return e2e_game.FACTS


# ---- A scaled window seen in frame pixels -------------------------------------------

class ScaledView:
    """The frame's pixels inside a window that shows it at (x, y), scale times."""

    def __init__(self, x, y, scale):
        self.x, self.y, self.scale = x, y, scale

    def frame_of(self, shot):
        """The 800 x 600 frame read back from a screenshot, every pixel from the
        top-left pixel of its scale x scale block, after checking the block is
        one colour (nearest-neighbour scaling) on the buttons, which never move."""
        width, height = facts().screen
        rgb = bytearray(width * height * 3)
        for fy in range(height):
            for fx in range(width):
                wx, wy = self.x + fx * self.scale, self.y + fy * self.scale
                at = (wy * shot.width + wx) * 3
                rgb[(fy * width + fx) * 3:(fy * width + fx) * 3 + 3] = shot.rgb[at:at + 3]
        points = [(x + dx, y + dy) for x, y, w, h in facts().buttons.values() for dx, dy in ((2, 2), (w // 2, h // 2), (w - 3, h - 3))]
        for fx, fy in points:
            corner = shot.pixel(self.x + fx * self.scale, self.y + fy * self.scale)
            far = shot.pixel(self.x + fx * self.scale + self.scale - 1, self.y + fy * self.scale + self.scale - 1)
            check(corner == far, "frame pixel (%d, %d) is not one colour over its %dx block" % (fx, fy, self.scale))
        return Picture(width, height, bytes(rgb))

    def window_point(self, frame_x, frame_y):
        return self.x + frame_x * self.scale, self.y + frame_y * self.scale


def window_size(game):
    geometry = game.xdo("getwindowgeometry", str(game.window))
    size = [line for line in geometry.splitlines() if "Geometry:" in line][0].split()[-1]
    return tuple(int(v) for v in size.split("x"))


def show_scaled(game, view):
    """From now on screenshots are read as frames through view."""
    if not hasattr(game, "window_shot"):
        game.window_shot = game.screenshot
    game.screenshot = lambda: view.frame_of(game.window_shot())


def expect_view(game, player, size, view, what):
    """Waits for the window to be size, then for the panel read through view."""
    wait_for(lambda: window_size(game) == size, 10, 0.1, "the window to be %dx%d (%s)" % (size + (what,)))
    show_scaled(game, view)
    player.wait_hud()
    shot = game.window_shot()
    check((shot.width, shot.height) == size, "%s: screenshot %dx%d" % (what, shot.width, shot.height))
    bars = [(1, 1), (size[0] - 2, size[1] - 2)]
    bars = [p for p in bars if not (view.x <= p[0] < view.x + 800 * view.scale and view.y <= p[1] < view.y + 600 * view.scale)]
    for x, y in bars:
        check(shot.pixel(x, y) == BLACK, "%s: letterbox at (%d, %d) is %s, not black" % (what, x, y, shot.pixel(x, y)))
    print("%s: frame at (%d, %d), %dx, buttons and panel right" % (what, view.x, view.y, view.scale))


def click_scaled(game, view, name):
    game.click(*view.window_point(*facts().button_centre(name)))


# ---- Scenarios -------------------------------------------------------------------

def scenario_space_and_enter_spin(args, display, scene):
    with Game(args.game, args.data, display, silent_ambience=True) as game:
        game.wait_window()
        player = Player(game, scene)
        for key in facts().comforts["spin_keys"]:
            player.press_spin = lambda by_click, key=key: game.key(key)
            player.insert_coin()
            player.bet_one()
            player.wait_hud()
            player.spin()
            print("%s spun" % key)
        game.escape(2.5)


def scenario_mute(args, display, scene):
    mark_x, mark_y = facts().comforts["speaker_mark"][:2]
    with Game(args.game, args.data, display) as game:
        game.wait_window()
        game.wait_audio(SECOND)
        at = game.audio_position()
        game.wait_audio(at + SECOND // 2)
        check(game.audio_peak(at, at + SECOND // 2) > 1000, "no ambience before muting")
        check(game.screenshot().pixel(mark_x, mark_y) != SPEAKER_RIM, "speaker mark shown before any change")

        game.key(facts().comforts["mute"])
        time.sleep(0.2)  # the mixer glides to silence within one device period
        at = game.audio_position()
        game.wait_audio(at + SECOND)
        peak = game.audio_peak(at, at + SECOND)
        check(peak == 0, "sound while muted (peak %d)" % peak)
        # The mark stays while muted, well past its two seconds.
        time.sleep(2.5)
        check(game.screenshot().pixel(mark_x, mark_y) == SPEAKER_RIM, "no speaker mark while muted")
        player = Player(game, scene)
        player.insert_coin()  # plays go on unheard
        at = game.audio_position()
        game.wait_audio(at + SECOND // 2)
        check(game.audio_peak(at, at + SECOND // 2) == 0, "a coin was heard while muted")

        game.key(facts().comforts["mute"])
        time.sleep(0.2)
        at = game.audio_position()
        game.wait_audio(at + SECOND // 2)
        check(game.audio_peak(at, at + SECOND // 2) > 1000, "no ambience after unmuting")
        wait_for(lambda: game.screenshot().pixel(mark_x, mark_y) != SPEAKER_RIM, 5, 0.2,
                 "the speaker mark to go two seconds after unmuting")
        player.wait_hud()
        game.escape(2.5)


@contextlib.contextmanager
def window_manager(display, killed=False):
    """A window manager on display until the with block ends, which stops it
    the polite way (it puts its windows back first) or, killed, at once."""
    if shutil.which("openbox") is None:
        raise unavailable("openbox is not installed (tools/debian-packages-test.txt lists it)")
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=display.name),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    try:
        yield manager
    finally:
        if killed:
            manager.kill()
        else:
            manager.terminate()
        manager.wait(10)


def scenario_window_scaling(args, display, scene):
    display.close()
    with (Display(screen="2560x1600x24") as big, window_manager(big),
          Game(args.game, args.data, big, silent_ambience=True) as game):
        game.wait_window()
        player = Player(game, scene)
        check(window_size(game) == tuple(facts().screen), "the window opened at %dx%d" % window_size(game))
        player.wait_hud()

        # Twice as large and then some: 2x, with black bars of 50 pixels.
        game.xdo("windowsize", str(game.window), "1700", "1300")
        view = ScaledView(50, 50, 2)
        expect_view(game, player, (1700, 1300), view, "resized window")
        click_scaled(game, view, "coin")
        player.coins += 1
        player.wait_hud()

        # Full screen on a 2560 x 1600 screen: still 2x (3x would be 1800 high).
        game.key(facts().comforts["full_screen"])
        view = ScaledView(480, 200, 2)
        expect_view(game, player, (2560, 1600), view, "full screen")
        click_scaled(game, view, "bet_one")
        player.bet, player.coins, player.bet_lines = 1, player.coins - 1, 1
        player.wait_hud()

        # Alt+Enter leaves full screen and does not spin.
        start = len(game.trace())
        game.key("alt+Return")
        expect_view(game, player, (1700, 1300), ScaledView(50, 50, 2), "after Alt+Enter")
        check(not [l for l in game.trace()[start:] if l.startswith("Roll ")], "Alt+Enter started a spin")

        # Smaller than the frame: shrunk smoothly, the buttons still where they show.
        game.xdo("windowsize", str(game.window), "600", "450")
        wait_for(lambda: window_size(game) == (600, 450), 10, 0.1, "the window to be 600x450")
        time.sleep(0.3)
        x, y = facts().button_centre("coin")
        game.click(x * 3 // 4, y * 3 // 4)
        player.coins += 1
        game.xdo("windowsize", str(game.window), "800", "600")
        wait_for(lambda: window_size(game) == (800, 600), 10, 0.1, "the window back at 800x600")
        game.screenshot = game.window_shot
        player.wait_hud()
        print("600x450: the coin button took a click at three quarters of its place")
        game.escape(2.5)


def cabinet_pixels(scene):
    """Where the machine picture shows its own colours whenever the sign is off:
    its opaque pixels away from the bet lights and the ticker's line. As
    (offset into a screenshot's bytes, colour) pairs."""
    width, height = facts().screen
    lights_x, lights_y, lights_width, lights_height = facts().bet_lights_area
    ticker_top = facts().ticker["top"]
    pixels = []
    for y in range(height):
        if ticker_top <= y < ticker_top + scene.title_font.height:
            continue
        for x in range(width):
            if lights_x <= x < lights_x + lights_width and lights_y <= y < lights_y + lights_height:
                continue
            colour = scene.machine.pixel(x, y)
            if colour != MAGENTA:
                pixels.append(((y * width + x) * 3, bytes(colour)))
    return pixels


def wait_for_cabinet(game, pixels, what):
    """Until a frame (one with the sign off) shows every cabinet pixel as the picture has it."""
    worst = []

    def whole():
        rgb = game.screenshot().rgb
        wrong = sum(1 for at, colour in pixels if rgb[at:at + 3] != colour)
        worst.append(wrong)
        return wrong == 0
    try:
        wait_for(whole, 6, 0.1, "every cabinet pixel %s" % what)
    except Failure:
        raise Failure("%s: %d of %d cabinet pixels wrong in the best frame seen"
                               % (what, min(worst), len(pixels)))
    print("%s: all %d cabinet pixels right" % (what, len(pixels)))


def scenario_quick_resize(args, display, scene):
    """The window resized and back before a frame is drawn: the display's new
    buffer, even at the old address, gets the whole frame again."""
    pixels = cabinet_pixels(scene)
    with Game(args.game, args.data, display, silent_ambience=True) as game:
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        wait_for_cabinet(game, pixels, "before the resize")
        # One xdotool call: both sizes reach the game between two of its frames.
        game.xdo("windowsize", str(game.window), "801", "600", "windowsize", str(game.window), "800", "600")
        wait_for(lambda: window_size(game) == tuple(facts().screen), 10, 0.1, "the window back at 800x600")
        wait_for_cabinet(game, pixels, "after the resize and back")
        play_a_spin(player)
        player.wait_hud()
        wait_for_cabinet(game, pixels, "after a coin, a bet and a spin")
        game.escape(2.5)


ICON_FILE = os.path.join("images", "icon.bmp")


def window_icon(game):
    """The window's icon as the window manager reads it: (width, height, [0xAARRGGBB, ...]),
    or None when the window has none."""
    shown = subprocess.run(["xprop", "-id", str(game.window), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                           capture_output=True, timeout=20, env=dict(os.environ, DISPLAY=game.display.name))
    check(shown.returncode == 0, "xprop failed: %s" % shown.stderr.decode())
    text = shown.stdout.decode()
    if "=" not in text:
        return None
    values = [int(v) for v in text.split("=", 1)[1].split(",")]
    return values[0], values[1], values[2:]


def scenario_window_icon(args, display, scene):
    """The window shows the red 7 from the data folder, pixel for pixel and clear
    where the picture is keyed; without the picture it shows none, and either
    way the game starts as it always has, saying nothing of the icon."""
    if shutil.which("xprop") is None:
        raise unavailable("xprop is missing")
    picture = Picture.from_bmp(os.path.join(args.data, ICON_FILE))
    drawn = [picture.pixel(x, y) for y in range(picture.height) for x in range(picture.width)]
    check(MAGENTA in drawn and len(set(drawn)) > 16, "the icon picture is not a keyed drawing")
    expected = (picture.width, picture.height,
                [0 if rgb == MAGENTA else 0xFF000000 | rgb[0] << 16 | rgb[1] << 8 | rgb[2] for rgb in drawn])

    def without_icon(path, source):
        if not path.endswith(os.sep + ICON_FILE):
            os.symlink(source, path)

    for what, data_file, icon in (("with the picture", None, expected), ("without it", without_icon, None)):
        with Game(args.game, args.data, display, data_file=data_file) as game:
            game.wait_window()
            Player(game, scene).wait_hud()
            shown = window_icon(game)
            check(shown == icon, "%s: the window's icon is %s" % (what, "none" if shown is None else
                  "%dx%d, %d values differ" % (shown[0], shown[1],
                                               sum(a != b for a, b in zip(shown[2], expected[2])))))
            check(game.trace() == e2e_game.expected_start_trace(), "%s: start-up trace:\n%s" % (what, "\n".join(game.trace())))
            said = [line for line in game.stderr().splitlines() if not line.startswith("CRITICAL:")]  # SDL's disk output
            check(said == [], "%s: standard error %r" % (what, said))
            game.escape(2.5)


PROGRAM = "usr/games/torvel-slots"  # Debian's place for a game
DATA = "usr/share/games/torvel-slots"


def lintian_says(deb):
    """lintian's tags for the package, errors and warnings among them."""
    if shutil.which("lintian") is None:
        raise unavailable("lintian is missing")
    said = subprocess.run(["lintian", "--no-tag-display-limit", deb], capture_output=True, timeout=300)
    tags = [line for line in said.stdout.decode().splitlines() if re.match(r"^[A-Z]: ", line)]
    print("lintian: %s" % ("; ".join(tags) or "no tags"))
    return said.returncode, tags




def frames_while(game, seconds, action):
    """Timestamps (ms, the X server's) of the frames drawn on the window while
    action runs on a thread of its own, for the next seconds."""
    clock = xwire.DrawingClock(game.display.name, game.window)
    worker = threading.Thread(target=action)
    try:
        worker.start()
        return clock.stamps(seconds)
    finally:
        worker.join()
        clock.close()


def window_area(game):
    """The window's inside on the screen as the server has it: (x, y, width, height)."""
    out = game.xdo("getwindowgeometry", str(game.window))
    position = [l for l in out.splitlines() if "Position:" in l][0].split()[1].split(",")
    return tuple(int(v) for v in position) + window_size(game)


def scenario_full_screen_without_manager(args, display, scene):
    """F11 with no window manager fills the screen by itself at once, however
    fast it is pressed, and always follows what the window really is, also when
    a manager that made it full screen goes away and when one comes back."""
    display.close()
    width, height = 1600, 1200  # twice the frame
    full, windowed = (width, height), tuple(facts().screen)
    with (Display(screen="%dx%dx24" % (width, height)) as screen,
          Game(args.game, args.data, screen, silent_ambience=True) as game):
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        opened = window_area(game)
        key = facts().comforts["full_screen"]

        game.key(key)
        expect_view(game, player, full, ScaledView(0, 0, 2), "full screen without a manager")
        check(window_area(game)[:2] == (0, 0), "full screen at %s" % (window_area(game),))
        game.key(key)
        expect_view(game, player, windowed, ScaledView(0, 0, 1), "back without a manager")
        check(window_area(game) == opened, "back at %s, opened at %s" % (window_area(game), opened))

        # Presses 40 ms apart: the frames keep their pace.
        presses = 12
        def press():
            for _ in range(presses):
                game.xdo("key", key)
                time.sleep(0.04)
        stamps = frames_while(game, 2.0, press)
        gaps = [(b - a) & 0xFFFFFFFF for a, b in zip(stamps, stamps[1:])]
        print("%d F11 presses 40 ms apart: %d frames in 2 s, longest gap %d ms" % (presses, len(stamps), max(gaps)))
        check(len(stamps) >= 80, "only %d frames in 2 s of F11 presses" % len(stamps))
        check(max(gaps) <= 100, "the frames stopped for %d ms" % max(gaps))
        expect_view(game, player, windowed, ScaledView(0, 0, 1), "after an even number of presses")
        check(window_area(game) == opened, "back at %s, opened at %s" % (window_area(game), opened))

        # Full screen by a manager that is then killed leaves the window
        # screen-sized: F11 puts it back, and then fills the screen by itself.
        with window_manager(screen, killed=True):
            time.sleep(0.5)
            game.key(key)
            expect_view(game, player, full, ScaledView(0, 0, 2), "full screen by the manager")
        time.sleep(0.5)
        check(window_size(game) == full, "the killed manager's full screen went: %s" % (window_area(game),))
        game.key(key)
        expect_view(game, player, windowed, ScaledView(0, 0, 1), "back after the manager was killed")
        game.key(key)
        expect_view(game, player, full, ScaledView(0, 0, 2), "full screen by itself after the manager")
        game.key(key)
        expect_view(game, player, windowed, ScaledView(0, 0, 1), "back again")

        # A manager stopped politely puts the window back itself: F11 then
        # fills the screen, as the window really is windowed.
        with window_manager(screen):
            time.sleep(0.5)
            game.key(key)
            expect_view(game, player, full, ScaledView(0, 0, 2), "full screen by a second manager")
        wait_for(lambda: window_size(game) == windowed, 10, 0.1, "the manager to put the window back")
        game.key(key)
        expect_view(game, player, full, ScaledView(0, 0, 2), "full screen by itself after the second manager")

        # A manager that comes to a window full screen by itself: F11 puts it
        # back, and the manager's full screen works again.
        with window_manager(screen):
            time.sleep(0.5)
            game.key(key)
            expect_view(game, player, windowed, ScaledView(0, 0, 1), "back under a new manager")
            game.key(key)
            expect_view(game, player, full, ScaledView(0, 0, 2), "full screen by the new manager")
            game.key(key)
            expect_view(game, player, windowed, ScaledView(0, 0, 1), "back from the new manager's full screen")
            game.escape(2.5)


def scenario_alt_enter_chord(args, display, scene):
    """Alt+Enter as one quick chord (Alt and Enter down and up within a few
    milliseconds, as xdotool key sends it) switches full screen and never spins,
    however the chord falls between the game's event pumps."""
    display.close()
    chords = 40
    with (Display(screen="1024x768x24") as screen, window_manager(screen),
          Game(args.game, args.data, screen, silent_ambience=True) as game):
        game.wait_window()
        player = Player(game, scene)
        player.insert_coin()
        player.bet_one()
        player.wait_hud()
        start = len(game.trace())
        for chord in range(chords):
            game.xdo("windowfocus", str(game.window))
            game.xdo("key", "alt+Return")
            time.sleep(0.15)
            spun = [l for l in game.trace()[start:] if l.startswith("Roll ")]
            check(not spun, "Alt+Enter chord %d of %d started a spin" % (chord + 1, chords))
        wait_for(lambda: window_size(game) == tuple(facts().screen), 10, 0.1, "the window back at its size")
        print("%d quick Alt+Enter chords: no spin" % chords)
        # A plain Enter still spins.
        game.key("Return")
        wait_for(lambda: [l for l in game.trace()[start:] if l.startswith("Roll ")], 5, 0.1, "Enter to spin")
        game.escape(2.5)


@contextlib.contextmanager
def installed_game(args, check_package=True):
    """Builds the .deb with cpack, unpacks it with dpkg-deb -x into a scratch
    root and gives the installed program's path. check_package also holds the
    package to what it must contain, to lintian and to desktop-file-validate."""
def scenario_full_screen_fills(args, display, scene):
    """Scaled as large as fits (an option), full screen on 1920 x 1080 shows
    the frame 1.8 times as large, 1440 x 1080 centred on black bars, sharp
    bilinear; a click lands where the frame shows."""
    display.close()
    with (Display(screen="1920x1080x24") as big, window_manager(big),
          Game(args.game, args.data, big, silent_ambience=True, settings="scale-to-fit=on\n") as game):
        game.wait_window()
        player = Player(game, scene)
        player.wait_hud()
        frame = game.screenshot()
        check((frame.width, frame.height) == tuple(facts().screen), "the window opened at %dx%d" % (frame.width, frame.height))

        game.key(facts().comforts["full_screen"])
        wait_for(lambda: window_size(game) == (1920, 1080), 10, 0.1, "the window to fill the screen")
        scale, left = 1.8, 240  # 1080 / 600; (1920 - 1440) / 2

        def shown_at(fx, fy):
            return left + int((fx + 0.5) * scale), int((fy + 0.5) * scale)

        # Sharp bilinear shows under a frame pixel's centre a blend of it and
        # its neighbours: each channel between their least and their most.
        # Points whose neighbours are alike, and not black as the bars and the
        # background are, pin the frame's place: on the buttons, the coin
        # slot, the speaker, the cabinet's left side and its base (the last
        # rows), which stand still and hide the stars.
        still = list(facts().buttons.values()) + [(150, 500, 60, 75), (590, 500, 60, 75), (114, 140, 16, 420),
                                                  (110, 586, 580, 14)]
        points = []
        for x, y, width, height in still:
            for fx in range(x + 1, min(x + width, 799), 2):
                for fy in range(y + 1, min(y + height, 599), 2):
                    around = [frame.pixel(fx + dx, fy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
                    low = [min(c[k] for c in around) for k in range(3)]
                    high = [max(c[k] for c in around) for k in range(3)]
                    if max(high) > 40 and all(h - l <= 48 for l, h in zip(low, high)):
                        points.append((fx, fy, low, high))
        check(len(points) >= 50, "only %d frame points to compare" % len(points))

        def wrong_points(shot):
            return [(fx, fy) for fx, fy, low, high in points
                    if any(not low[k] - 1 <= shot.pixel(*shown_at(fx, fy))[k] <= high[k] + 1 for k in range(3))]

        def shot_at_scale():
            shot = game.screenshot()
            return shot if not wrong_points(shot) else None

        try:
            shot = wait_for(shot_at_scale, 10, 0.2, "the frame at 1.8x")
        except AssertionError:
            wrong = wrong_points(game.screenshot())
            raise Failure("%d of %d frame points not where 1.8x shows them, e.g. %s" % (len(wrong), len(points), wrong[:5]))
        check((shot.width, shot.height) == (1920, 1080), "full screen shot %dx%d" % (shot.width, shot.height))
        bars = [(x, y) for x in (0, 120, left - 1, left + 1440, 1800, 1919) for y in (0, 540, 1079)]
        not_black = [(x, y) for x, y in bars if shot.pixel(x, y) != BLACK]
        check(not not_black, "the bars are not black at %s" % not_black)
        print("full screen: %d frame points at 1.8x, bars black" % len(points))

        # A click on the coin button as it shows, then back to the window.
        game.click(*shown_at(*facts().button_centre("coin")))
        player.coins += 1
        game.key(facts().comforts["full_screen"])
        wait_for(lambda: window_size(game) == tuple(facts().screen), 10, 0.1, "the window back at 800x600")
        player.wait_hud()
        print("the coin button took a click at 1.8x")
        game.escape(2.5)


@contextlib.contextmanager
def installed_game(args, check_package=True):
    """Builds the .deb with cpack, unpacks it with dpkg-deb -x into a scratch
    root and gives the installed program's path. check_package also holds the
    package to what it must contain, to lintian and to desktop-file-validate."""
    if shutil.which("cpack") is None or shutil.which("dpkg-deb") is None:
        raise unavailable("cpack or dpkg-deb is missing")
    scratch = tempfile.mkdtemp(prefix="torvel-package-")
    try:
        build = os.path.abspath(args.build or args.data)
        built = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                                "-B", os.path.join(scratch, "out")], capture_output=True, timeout=300)
        check(built.returncode == 0, "cpack failed:\n%s%s" % (built.stdout.decode(), built.stderr.decode()))
        debs = [f for f in os.listdir(os.path.join(scratch, "out")) if f.startswith("torvel-slots_") and f.endswith(".deb")]
        check(len(debs) == 1, "cpack made %s" % debs)
        deb = os.path.join(scratch, "out", debs[0])
        if check_package:
            contents = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, timeout=60).stdout.decode()
            for path in (PROGRAM, "usr/share/applications/torvel-slots.desktop",
                         "usr/share/icons/hicolor/128x128/apps/torvel-slots.png", DATA + "/images/slotmach.bmp",
                         DATA + "/" + ICON_FILE, DATA + "/sounds/casino.wav", DATA + "/OCRAEXT_14/font.descriptor",
                         "usr/share/man/man6/torvel-slots.6.gz", "usr/share/doc/torvel-slots/copyright",
                         "usr/share/doc/torvel-slots/changelog.gz"):
                check(" ./%s\n" % path in contents, "%s is not in the package" % path)
            status, tags = lintian_says(deb)
            check(status == 0 and not [t for t in tags if t[0] in "EW"], "lintian: status %d, %s" % (status, tags))

        root = os.path.join(scratch, "root")
        check(subprocess.run(["dpkg-deb", "-x", deb, root], timeout=60).returncode == 0, "dpkg-deb -x failed")
        if check_package:
            entry = os.path.join(root, "usr/share/applications/torvel-slots.desktop")
            if shutil.which("desktop-file-validate") is None:
                raise unavailable("desktop-file-validate is missing")
            valid = subprocess.run(["desktop-file-validate", entry], capture_output=True, timeout=20)
            check(valid.returncode == 0 and not valid.stdout, "desktop-file-validate: %r" % valid.stdout)
            execs = [line for line in open(entry).read().splitlines() if line.startswith("Exec=")]
            check(execs == ["Exec=/" + PROGRAM], "the menu entry starts %s" % execs)

        installed = os.path.join(root, PROGRAM)
        version = subprocess.run([installed, "--version"], capture_output=True, timeout=20)
        check(version.returncode == 0 and version.stdout.decode().startswith("torvel-slots "),
              "--version: status %d, %r" % (version.returncode, version.stdout))
        yield installed
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def scenario_installed_package(args, display, scene):
    """Builds the .deb, which lintian accepts with no error or warning, unpacks
    it into a scratch root and starts the game there from a folder without any
    data: it must find its installed data, icon included."""
    with installed_game(args) as installed:
        with Game(installed, args.data, display, missing=("images", "sounds", "OCRAEXT_14", "Arial_22")) as game:
            check(not any(os.path.exists(os.path.join(game.folder, d)) for d in ("images", "sounds")),
                  "the working folder holds data")
            game.wait_window()
            player = Player(game, scene)
            player.wait_hud()  # the fonts and the machine, from the installed folder
            check(game.trace() == e2e_game.expected_start_trace(), "start-up trace:\n" + "\n".join(game.trace()))
            check(window_icon(game) is not None, "the installed game's window has no icon")
            game.escape(2.5)


def scenario_installed_beside_empty_folders(args, display, scene):
    """The installed game started from a folder that happens to hold empty
    folders named like the data's: they hide nothing, every picture, font and
    sound comes from the installed folder."""
    with installed_game(args, check_package=False) as installed:
        # Each data folder made, and nothing put in it.
        with Game(installed, args.data, display, data_file=lambda path, source: None) as game:
            check(all(os.path.isdir(os.path.join(game.folder, d)) and not os.listdir(os.path.join(game.folder, d))
                      for d in ("images", "sounds", "OCRAEXT_14", "Arial_22")), "the working folder's data folders")
            game.wait_window()
            player = Player(game, scene)
            player.wait_hud()
            check(game.trace() == e2e_game.expected_start_trace(), "start-up trace:\n" + "\n".join(game.trace()))
            check(window_icon(game) is not None, "no icon from the installed folder")
            play_a_spin(player)
            shot = game.screenshot()
            for i in range(facts().reels["count"]):
                inside = (facts().reel_left(i) + 40, facts().reels["top"] + 40)
                check(shot.pixel(*inside) != MAGENTA, "reel window %d shows no strip" % i)
            game.escape(2.5)


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}


def main():
    return e2e_game.main(SCENARIOS, lambda parser: parser.add_argument("--build", help="the build folder, for cpack"))


if __name__ == "__main__":
    sys.exit(main())
