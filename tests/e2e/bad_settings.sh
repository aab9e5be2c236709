#!/usr/bin/env bash
# Settings documents the game cannot use, as an operator would meet them: arena-config check
# refuses each naming the member and the entry, and arena, served a copy of its bundled
# configuration with that document, stops before the menu with the same error and ends its
# run normally (never by a signal, never by growing without bound).
#   bad_settings.sh ARENA ARENA_CONFIG BUNDLED_SERVER WORK_DIR
set -u
arena=$1
tool=$2
bundle=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/e2e-lib.sh"
good="$bundle/Trap_Setting/Trap_Setting.json"
[ -f "$good" ] || fail "no bundled settings document at $good"

# name|sed expression applied to the bundled document (-z: the whole file at once)|fault named
cases=(
  'skill99|s/\("SkillTypeIndexes": \[[[:space:]]*\)1\([[:space:]]*\]\)/\199\2/|GameSetting.RoleSetting[0].SkillTypeIndexes[0] names skill 99, but GameSetting.SkillSetting holds 8 entries'
  'players|s/"playerCount": 6/"playerCount": 2000000000/|GameSetting.ModeSetting[0].playerCount is 2000000000, outside 2 to 6'
  'solo|s/"playerCount": 6/"playerCount": 1/|GameSetting.ModeSetting[0].playerCount is 1, outside 2 to 6'
  'endlesslife|s/"lifePercent": 1.0/"lifePercent": 1e30/|GameSetting.ModeSetting[0].lifePercent is 1e+30, outside 0 to 100'
  'norules|s/"type": 3/"type": 6/|GameSetting.ModeSetting[2].type is 6 (Special), a mode the game has no rules for'
  'weights|s/"LevelRandCount": \[\([[:space:]]*\[[[:space:]]*\)6,/"LevelRandCount": [\12147483647,/|Combat_Setting.AISetting.LevelRandCount[0] has weights summing to 2147483650, more than 1000000000'
  'speed|s/"MoveSpeed": 8.0/"MoveSpeed": 1e30/|Combat_Setting.MoveSetting.MoveSpeed is 1e+30, outside 1 to 12'
  'hugecount|s/"playerCount": 6/"playerCount": 5.4e74/|GameSetting.ModeSetting[0].playerCount: 5.4e+74 is out of range'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name expr fault <<< "$c"
  doc="$work/$name.json"
  sed -z "$expr" "$good" > "$doc"
  cmp -s "$doc" "$good" && fail "$name: the change did not apply to the bundled document"

  out=$("$tool" check "$doc" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "$name: arena-config check exited $status, not 1: $out"
  case "$out" in *"$fault"*) echo "ok: check refuses $name: $out" ;; *) fail "$name: check said: $out" ;; esac

  server="$work/$name-server"
  cp -r "$bundle" "$server"
  cp "$doc" "$server/Trap_Setting/Trap_Setting.json"
  log=$("$arena" --headless --frames 120 --seed 7 --platform OPPO --server "file://$server/" \
        --data-dir "$work/$name-data" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$name: arena ended with status $status (a signal is 128 and more): $log"
  case "$log" in *"[error] Settings document Trap_Setting/Trap_Setting.json: $fault"*) ;; *) fail "$name: arena did not name the fault: $log" ;; esac
  case "$log" in *"Scene FrameStart loaded"*) fail "$name: arena went on to the menu" ;; esac
  echo "ok: arena stops $name before the menu and ends its run normally"
done

# A document past the game's size limit is refused by its size.
big="$work/big.json"
head -c 16777217 /dev/zero | tr '\0' ' ' > "$big"
out=$("$tool" check "$big" 2>&1)
[ $? -eq 1 ] || fail "a 16 MiB + 1 document was not refused: $out"
case "$out" in *"holds 16777217 bytes, more than the game's limit of 16777216"*) echo "ok: $out" ;; *) fail "big: $out" ;; esac
echo "every unusable settings document was refused"
