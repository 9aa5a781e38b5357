# Sourced by the scripts that build part of the game and then run it:
#   . "$(dirname "$0")/build-targets.sh" TARGET...
# goes to the checkout, sets root and build (BUILD, default build, relative
# to the checkout) and builds the TARGETs there as the dev preset does, quietly.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$(pwd)
build=${BUILD:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
cmake --preset dev -B "$build" >/dev/null
cmake --build "$build" -j"$(tools/scripts/job-count.sh)" --target "$@" >/dev/null
