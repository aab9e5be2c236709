#!/usr/bin/env bash
# The host packages' check in a real browser: packages the built page for every host with the
# desktop build's signed configuration as its server (one build, packaged five ways), puts the
# hosts' stand-ins beside the packages, serves the configuration and the packages on the
# loopback and runs hosts/host-test.js against them.
#
#   tests/web/run-host-test.sh DESKTOP_BUILD PAGE_DIR [host-test.js options]
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=$1
page=$2
shift 2
out=$(dirname "${page}")/host-test
. tests/web/serve-lib.sh
start_server "$(mktemp)" "${desktop}/tools/arena-config/arena-config" serve "${desktop}/server" --port 0
config=${url}
settings=$(mktemp)
printf '{"settings": {"ServerPath": "%s", "GameType": "Trap_Setting", "wxid": "wx4927arena", "HostVersion": "1100"},
 "name": "乱斗竞技场", "version": {"name": "1.0.0", "code": 1}, "quickGamePackage": "com.arena.brawl",
 "icon": "assets/IOFrameUI/RoleHead/1.png"}\n' "${config}" >"${settings}"
rm -rf "${out}"
# Parts smaller than a subpackage holds, so every package reads its assets back from several.
python3 tools/hostpack/package-hosts.py --page "${page}" --settings "${settings}" --key "${desktop}/keys/publisher.pub" --out "${out}" \
  --part-size 2000000
rm -f "${settings}" "${out}"/*.zip
mkdir -p "${out}/standin"
cp tests/web/hosts/standin.js tests/web/hosts/harness.html "${out}/standin/"
for host in wechat qq oppo vivo 233; do
  cp tests/web/touch-menu.drive tests/web/record.drive tests/web/hosts/*.drive "${out}/${host}/"
done
start_server "$(mktemp)" node tests/web/hosts/serve-hosts.js "${out}"
node tests/web/hosts/host-test.js --url "${url}" --shots build/shots/hosts "$@"
