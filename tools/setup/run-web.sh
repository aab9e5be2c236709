#!/usr/bin/env bash
# Installs what is missing, builds the game for the web and serves the page with its
# configuration from one origin on the loopback; prints the address to open. The page takes
# the desktop program's options in its address: ?autoplay=1&seed=42, ?drive=FILE, ?headless.
#   tools/setup/run-web.sh [PORT]      (default 8080; Ctrl-C stops the server)
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-8080}
# The configuration server and the scripts it serves, signed, come from the desktop build.
tools/setup/build-web.sh
page=build/web/page
# The page's served default settings: the key those scripts were signed with.
printf '{"ScriptPublicKey": "%s"}\n' "$(tr -d '\n' <build/release/keys/publisher.pub)" >"${page}/arena-settings.json"
echo "run-web: open http://127.0.0.1:${port}/ (the page and build/release/server on one origin)"
exec build/release/tools/arena-config/arena-config serve build/release/server --web "${page}" --port "${port}"
