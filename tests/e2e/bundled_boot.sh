#!/usr/bin/env bash
# One start of arena on a host against its bundled server, up to the menu: every download
# is answered (no 4xx or 5xx) and the region text is asked for exactly once.
#   bundled_boot.sh ARENA HOST DATA_DIR
set -u
arena=$1
host=$2
data=$3
rm -rf "$data"
log=$("$arena" --headless --frames 120 --seed 7 --platform "$host" --data-dir "$data" 2>&1)
status=$?
echo "$log"
fail() {
  echo "FAIL ($host): $*"
  exit 1
}
[ "$status" -eq 0 ] || fail "arena exited with status $status"
echo "$log" | grep -q "Scene FrameStart loaded" || fail "the menu was not reached"
bad=$(echo "$log" | grep -E "Bundled server: [A-Z]+ .* [45][0-9][0-9]$")
[ -z "$bad" ] || fail "requests that were not answered: $bad"
region=$(echo "$log" | grep -c "Bundled server: GET /Region/city.txt 200")
[ "$region" -eq 1 ] || fail "the region text was asked for $region times, not once"
echo "ok: $host reached the menu with every download answered and one region lookup"
