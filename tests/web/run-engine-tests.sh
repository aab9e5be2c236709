#!/usr/bin/env bash
# The engine's page backends under node, against a misbehaving server on the loopback.
#   tests/web/run-engine-tests.sh WEB_BUILD      (build/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
. tests/web/serve-lib.sh
start_server "$(mktemp)" node tests/web/fetch-server.js
node "${build}/tests/web/engine/fetch_limits_test.js" "${url}"
