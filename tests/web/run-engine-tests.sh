#!/usr/bin/env bash
# The engine's page backends under node, against a misbehaving server on the loopback.
#   tests/web/run-engine-tests.sh WEB_BUILD      (build/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
log=$(mktemp)
node tests/web/fetch-server.js >"${log}" 2>&1 &
server=$!
trap 'kill ${server} 2>/dev/null; wait ${server} 2>/dev/null; rm -f "${log}"' EXIT
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^serving at \(http[^ ]*\).*/\1/p' "${log}")
  [ -n "${url}" ] && break
  sleep 0.1
done
[ -n "${url}" ] || { cat "${log}" >&2; exit 1; }
node "${build}/tests/web/engine/fetch_limits_test.js" "${url}"
