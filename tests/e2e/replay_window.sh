#!/usr/bin/env bash
# A round played in a window with the desktop keys and recorded, then replayed headless: every
# second of it as recorded, up to where the recording stops.
#   replay_window.sh ARENA DRIVE WORK_DIR
set -u
arena=$1
drive=$2
work=$3
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"

xvfb-run -a -s "-screen 0 1280x720x24" "$arena" --seed 9 --data-dir "$work/data" --record "$work/window.replay" \
  --drive "$drive" > "$work/window.log" 2>&1 || fail "the windowed round failed: $(grep -m1 error "$work/window.log")"
grep -q "window.replay holds 1 round" "$work/window.log" || fail "the windowed round was not recorded"
"$arena" --headless --replay "$work/window.replay" > "$work/replay.log" 2>&1 ||
  fail "the replay failed: $(grep -m1 error "$work/replay.log")"
grep -q "the round played as recorded up to there" "$work/replay.log" || fail "the replay did not play the round out"
echo "the windowed round replayed headless as recorded"
