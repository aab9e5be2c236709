#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and runs it. Arguments go to arena.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target arena
# With no screen to open a window on, play headless rather than fail: one whole round with the
# bot brain in the player's place, unless the arguments say how the run ends.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]] && [[ " $* " != *" --screenshot"* ]]; then
  echo "run-game: no display found, so the game runs headless (see the README for a window under Xvfb)" >&2
  set -- --headless "$@"
  if [[ " $* " != *" --frames"* ]] && [[ " $* " != *" --drive"* ]] && [[ " $* " != *" --autoplay"* ]]; then
    echo "run-game: playing one round on its own (--autoplay 1)" >&2
    set -- "$@" --autoplay 1
  fi
fi
exec build/release/apps/arena/arena "$@"
