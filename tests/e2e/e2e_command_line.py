#!/usr/bin/env python3
"""The real program's command line, without a display: --help prints the usage
and nothing else, --version the version, anything else the usage on standard
error with status 2; and the manual page says what --help says.

    e2e_command_line.py --game PATH --version VERSION --manual PAGE.6.gz"""

import sys

sys.dont_write_bytecode = True  # nothing left behind in the source tree

import argparse
import gzip
import os
import re
import shutil
import subprocess
import tempfile

from game_driver import check, run_reported, unavailable


def run(game, *arguments, stdout=subprocess.PIPE):
    """Runs the game in an empty folder with no display, as a shell would."""
    folder = tempfile.mkdtemp(prefix="torvel-cli-")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    try:
        return subprocess.run([game, *arguments], stdout=stdout, stderr=subprocess.PIPE, cwd=folder, env=env,
                              timeout=20)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def entries(usage):
    """The (what, deed) lines of --help's sections, in order."""
    return [tuple(re.split(r"\s{2,}", line.strip(), maxsplit=1)) for line in usage.splitlines()
            if line.startswith("  ")]


def check_requests(args):
    usage = run(args.game, "--help")
    check(usage.returncode == 0 and usage.stderr == b"", "--help: status %d, stderr %r" % (usage.returncode, usage.stderr))
    text = usage.stdout.decode()
    check(text.startswith("Usage: torvel-slots ") and text.endswith("\n"), "--help printed %r" % text)
    check("--help" in text and "--version" in text and len(entries(text)) > 4, "--help names too little: %r" % text)
    cases = [  # (arguments, status, standard output, standard error)
        (["--version"], 0, "torvel-slots %s\n" % args.version, ""),
        (["--help", "--version"], 0, text, ""),
        (["--bogus"], 2, "", "torvel-slots: unknown option '--bogus'\n" + text),
        (["images"], 2, "", "torvel-slots: unknown option 'images'\n" + text),
        (["--bogus", "--help"], 2, "", "torvel-slots: unknown option '--bogus'\n" + text),
    ]
    for arguments, status, out, err in cases:
        ran = run(args.game, *arguments)
        check((ran.returncode, ran.stdout.decode(), ran.stderr.decode()) == (status, out, err),
              "%s: status %d, stdout %r, stderr %r" % (arguments, ran.returncode, ran.stdout, ran.stderr))
    if os.path.exists("/dev/full"):
        with open("/dev/full", "wb") as full:
            ran = run(args.game, "--help", stdout=full)
        check(ran.returncode == 1, "--help to a full disk: status %d" % ran.returncode)
    return text


def check_manual(args, usage):
    """The page renders without a warning and gives each option and key of
    --help with the same words."""
    if shutil.which("groff") is None:
        raise unavailable("groff is missing")
    with gzip.open(args.manual, "rb") as page:
        source = page.read()
    shown = subprocess.run(["groff", "-man", "-Tascii", "-ww", "-P-cbou", "-rLL=300n"], input=source,
                           capture_output=True, timeout=20)
    check(shown.returncode == 0 and shown.stderr == b"", "groff: status %d, %r" % (shown.returncode, shown.stderr))
    words = " ".join(shown.stdout.decode().split())
    check("NAME torvel-slots - " in words and "SYNOPSIS torvel-slots [--help | --version]" in words,
          "the page's name or synopsis: %r" % words[:300])
    for what, deed in entries(usage):
        check(" %s %s " % (what, deed) in words, "%r, %r is not on the page: %r" % (what, deed, words))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--manual", required=True)
    args = parser.parse_args()
    return run_reported("command_line", lambda: check_manual(args, check_requests(args)))


if __name__ == "__main__":
    sys.exit(main())
