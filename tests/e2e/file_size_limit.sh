#!/usr/bin/env bash
# A file size limit (ulimit -f) small enough that the store's journal reaches it within two
# rounds: the write that meets it fails instead of ending the game, the journal is folded back to
# make room, and both rounds are in the stored record afterwards.
#   file_size_limit.sh ARENA WORK_DIR PRINT_RECORD_DRIVE
set -u
arena=$1
work=$2
drive=$3
. "$(dirname "$0")/e2e-lib.sh"
fresh_dir "$work"

# 34 KB: room for the store's file and its shared-memory file, and eight journal frames.
(
  ulimit -f 34
  exec "$arena" --headless --seed 5 --data-dir "$work/data" --autoplay 2
) > "$work/limited.log" 2>&1
status=$?
cat "$work/limited.log"
[ "$status" -eq 0 ] || fail "under the file size limit the game ended with status $status"
grep -q "the journal was folded back to make room" "$work/limited.log" || fail "no write met the limit"
grep -q "\[error\]" "$work/limited.log" && fail "a write was lost under the limit"

stored=$("$arena" --headless --data-dir "$work/data" --drive "$drive" 2>&1)
echo "$stored"
case "$stored" in
  *'"CombatRecordData":{"RoundCount":2,'*) ;;
  *) fail "the stored record does not count both rounds" ;;
esac
echo "both rounds were stored under the file size limit"
