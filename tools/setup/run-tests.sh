#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs the whole test suite: the
# debug build first, then the same suite under the address and undefined-behaviour sanitizers,
# then the web build, checked in headless Chromium against the debug build's configuration, as
# a page and as the package of each host on a stand-in of that host's interface.
# Pass preset names to run only those: tools/setup/run-tests.sh dev
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/install-deps.sh
tools/setup/check-format.sh
presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then presets=(dev asan web); fi
# One compile job per core, but no more than the memory holds: a sanitizer build of the
# larger files takes well over a gigabyte each.
jobs=$(nproc 2>/dev/null || echo 2)
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 4)
by_mem=$(( mem_gb / 2 ))
if [ "${by_mem}" -lt 1 ]; then by_mem=1; fi
if [ "${by_mem}" -lt "${jobs}" ]; then jobs=${by_mem}; fi
# Tests run two per core: each is a process of its own, and a good part of its time goes to
# starting up and to waiting on loopback sockets and child processes, not to the core.
test_jobs=$(( jobs * 2 ))
for preset in "${presets[@]}"; do
  if [ "${preset}" = web ]; then
    echo "== web: libraries, build"
    tools/setup/web-libs.sh
    # The page is served the debug build's signed configuration.
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "${jobs}" --target arena-config arena_config_bundle
    cmake --preset web >/dev/null
    cmake --build --preset web -j "${jobs}"
    echo "== web: the engine's page backends under node"
    tests/web/run-engine-tests.sh build/web
    echo "== web: in the browser"
    tests/web/run-browser-test.sh build/dev build/web/page
    echo "== web: the hosts' packages in the browser"
    tests/web/run-host-test.sh build/dev build/web/page
    continue
  fi
  echo "== ${preset}: build"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  echo "== ${preset}: tests"
  ctest --preset "${preset}" -j "${test_jobs}"
done
