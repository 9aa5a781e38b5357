#!/bin/bash
# A private Xvfb for one run. The server picks a free display itself
# (-displayfd), so runs started at the same time never share or fight over one.
#   tools/scripts/with-xvfb.sh [--screen WxHxD] CMD [ARG...]
#       runs CMD with the server and stops it when CMD ends, fails or is
#       interrupted; exits with CMD's status (125 when no server started).
#   . tools/scripts/with-xvfb.sh [--screen WxHxD]
#       from a bash script: starts the server for the rest of it and stops it
#       on exit; a script that sets an EXIT trap of its own calls xvfb_stop in it.
# DISPLAY and TORVEL_TEST_DISPLAY (which the end-to-end tests read) name the
# display. The screen defaults to 1024x768x24.

# Stops the server (and, in the wrapper, the command); safe to call twice.
xvfb_stop() {
  if [ -n "${xvfb_command_pid:-}" ]; then
    kill -TERM "$xvfb_command_pid" 2>/dev/null || true
    wait "$xvfb_command_pid" 2>/dev/null || true
    xvfb_command_pid=
  fi
  if [ -n "${xvfb_pid:-}" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
  rm -f "${xvfb_ready:-}" "${xvfb_log:-}"
}

# Stops the server when the shell exits, and exits on a signal.
xvfb_stop_on_exit() {
  trap xvfb_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
}

# Starts Xvfb with the screen $1 and waits until it answers; returns non-zero,
# with the server's own messages on stderr, when it does not.
xvfb_start() {
  local screen=$1 number= tries
  if ! command -v Xvfb >/dev/null; then
    echo "with-xvfb.sh: Xvfb is missing (tools/debian-packages-test.txt lists xvfb)" >&2
    return 1
  fi
  xvfb_ready=$(mktemp) && xvfb_log=$(mktemp) || return 1
  # The server dies with this shell even when the shell is killed outright.
  local guard=()
  command -v setpriv >/dev/null && guard=(setpriv --pdeathsig TERM)
  # -noreset: by default the server resets whenever its last client leaves,
  # and refuses whoever connects meanwhile (a loaded machine made tests fail).
  "${guard[@]}" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$xvfb_ready" </dev/null >"$xvfb_log" 2>&1 &
  xvfb_pid=$!
  # The number is written, with a newline, once the server accepts connections.
  for tries in $(seq 1 200); do
    read -r number <"$xvfb_ready" && break
    number=
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "with-xvfb.sh: Xvfb did not start (tried for $((tries / 10)) s):" >&2
    cat "$xvfb_log" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$number" TORVEL_TEST_DISPLAY=":$number"
  if command -v xdpyinfo >/dev/null; then
    for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "with-xvfb.sh: Xvfb on $DISPLAY does not answer" >&2
    xvfb_stop
    return 1
  fi
}

xvfb_screen=1024x768x24
if [ "${1:-}" = --screen ]; then
  xvfb_screen=${2:?"with-xvfb.sh: --screen takes WIDTHxHEIGHTxDEPTH"}
  shift 2
fi

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  xvfb_stop_on_exit
  xvfb_start "$xvfb_screen"
  return
fi

set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: with-xvfb.sh [--screen WxHxD] CMD [ARG...]" >&2
  exit 2
fi
xvfb_stop_on_exit
xvfb_start "$xvfb_screen" || exit 125
# In the background so that a signal to this script is handled at once; the
# command keeps this script's standard input and the default Ctrl-C.
( trap - INT QUIT; exec "$@" ) <&0 &
xvfb_command_pid=$!
wait "$xvfb_command_pid"
status=$?
xvfb_command_pid=
exit $status
