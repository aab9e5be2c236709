#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and runs it. Arguments go to arena.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target arena
exec build/release/apps/arena/arena "$@"
