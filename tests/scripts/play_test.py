"""./play: --help and --version print only what the game prints, after the
same installing and building as a game start, and say why when a step fails;
any other start announces each step. Runs a copy of the script with stand-ins
for the package installer, cmake and the game. Standard library only."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile

PLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "play")
STEPS = ["Checking packages...", "Building...", "Starting Torvel Slots."]

# cmake: configuring talks, building "makes" the game; either fails when told.
CMAKE = """#!/bin/sh
echo "cmake says $*"
[ -e "$TORVEL_PLAY_TEST/cmake-fails" ] && exit 1
if [ "$1" = --build ]; then
  printf '#!/bin/sh\\necho "game in ${PWD##*/}: $*"\\n' >build-release/torvel-slots
  chmod +x build-release/torvel-slots
fi
exit 0
"""
# The installer talks only when something is missing.
INSTALLER = """#!/bin/sh
[ -e "$TORVEL_PLAY_TEST/installer-installs" ] && echo "Installing: nothing really"
[ -e "$TORVEL_PLAY_TEST/installer-fails" ] && echo "Installing: nothing really" && exit 1
exit 0
"""


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def write_program(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def tree():
    """A copy of ./play beside stand-ins; returns the folder."""
    root = tempfile.mkdtemp(prefix="torvel-play-")
    os.makedirs(os.path.join(root, "tools", "scripts"))
    os.makedirs(os.path.join(root, "bin"))
    shutil.copy(PLAY, os.path.join(root, "play"))
    write_program(os.path.join(root, "tools", "scripts", "install-packages.sh"), INSTALLER)
    write_program(os.path.join(root, "tools", "scripts", "job-count.sh"), "#!/bin/sh\necho 1\n")
    write_program(os.path.join(root, "bin", "cmake"), CMAKE)
    return root


def play(root, *arguments):
    environment = dict(os.environ, TORVEL_PLAY_TEST=root, PATH=os.path.join(root, "bin") + ":" + os.environ["PATH"])
    return subprocess.run([os.path.join(root, "play"), *arguments], capture_output=True, env=environment,
                          cwd="/", timeout=60)


def test_what_each_start_prints():
    cases = [  # (arguments, what fails, status, standard output, words on standard error)
        (["--help"], None, 0, ["game in build-release: --help"], []),
        (["--version"], None, 0, ["game in build-release: --version"], []),
        ([], None, 0, STEPS + ["game in build-release: "], []),
        (["--bogus"], None, 0, STEPS + ["game in build-release: --bogus"], []),
        (["--help"], "installer-installs", 0, ["game in build-release: --help"], []),
        ([], "installer-installs", 0, STEPS[:1] + ["Installing: nothing really"] + STEPS[1:] + ["game in build-release: "], []),
        (["--help"], "installer-fails", 1, [], ["Installing: nothing really", "Installing the packages failed"]),
        (["--version"], "cmake-fails", 1, [], ["cmake says", "The build failed"]),
    ]
    for arguments, failing, status, stdout, stderr_words in cases:
        root = tree()
        try:
            if failing:
                open(os.path.join(root, failing), "w").close()
            run = play(root, *arguments)
            said = run.stdout.decode().splitlines()
            shown = "%s%s" % (arguments, " with " + failing if failing else "")
            if run.returncode != status:
                fail("%s: status %d, stderr %r" % (shown, run.returncode, run.stderr))
            if said != stdout:
                fail("%s: printed %r, not %r" % (shown, said, stdout))
            for word in stderr_words:
                if word not in run.stderr.decode():
                    fail("%s: %r not on standard error: %r" % (shown, word, run.stderr))
            if not stderr_words and run.stderr:
                fail("%s: standard error %r" % (shown, run.stderr))
        finally:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    test_what_each_start_prints()
    print("play: all passed")
