#!/usr/bin/env bash
# A replay is played only by the game it was recorded with: another settings document, a
# changed asset or a changed byte of the file is refused with its message, never played.
#   replay_refusals.sh ARENA SERVED_DIR ASSETS_DIR DRIVE WORK_DIR
set -u
arena=$1
served=$2
assets=$3
drive=$4
work=$5
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"

# refused NAME STATUS MESSAGE ARGS...: the replay run ends with STATUS, saying MESSAGE.
refused() {
  local name=$1 status=$2 message=$3
  shift 3
  "$arena" --headless "$@" > "$work/$name.log" 2>&1
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status"
  grep -qF -- "$message" "$work/$name.log" || fail "$name: no \"$message\" in: $(grep -m1 -E 'error|arena:' "$work/$name.log")"
  echo "$name refused: $(grep -m1 -F -- "$message" "$work/$name.log")"
}

"$arena" --headless --seed 3 --data-dir "$work/data" --record "$work/round.replay" --drive "$drive" > "$work/record.log" 2>&1 ||
  fail "the round was not recorded: $(grep -m1 error "$work/record.log")"
"$arena" --headless --replay "$work/round.replay" > "$work/replay.log" 2>&1 || fail "the untouched replay did not play"

cp -r "$served" "$work/server"
sed -i 's/"RankWinSetting": 4/"RankWinSetting": 3/' "$work/server/Trap_Setting/Trap_Setting.json"
refused settings 1 "was recorded with another settings document: this game's Trap_Setting/Trap_Setting.json differs" \
  --replay "$work/round.replay" --server "file://$work/server/"

cp -r "$assets" "$work/assets"
echo >> "$work/assets/Text/FName.txt"
refused assets 1 "was recorded with other assets: those under $work/assets differ" \
  --replay "$work/round.replay" --assets "$work/assets"

cp "$work/round.replay" "$work/flipped.replay"
at=$(($(stat -c %s "$work/flipped.replay") / 2))
byte=$(od -An -tu1 -j "$at" -N1 "$work/flipped.replay" | tr -d ' ')
printf "\\$(printf '%03o' $((byte ^ 16)))" | dd of="$work/flipped.replay" bs=1 seek="$at" conv=notrunc status=none
refused flipped 2 "flipped.replay is damaged: its checksum does not match its bytes" --replay "$work/flipped.replay"
echo "every changed replay was refused"
