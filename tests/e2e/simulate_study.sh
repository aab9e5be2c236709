#!/usr/bin/env bash
# A balance study as an operator runs one: the same seeds give the same round table in one
# worker, in three, and in two shards merged; a part merged twice is refused; a document that
# fails the game's checks is refused before any round, with the checks' message.
#   simulate_study.sh ARENA_CONFIG SETTINGS_DOCUMENT WORK_DIR
set -u
tool=$1
reference=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/e2e-lib.sh"
# Short rounds: a 10 s clock, a one-kill target and a fifth of the life.
doc="$work/short.json"
sed -z -e 's/"value": 120,/"value": 10,/' -e 's/"value": 8,/"value": 1,/' -e 's/"lifePercent": 1.0/"lifePercent": 0.2/g' \
  "$reference" > "$doc"
cmp -s "$doc" "$reference" && fail "the short modes did not apply to the reference document"

study() {  # OUT_DIR ARGS...
  local out=$1
  shift
  "$tool" simulate "$doc" --rounds 6 --seed 40 --out "$out" "$@" > "$out.log" 2>&1 || fail "simulate $*: $(cat "$out.log")"
}
study "$work/one" --jobs 1
study "$work/three" --jobs 3
study "$work/shards" --shard 1/2 --jobs 2
study "$work/shards" --shard 2/2 --jobs 2
"$tool" simulate --merge --doc "$doc" --out "$work/merged" "$work/shards/rounds-1-of-2.csv" "$work/shards/rounds-2-of-2.csv" \
  > "$work/merged.log" 2>&1 || fail "merge: $(cat "$work/merged.log")"
[ "$(wc -l < "$work/one/rounds.csv")" -eq 7 ] || fail "the study's table does not hold six rounds: $(cat "$work/one/rounds.csv")"
cmp "$work/one/rounds.csv" "$work/three/rounds.csv" || fail "three workers played other rounds than one"
cmp "$work/one/rounds.csv" "$work/merged/rounds.csv" || fail "two shards merged differ from one study"
grep -q "Balance study: short.json" "$work/one/report.html" || fail "no report beside the table"
grep -q "rounds; a role as strong as the others wins" "$work/merged/summary.txt" || fail "no summary of the merged parts"
echo "ok: the same seeds give the same table in one worker, in three and in two shards merged"

out=$("$tool" simulate --merge --out "$work/twice" "$work/shards/rounds-1-of-2.csv" "$work/shards/rounds-1-of-2.csv" 2>&1)
[ $? -eq 1 ] || fail "a part merged twice was taken: $out"
case "$out" in *"is in the parts twice"*) echo "ok: a part merged twice is refused: $out" ;; *) fail "merge twice said: $out" ;; esac

bad="$work/bad.json"
sed -z 's/"playerCount": 6/"playerCount": 2000000000/' "$reference" > "$bad"
out=$("$tool" simulate "$bad" --rounds 2 --out "$work/bad" 2>&1)
[ $? -eq 1 ] || fail "a document the game refuses was studied: $out"
case "$out" in
  *"GameSetting.ModeSetting[0].playerCount"*) echo "ok: a bad document is refused before any round: $out" ;;
  *) fail "a bad document gave: $out" ;;
esac
[ -e "$work/bad/rounds.csv" ] && fail "rounds were played with a refused document"
exit 0
