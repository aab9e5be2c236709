#!/usr/bin/env bash
# Installs what is missing and builds the game for the web (build/web/page) and, from the
# desktop's release build, the configuration server and the scripts it serves, signed
# (build/release/server, its key in build/release/keys): what the page and the hosts'
# packages are served and started with (run-web.sh, package-hosts.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-deps.sh
tools/setup/web-libs.sh
cmake --preset release >/dev/null
cmake --build --preset release --target arena-config arena_config_bundle
cmake --preset web >/dev/null
cmake --build --preset web
