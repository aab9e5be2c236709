#!/usr/bin/env bash
# The web build's check in a real browser: serves the built page and the desktop build's signed
# configuration from one origin on the loopback and runs browser-test.js against it.
#
#   tests/web/run-browser-test.sh DESKTOP_BUILD PAGE_DIR [--measure]
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=$1
page=$2
shift 2
# The page's served default settings: the key the desktop build signed its scripts with.
printf '{"ScriptPublicKey": "%s"}\n' "$(tr -d '\n' <"${desktop}/keys/publisher.pub")" >"${page}/arena-settings.json"
cp tests/web/*.drive tests/e2e/timed_round.drive "${page}/"
. tests/web/serve-lib.sh
start_server "$(mktemp)" "${desktop}/tools/arena-config/arena-config" serve "${desktop}/server" --web "${page}" --port 0
node tests/web/browser-test.js --url "${url}" --shots build/shots/web "$@"
