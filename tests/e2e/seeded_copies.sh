#!/usr/bin/env bash
# Ten copies of one seeded autoplay run (two rounds each), started at once on two cores, print
# the same round lines: once with the configuration read straight from a folder, once from a
# loopback server that answers every request after a random 0 to 300 ms. The first copy also
# records its rounds, and its replay plays them again to the same lines.
#   seeded_copies.sh ARENA DELAYING_SERVER SERVED_DIR WORK_DIR
set -u
arena=$1
delaying=$2
served=$3
work=$4
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"

# Short rounds: a quarter of the life, and a timed round of 30 seconds.
cp -r "$served" "$work/server"
sed -i 's/"value": 120,/"value": 30,/; s/"lifePercent": 1.0/"lifePercent": 0.25/' "$work/server/Trap_Setting/Trap_Setting.json"
pin=()
if command -v taskset >/dev/null && taskset -c 0,1 true 2>/dev/null; then pin=(taskset -c 0,1); fi

# run_copies NAME SERVER_URL: ten copies at once; their round lines end up in NAME.lines.
run_copies() {
  local name=$1 url=$2 pids=() i
  for i in $(seq 1 10); do
    local record=()
    [ "$i" -eq 1 ] && record=(--record "$work/$name.replay")
    "${pin[@]}" "$arena" --headless --autoplay 2 --seed 42 --server "$url" --data-dir "$work/$name-$i" "${record[@]}" \
      > "$work/$name-$i.out" 2> "$work/$name-$i.log" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || fail "copy $((i + 1)) of the $name run failed: $(grep -m1 error "$work/$name-$((i + 1)).log")"; done
  grep '^Round' "$work/$name-1.out" > "$work/$name.lines"
  [ "$(wc -l < "$work/$name.lines")" -eq 2 ] || fail "the $name run did not play two rounds"
  for i in $(seq 2 10); do
    grep '^Round' "$work/$name-$i.out" | cmp -s - "$work/$name.lines" ||
      fail "copy $i of the $name run played other rounds: $(grep '^Round' "$work/$name-$i.out" | tr '\n' ' ')"
  done
  echo "$name: ten copies played"
  cat "$work/$name.lines"
}

run_copies plain "file://$work/server/"

mkfifo "$work/url"
"$delaying" "$work/server" > "$work/url" &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
IFS= read -r -t 30 url < "$work/url" || fail "the delaying server did not start"
run_copies delayed "$url"
cmp -s "$work/plain.lines" "$work/delayed.lines" || fail "the delayed downloads gave other rounds than the plain ones"

"$arena" --headless --replay "$work/plain.replay" --server "file://$work/server/" > "$work/replay.out" 2> "$work/replay.log" ||
  fail "the replay failed: $(grep -m1 error "$work/replay.log")"
grep '^Round' "$work/replay.out" | cmp -s - "$work/plain.lines" || fail "the replay told other rounds"
echo "every copy played the same rounds, and so did the replay of the first"
