#!/bin/sh
# Installs the Debian packages of the named lists (game, test) when missing.
#   install-packages.sh game        what building and running the game needs
#   install-packages.sh game test   and what the tests use as well
set -e
here="$(dirname "$0")/.."
missing=""
for name in "$@"; do
  for pkg in $(grep -v '^#' "$here/debian-packages-$name.txt"); do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
      *"ok installed"*) ;;
      *) missing="$missing $pkg" ;;
    esac
  done
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
