#!/usr/bin/env python3
"""Makes the package each host loads from one web build of the game: a folder and a zip a host.

    package-hosts.py --page build/web/page --settings tools/hostpack/hosts.json \
        [--key KEYFILE] [--hosts Wechat,QQ,...] --out build/web/hosts

  Wechat  a mini-game: game.js, game.json (landscape), project.config.json (the build's wxid),
          arena.js and arena.wasm.br in the main package; the asset package in subpackages.
  QQ      the same layout on QQ's interface, arena.wasm as it is (QQ's compiler takes no .br).
  OPPO    a quick game: manifest.json (package name, version, minimum platform version from the
  VIVO    build's HostVersion), main.js, arena.js and arena.wasm; the assets in subpackages.
  233     a page for the 233 app's web view: the plain page with the 233 adapter beside it.

A main package and each subpackage hold at most 4 MiB: a package that would not fit is refused.
The asset package is cut into as few equal parts as fit, one a subpackage, read back whole at
start (apps/arena/web/hosts/minigame-start.js). Each package carries its build settings in
arena-settings.json: the settings file's common ones, the host's own over them, PlatformType, and
the script key from --key when the settings name none.
"""
import argparse
import gzip
import json
import math
import os
import shutil
import subprocess
import sys
import zipfile

LIMIT = 4 * 1024 * 1024
HOSTS = ['Wechat', 'QQ', 'OPPO', 'VIVO', '233']
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SOURCES = os.path.join(REPO, 'apps', 'arena', 'web', 'hosts')
# The adapter files of each host, in the order they are put together.
ADAPTERS = {
    'Wechat': ['host-common.js', 'wechat.js', 'minigame-env.js', 'minigame-start.js'],
    'QQ': ['host-common.js', 'wechat.js', 'qq.js', 'minigame-env.js', 'minigame-start.js'],
    'OPPO': ['host-common.js', 'quickgame.js', 'oppo.js', 'minigame-env.js', 'minigame-start.js'],
    'VIVO': ['host-common.js', 'quickgame.js', 'vivo.js', 'minigame-env.js', 'minigame-start.js'],
    '233': ['host-common.js', 'host233.js'],
}
# Where each host looks for the package's entry, and the entry of a subpackage.
ENTRY = {'Wechat': 'game.js', 'QQ': 'game.js', 'OPPO': 'main.js', 'VIVO': 'main.js'}
WASM = {'Wechat': 'arena.wasm.br', 'QQ': 'arena.wasm', 'OPPO': 'arena.wasm', 'VIVO': 'arena.wasm'}


class Refused(Exception):
    pass


def write_json(path, value):
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(value, f, ensure_ascii=False, indent=2)
        f.write('\n')


def adapter_text(host, header=''):
    parts = [header] if header else []
    for name in ADAPTERS[host]:
        with open(os.path.join(SOURCES, name), encoding='utf-8') as f:
            parts.append(f'// ---- {name}\n' + f.read())
    return '\n'.join(parts)


def folder_size(root, skip=()):
    total = 0
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if os.path.join(folder, d) not in skip]
        total += sum(os.path.getsize(os.path.join(folder, n)) for n in names)
    return total


def build_settings(config, host, key):
    settings = dict(config.get('settings', {}))
    settings.update(config.get('hosts', {}).get(host, {}).get('settings', {}))
    settings['PlatformType'] = host
    if not settings.get('ServerPath'):
        raise Refused(f'{host}: the settings name no ServerPath, the configuration server the package starts from')
    if not settings.get('ScriptPublicKey') and key:
        settings['ScriptPublicKey'] = key
    if not settings.get('ScriptPublicKey'):
        print(f'package-hosts: {host}: no ScriptPublicKey: the package runs no downloaded script', file=sys.stderr)
    return settings


# The largest part of the asset package: a subpackage less room for its entry beside the part.
PART_LIMIT = LIMIT - 4096


def cut_assets(page, out, host, part_limit):
    """The asset package in equal parts, each a subpackage; returns the layout's data entry."""
    data = os.path.join(page, 'arena.data')
    size = os.path.getsize(data)
    count = math.ceil(size / part_limit)
    part_size = math.ceil(size / count)
    parts = []
    with open(data, 'rb') as f:
        for i in range(count):
            name = f'assets{i + 1}'
            os.makedirs(os.path.join(out, name))
            with open(os.path.join(out, name, ENTRY[host]), 'w', encoding='utf-8') as entry:
                entry.write(f'// Part {i + 1} of {count} of the game\'s assets ({name}/arena.data.part): nothing to run.\n')
            chunk = f.read(part_size)
            with open(os.path.join(out, name, 'arena.data.part'), 'wb') as part:
                part.write(chunk)
            parts.append({'subpackage': name, 'file': f'{name}/arena.data.part', 'size': len(chunk)})
    return {'size': size, 'parts': parts}, [{'name': p['subpackage'], 'root': p['subpackage'] + '/'} for p in parts]


