"""tools/scripts/with-xvfb.sh: each run gets a display of its own that answers,
keeps answering between one client and the next, the command's status comes
back, and the server is gone afterwards, also after a failure or a signal.
Standard library only."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "scripts", "with-xvfb.sh")
SKIP = 77

# Prints the display, whether it answers and its screen size, then exits with $1.
REPORT = ('echo "$DISPLAY $TORVEL_TEST_DISPLAY"; xdpyinfo >/dev/null 2>&1 && echo answers; '
          'xdpyinfo | sed -n "s/ *dimensions: *\\([0-9x]*\\) .*/\\1/p"; exit "${1:-0}"')


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def server_gone(display, timeout=5):
    """True once the display's lock file and socket are both gone."""
    number = display.lstrip(":")
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if not os.path.exists("/tmp/.X%s-lock" % number) and not os.path.exists("/tmp/.X11-unix/X%s" % number):
            return True
        time.sleep(0.05)
    return False


def report_of(output):
    lines = output.decode().split("\n")
    display, copy = lines[0].split(" ")
    return display, copy, lines[1] == "answers", lines[2]


def test_command_status_and_server_lifetime():
    cases = [  # (arguments to the script, status of the command, screen it should see)
        ([], 0, "1024x768"),
        ([], 3, "1024x768"),
        (["--screen", "800x600x24"], 0, "800x600"),
    ]
    for options, status, screen in cases:
        run = subprocess.run([SCRIPT, *options, "sh", "-c", REPORT, "sh", str(status)],
                             capture_output=True, timeout=60)
        if run.returncode != status:
            fail("%s %d: exit status %d, stderr %r" % (options, status, run.returncode, run.stderr))
        display, copy, answers, seen = report_of(run.stdout)
        if copy != display or not answers or seen != screen:
            fail("%s: display %s, TORVEL_TEST_DISPLAY %s, answers %s, screen %s"
                 % (options, display, copy, answers, seen))
        if not server_gone(display):
            fail("%s %d: the server on %s outlived the command" % (options, status, display))


def test_server_does_not_reset_between_clients():
    # A server that resets when its last client leaves wipes the root window's
    # properties, and refuses the clients that arrive while it resets.
    script = ('xprop -root -f _TORVEL_KEPT 8s -set _TORVEL_KEPT kept && sleep 0.3 && '
              'xprop -root _TORVEL_KEPT')
    run = subprocess.run([SCRIPT, "sh", "-c", script], capture_output=True, timeout=60)
    if run.returncode != 0 or b'"kept"' not in run.stdout:
        fail("a property set by one client was gone for the next: %r %r" % (run.stdout, run.stderr))


def test_runs_started_together_get_their_own_displays():
    runs = [subprocess.Popen([SCRIPT, "sh", "-c", REPORT + "; sleep 1"], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE) for _ in range(4)]
    displays = []
    for run in runs:
        out, err = run.communicate(timeout=60)
        if run.returncode != 0:
            fail("a run of four failed: %r" % err)
        display, _, answers, _ = report_of(out)
        if not answers:
            fail("display %s did not answer" % display)
        displays.append(display)
    if len(set(displays)) != len(displays):
        fail("runs started together shared displays: %s" % displays)


def test_signal_stops_command_and_server():
    run = subprocess.Popen([SCRIPT, "sh", "-c", 'echo "$DISPLAY"; exec sleep 60'], stdout=subprocess.PIPE)
    display = run.stdout.readline().decode().strip()
    run.send_signal(signal.SIGTERM)
    try:
        status = run.wait(20)
    except subprocess.TimeoutExpired:
        run.kill()
        fail("still running 20 s after SIGTERM")
    if status != 128 + signal.SIGTERM:
        fail("exit status %d after SIGTERM" % status)
    if not server_gone(display):
        fail("the server on %s outlived SIGTERM" % display)


def test_sourced_form_stops_the_server_when_the_script_fails():
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "user.sh")
        with open(script, "w") as f:
            f.write('set -euo pipefail\n. "%s" --screen 800x600x24\n%s\n' % (SCRIPT, REPORT.replace('"${1:-0}"', "4")))
        run = subprocess.run(["bash", script], capture_output=True, timeout=60)
    if run.returncode != 4:
        fail("sourced: exit status %d, stderr %r" % (run.returncode, run.stderr))
    display, _, answers, seen = report_of(run.stdout)
    if not answers or seen != "800x600":
        fail("sourced: display %s answers %s, screen %s" % (display, answers, seen))
    if not server_gone(display):
        fail("sourced: the server on %s outlived the script" % display)


def main():
    for needed in ("Xvfb", "xdpyinfo", "xprop"):
        if shutil.which(needed) is None:
            print("%s is not installed" % needed)
            sys.exit(1 if os.environ.get("CI") == "true" else SKIP)
    test_command_status_and_server_lifetime()
    test_server_does_not_reset_between_clients()
    test_runs_started_together_get_their_own_displays()
    test_signal_stops_command_and_server()
    test_sourced_form_stops_the_server_when_the_script_fails()
    print("with-xvfb.sh: all checks passed")


if __name__ == "__main__":
    main()
