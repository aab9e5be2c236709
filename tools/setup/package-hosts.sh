#!/usr/bin/env bash
# Installs what is missing, builds the game for the web once and makes the package of each host
# from it: build/web/hosts/<host>/ and build/web/hosts/<host>.zip for WeChat, QQ, OPPO, VIVO and
# 233 (docs/hosts.md says what is in each and how to open it in the host's developer tool).
#   tools/setup/package-hosts.sh [SETTINGS.json]     (default tools/hostpack/hosts.json)
# A settings file that names no ScriptPublicKey gets the key the release build signs its bundled
# scripts with, so the packages play against tools/setup/run-web.sh's server on the loopback.
set -euo pipefail
cd "$(dirname "$0")/../.."
settings=${1:-tools/hostpack/hosts.json}
tools/setup/build-web.sh
python3 tools/hostpack/package-hosts.py --page build/web/page --settings "${settings}" \
  --key build/release/keys/publisher.pub --out build/web/hosts