def package_minigame(host, page, out, settings, config, part_limit):
    shutil.copy(os.path.join(page, 'arena.js'), out)
    shutil.copy(os.path.join(page, WASM[host]), out)
    write_json(os.path.join(out, 'arena-settings.json'), settings)
    data, subpackages = cut_assets(page, out, host, part_limit)
    layout = {'host': host, 'wasm': WASM[host], 'data': data}
    header = ('// The game as a package of this host, made by tools/hostpack/package-hosts.py.\n'
              f'GameGlobal.arenaPackage = {json.dumps(layout)};\n')
    with open(os.path.join(out, ENTRY[host]), 'w', encoding='utf-8') as f:
        f.write(adapter_text(host, header))
    version = config.get('version', {})
    if host in ('Wechat', 'QQ'):
        write_json(os.path.join(out, 'game.json'), {
            'deviceOrientation': 'landscape',
            'showStatusBar': False,
            'networkTimeout': {'request': 60000, 'downloadFile': 60000},
            'subpackages': subpackages,
        })
        write_json(os.path.join(out, 'project.config.json'), {
            'appid': settings.get('wxid', ''),
            'projectname': config.get('project', 'arena'),
            'compileType': 'game',
            # The earliest base library with everything the game uses: the Brotli-compressed
            # WebAssembly (2.14), the web audio context (2.19).
            'libVersion': '2.19.0',
            'setting': {'urlCheck': True, 'es6': False, 'minified': False},
        })
    else:
        icon = config.get('icon')
        if icon:
            shutil.copy(os.path.join(REPO, icon), os.path.join(out, 'icon.png'))
        manifest = {
            'package': config['quickGamePackage'],
            'name': config.get('name', 'arena'),
            'versionName': version.get('name', '1.0.0'),
            'versionCode': int(version.get('code', 1)),
            'minPlatformVersion': int(settings.get('HostVersion', 1100)),
            'icon': '/icon.png',
            'type': 'game',
            'subpackages': subpackages,
        }
        # OPPO names the screen's orientation one way, VIVO the other.
        manifest['orientation' if host == 'OPPO' else 'deviceOrientation'] = 'landscape'
        write_json(os.path.join(out, 'manifest.json'), manifest)
    return [os.path.join(out, s['root'].rstrip('/')) for s in subpackages]


def compress_beside(path):
    """The .br and .gz forms beside a page's file, as the page's own build writes them."""
    if shutil.which('brotli'):
        subprocess.run(['brotli', '-f', '-q', '11', '-o', path + '.br', path], check=True)
    with open(path, 'rb') as f, gzip.open(path + '.gz', 'wb', compresslevel=9) as g:
        g.write(f.read())


def package_233(page, out, settings):
    for name in os.listdir(page):
        # The program, its assets and the page, with their compressed forms; not the settings or
        # drives served beside a page in a test.
        if name.split('.')[0] in ('arena', 'index'):
            shutil.copy(os.path.join(page, name), out)
    with open(os.path.join(page, 'index.html'), encoding='utf-8') as f:
        html = f.read()
    marker = '<!-- host adapter -->'
    if marker not in html:
        raise Refused('233: the page\'s index.html has no place for a host adapter (' + marker + ')')
    with open(os.path.join(out, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(html.replace(marker, '<script src="arena-host.js"></script>'))
    with open(os.path.join(out, 'arena-host.js'), 'w', encoding='utf-8') as f:
        f.write(adapter_text('233', '// The 233 host\'s adapter, made by tools/hostpack/package-hosts.py.\n'))
    write_json(os.path.join(out, 'arena-settings.json'), settings)
    for name in ('index.html', 'arena-host.js', 'arena-settings.json'):
        compress_beside(os.path.join(out, name))
    return []


def zip_folder(folder, target):
    with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as z:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                path = os.path.join(root, name)
                z.write(path, os.path.relpath(path, folder))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--page', required=True, help='the built page (build/web/page)')
    parser.add_argument('--settings', required=True, help='the packages\' settings (tools/hostpack/hosts.json)')
    parser.add_argument('--key', help='a file holding the script publisher\'s public key, for settings that name none')
    parser.add_argument('--hosts', default=','.join(HOSTS), help='the hosts to package, separated by commas')
    parser.add_argument('--out', required=True, help='where the folders and zips go')
    parser.add_argument('--part-size', type=int, default=PART_LIMIT,
                        help=f'the largest part of the assets a subpackage holds, in bytes (at most and by default {PART_LIMIT}): '
                        'smaller parts make more subpackages, each a shorter download')
    args = parser.parse_args()
    with open(args.settings, encoding='utf-8') as f:
        config = json.load(f)
    key = ''
    if args.key:
        with open(args.key, encoding='utf-8') as f:
            key = f.read().strip()
    hosts = [h for h in args.hosts.split(',') if h]
    try:
        if not 0 < args.part_size <= PART_LIMIT:
            raise Refused(f'--part-size {args.part_size} is not between 1 and {PART_LIMIT} bytes')
        for host in hosts:
            if host not in HOSTS:
                raise Refused(f'"{host}" is no host (the hosts: {", ".join(HOSTS)})')
        os.makedirs(args.out, exist_ok=True)
        print(f'{"host":8} {"package":>10} {"main":>10}  limit {LIMIT} bytes a (sub)package')
        for host in hosts:
            out = os.path.join(args.out, host.lower())
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            settings = build_settings(config, host, key)
            if host == '233':
                subpackages = package_233(args.page, out, settings)
            else:
                subpackages = package_minigame(host, args.page, out, settings, config, args.part_size)
            main_size = folder_size(out, skip=subpackages)
            if host != '233':
                for folder in [out] + subpackages:
                    size = main_size if folder == out else folder_size(folder)
                    if size > LIMIT:
                        raise Refused(f'{host}: {os.path.relpath(folder, args.out)} holds {size} bytes, over the host\'s {LIMIT}')
            zip_path = os.path.join(args.out, host.lower() + '.zip')
            zip_folder(out, zip_path)
            print(f'{host:8} {folder_size(out):>10} {main_size:>10}  {os.path.relpath(zip_path)} '
                  f'({os.path.getsize(zip_path)} bytes zipped)')
    except Refused as refused:
        print(f'package-hosts: {refused}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
