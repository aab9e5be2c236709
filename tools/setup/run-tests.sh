#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: the debug build first,
# then the same suite under the address and undefined-behaviour sanitizers.
# Pass preset names to run only those: tools/setup/run-tests.sh dev
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-deps.sh
presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then presets=(dev asan); fi
jobs=$(nproc 2>/dev/null || echo 2)
for preset in "${presets[@]}"; do
  echo "== ${preset}: build"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "== ${preset}: tests"
  ctest --preset "${preset}" -j "${jobs}"
done
