#!/usr/bin/env bash
# Two games on one data folder: while the first runs, the second says that the folder is taken
# (naming the first one's process) and exits with status 1, leaving the first to play on; so it
# does after the folder's lock file was deleted by hand.
#   data_folder_taken.sh ARENA WORK_DIR
set -u
arena=$1
work=$2
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"

mkfifo "$work/out"
"$arena" --headless --seed 7 --data-dir "$work/data" > "$work/out" 2>&1 &
first=$!
trap 'kill -KILL "$first" 2>/dev/null' EXIT
exec 3< "$work/out"
until IFS= read -r -t 60 line <&3 && [[ "$line" == *"Scene FrameStart loaded"* ]]; do
  kill -0 "$first" 2>/dev/null || fail "the first game ended before the menu"
done

# A second game is started and must be turned away with status 1, saying `expected`, while the
# first plays on.
turned_away() {
  local when=$1 expected=$2
  local second status
  second=$("$arena" --headless --frames 5 --data-dir "$work/data" 2>&1)
  status=$?
  echo "second game $when: $second"
  [ "$status" -eq 1 ] || fail "$when the second game exited with status $status, not 1"
  [[ "$second" == *"$expected"* ]] || fail "$when the second game did not say: $expected"
  kill -0 "$first" 2>/dev/null || fail "the first game did not play on"
}
turned_away "with the lock file" "another game (process $first) is using the data folder $work/data"
rm "$work/data/arena.lock" || fail "the first game keeps no lock file"
turned_away "with the lock file deleted" \
  "another game is using the data folder $work/data; one game at a time may use a data folder"
kill -TERM "$first"
wait "$first" || fail "the first game did not end cleanly"
echo "the second game was turned away, with the lock file and without, and the first played on"
