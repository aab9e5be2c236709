#!/usr/bin/env bash
# arena-config serve as an operator runs it: a folder on a free loopback port, asked with curl.
# It must serve a file, answer 404 for a missing one, refuse every path that leaves the
# folder, print one "METHOD path status" line per request, and stop on SIGTERM.
#   config_serve.sh ARENA_CONFIG WORK_DIR
set -u
tool=$1
work=$2
rm -rf "$work"
mkdir -p "$work/root/AD_ID" "$work/root/Region"
printf 'only the operator may read this\n' > "$work/secret.txt"
printf '{"Reward": "1"}\n' > "$work/root/AD_ID/wxtest.json"
ln -s "$work/secret.txt" "$work/root/Region/city.txt"

. "$(dirname "$0")/e2e-lib.sh"

# The server's standard output comes through a pipe, read line by line as it writes them, so
# nothing waits on the clock but the bound on each read.
mkfifo "$work/out"
"$tool" serve "$work/root" --port 0 > "$work/out" &
server=$!
# Whatever happens, the server does not outlive the test.
trap 'kill -KILL "$server" 2>/dev/null' EXIT
exec 3< "$work/out"

next_line() {
  IFS= read -r -t 30 line <&3 || fail "arena-config serve wrote no line ${1} (exited or stalled)"
  echo "server: $line"
}

next_line "saying where it serves"
case "$line" in
  "serving $work/root at http://127.0.0.1:"*/) base=${line#"serving $work/root at "} ;;
  *) fail "the first line should say where it serves, not: $line" ;;
esac

# path, status, body expected (empty: not checked)
cases=(
  "/AD_ID/wxtest.json|200|{\"Reward\": \"1\"}"
  "/AD_ID/missing.json|404|"
  "/../secret.txt|403|"
  "/AD_ID/%2E%2E/%2E%2E/secret.txt|403|"
  "/Region/city.txt|404|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r path status body <<< "$c"
  got=$(curl --silent --show-error --path-as-is --max-time 20 --output "$work/body" --write-out '%{http_code}' \
        "${base%/}$path") || fail "curl could not ask for $path"
  [ "$got" = "$status" ] || fail "GET $path answered $got, not $status"
  if [ -n "$body" ]; then
    [ "$(cat "$work/body")" = "$body" ] || fail "GET $path served \"$(cat "$work/body")\", not \"$body\""
  fi
  if grep -q "operator" "$work/body"; then fail "GET $path gave away a file outside the served folder"; fi
  next_line "for GET $path"
  # The log names the path as asked, decoded.
  case "$line" in
    "GET "*" $status") echo "ok: GET $path -> $status" ;;
    *) fail "the line for GET $path should end in its status $status, not: $line" ;;
  esac
  case "$path" in
    *%2E*) [ "$line" = "GET /AD_ID/../../secret.txt $status" ] || fail "the line for GET $path reads: $line" ;;
    *) [ "$line" = "GET $path $status" ] || fail "the line for GET $path reads: $line" ;;
  esac
done
# An operator stops it with Ctrl-C or kill; it ends cleanly (a hang runs into the test's time-out).
kill -TERM "$server"
wait "$server"
status=$?
[ "$status" -eq 0 ] || fail "arena-config serve ended with status $status on SIGTERM"
echo "arena-config serve answered and logged every request, and stopped on SIGTERM"
