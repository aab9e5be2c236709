#!/usr/bin/env bash
# The sqlite3 shell holds the store in an exclusive transaction while the game starts (on a file
# a support tool left in rollback mode, so even reads wait): the game cannot read the player's
# record, says so, and plays on at the menu. The shell lets go, the game is stopped, and the
# stored record still has its 1,400 coins: nothing was written over it.
#   store_held_at_start.sh ARENA WORK_DIR PRINT_RECORD_DRIVE
set -u
arena=$1
work=$2
drive=$3
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"
command -v sqlite3 > /dev/null || fail "no sqlite3 shell (tools/setup/install-deps.sh installs it)"

"$arena" --headless --seed 5 --data-dir "$work/data" --autoplay 1 > "$work/first.log" 2>&1 || fail "the first game failed"
sqlite3 "$work/data/prefs.db" \
  "UPDATE prefs SET text_value = json_set(text_value, '$.Coin', 1400) WHERE key = 'IOPlayerData'; PRAGMA journal_mode = DELETE;" \
  > /dev/null || fail "cannot give the player 1,400 coins"

mkfifo "$work/sql" "$work/sql-out" "$work/out"
sqlite3 "$work/data/prefs.db" < "$work/sql" > "$work/sql-out" 2>&1 &
shell=$!
exec 4> "$work/sql"
exec 5< "$work/sql-out"
trap 'kill -KILL "$shell" "${game:-}" 2>/dev/null' EXIT
echo "BEGIN EXCLUSIVE; SELECT 'held';" >&4
IFS= read -r -t 30 line <&5 && [ "$line" = "held" ] || fail "the shell did not take the lock: ${line:-nothing}"

# The game must not keep the shell's pipes open, or the shell never sees its input end.
"$arena" --headless --seed 7 --data-dir "$work/data" > "$work/out" 2>&1 4>&- 5>&- &
game=$!
exec 3< "$work/out"
said=""
until IFS= read -r -t 60 line <&3 && [[ "$line" == *"Scene FrameStart loaded"* ]]; do
  [ -n "${line+x}" ] || fail "the game wrote nothing more before the menu (exited or stalled)"
  echo "game: $line"
  case "$line" in *"IOPlayerData cannot be read now"*) said=yes ;; esac
done
echo "game: $line"
[ -n "$said" ] || fail "the game did not say the record cannot be read"

echo "COMMIT;" >&4
exec 4>&-
wait "$shell"
kill -TERM "$game"
while IFS= read -r -t 30 line <&3; do echo "game: $line"; done
wait "$game" || fail "the game did not end cleanly"

stored=$("$arena" --headless --data-dir "$work/data" --drive "$drive" 2>&1)
echo "$stored"
case "$stored" in
  *'Drive: stored IOPlayerData {"Division":'[0-9]*',"Coin":1400,'*) ;;
  *) fail "the stored record lost its 1,400 coins" ;;
esac
echo "the record the game could not read kept its 1,400 coins"
