#!/usr/bin/env bash
# Ctrl-C and kill end a running game: arena boots headless to the menu, gets SIGINT or SIGTERM,
# says so, shuts down as usual and exits with status 0.
#   stop_signal.sh ARENA WORK_DIR SIGNAL
set -u
arena=$1
work=$2
sig=$3
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"

# The log comes through a pipe, read line by line as the game writes it; the only waits are
# the bounds on each read.
mkfifo "$work/out"
"$arena" --headless --seed 7 --data-dir "$work/data" > "$work/out" 2>&1 &
game=$!
trap 'kill -KILL "$game" 2>/dev/null' EXIT
exec 3< "$work/out"

until IFS= read -r -t 60 line <&3 && [[ "$line" == *"Scene FrameStart loaded"* ]]; do
  [ -n "${line+x}" ] || fail "the game wrote nothing more before the menu (exited or stalled)"
  kill -0 "$game" 2>/dev/null || fail "the game ended before the menu"
done
echo "game: $line"
kill "-$sig" "$game"
said=""
while IFS= read -r -t 30 line <&3; do
  echo "game: $line"
  case "$line" in *"arena was asked to stop (SIG$sig)"*) said=yes ;; esac
done
wait "$game"
status=$?
[ "$status" -eq 0 ] || fail "arena ended with status $status on SIG$sig"
[ -n "$said" ] || fail "arena did not say it was asked to stop"
echo "arena stopped on SIG$sig and exited 0"
