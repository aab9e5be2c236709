'use strict';
// Stand-ins of the hosts' interfaces, for the browser test only (never in a package): `wx` of a
// WeChat mini-game, `qq` of a QQ one, and `qg` of an OPPO or VIVO quick game, with the hosts'
// method names, option objects and callback and promise forms. Each records every call made to
// it, in order, in standIn.calls, and answers as the desktop host simulator does: an advert loads
// as soon as it is made, shows, and a rewarded video closes as watched or skipped by the outcomes
// the page's address names (?ads=watched,skipped,fail; a video with no outcome left stays open
// until standIn.closeVideo(watched)); storage lasts across reloads (kept in the page's own
// localStorage under a prefix of the host's).
//
// The package's code runs as the host runs it: each file a module of its own (require, module,
// exports), inside a global object (GameGlobal) that holds the JavaScript built-ins, the host's
// interface and nothing of the browser's (no window, document, fetch, localStorage, XMLHttpRequest).
// A global name the code looks for and the host does not have is noted in standIn.missing.
(() => {
  const params = new URLSearchParams(location.search);
  const hostName = params.get('host');
  const packageBase = new URL(`../${hostName}/`, location.href).href;
  const calls = [];
  const outcomes = (params.get('ads') || '').split(',').filter(Boolean);
  const openVideos = [];
  const standIn = (window.standIn = { calls, missing: new Set(), outcomes, openVideos });
  const record = (name, detail) => calls.push(detail === undefined ? name : `${name} ${typeof detail == 'string' ? detail : JSON.stringify(detail)}`);
  const later = (f) => setTimeout(f, 0);

  // The package's files, by their path inside it.
  const inPackage = (path) => {
    const clean = String(path).replace(/^\.\//, '');
    if (clean.startsWith('/') || clean.split('/').includes('..')) throw new Error(`not a path inside the package: ${path}`);
    return packageBase + clean;
  };
  const readTextNow = (path) => {
    const request = new XMLHttpRequest();
    request.open('GET', inPackage(path), false);
    request.send();
    if (request.status !== 200) throw new Error(`no such file in the package: ${path}`);
    return request.responseText;
  };
  const readBytes = async (path, decompressed) => {
    const answer = await fetch(inPackage(path) + (decompressed ? '?decompressed' : ''));
    if (!answer.ok) throw new Error(`no such file in the package: ${path}`);
    return answer.arrayBuffer();
  };
  const packageJson = (name) => JSON.parse(readTextNow(name));

  // Storage that lasts: the page's localStorage under the host's prefix, values kept as JSON.
  const prefix = `standin:${hostName}:`;
  const store = {
    get: (key) => {
      const text = window.localStorage.getItem(prefix + key);
      return text === null ? undefined : JSON.parse(text);
    },
    set: (key, value) => window.localStorage.setItem(prefix + key, JSON.stringify(value)),
    remove: (key) => window.localStorage.removeItem(prefix + key),
    keys: () => Object.keys(window.localStorage).filter((k) => k.startsWith(prefix)).map((k) => k.slice(prefix.length)),
  };
  standIn.stored = (key) => store.get(key);

  // An advert component: `name` as the host's documentation calls it (RewardedVideoAd, BannerAd...).
  const advert = (name, unit, isVideo) => {
    const listeners = { Load: [], Error: [], Close: [], Resize: [] };
    let destroyed = false;
    let loaded = false;
    const emit = (event, value) => { for (const f of listeners[event].slice()) f(value); };
    const ad = { style: {} };
    for (const event of Object.keys(listeners)) {
      ad[`on${event}`] = (f) => { record(`${name}.on${event}`); listeners[event].push(f); };
      ad[`off${event}`] = (f) => { const at = listeners[event].indexOf(f); if (at >= 0) listeners[event].splice(at, 1); };
    }
    const failure = unit ? null : { errCode: 1001, errMsg: `${name}: no unit id given` };
    const load = () => new Promise((resolve, reject) => later(() => {
      if (failure) { emit('Error', failure); reject(failure); return; }
      loaded = true;
      emit('Load');
      resolve();
    }));
    ad.load = () => { record(`${name}.load`); return load(); };
    ad.show = () => {
      record(`${name}.show`);
      if (destroyed) return Promise.reject({ errCode: 1003, errMsg: `${name}: destroyed` });
      if (!isVideo) return (loaded ? Promise.resolve() : load()).then(() => emit('Resize', { width: 320, height: 100 }));
      const outcome = outcomes.length ? outcomes.shift() : null;
      if (outcome === 'fail') {
        const error = { errCode: 1004, errMsg: `${name}: no advert to show` };
        later(() => emit('Error', error));
        return Promise.reject(error);
      }
      const close = (watched) => later(() => emit('Close', { isEnded: watched }));
      if (outcome) close(outcome === 'watched');
      else openVideos.push(close);
      return Promise.resolve();
    };
    ad.hide = () => { record(`${name}.hide`); return Promise.resolve(); };
    ad.destroy = () => { record(`${name}.destroy`); destroyed = true; };
    load().catch(() => {});
    return ad;
  };
  standIn.closeVideo = (watched) => { const close = openVideos.shift(); if (close) close(watched); };

  // What a mini-game and a quick game share: screen, launch, touches, visibility, downloads,
  // files and subpackages.
  const screenCanvas = document.getElementById('canvas');
  const common = (api, manifest, entry) => {
    const touchListeners = { touchstart: [], touchmove: [], touchend: [], touchcancel: [] };
    const touch = (t) => ({ identifier: t.identifier, clientX: t.clientX, clientY: t.clientY, screenX: t.screenX, screenY: t.screenY, force: t.force });
    for (const type of Object.keys(touchListeners))
      screenCanvas.addEventListener(type, (e) => {
        e.preventDefault();
        const wrapped = { touches: Array.from(e.touches, touch), changedTouches: Array.from(e.changedTouches, touch), timeStamp: e.timeStamp };
        for (const f of touchListeners[type]) f(wrapped);
      });
    const showListeners = [];
    const hideListeners = [];
    document.addEventListener('visibilitychange', () => {
      for (const f of document.hidden ? hideListeners : showListeners) f({});
    });
    let canvasMade = false;
    const loaded = new Set();
    Object.assign(api, {
      getSystemInfoSync: () => {
        record('getSystemInfoSync');
        return { windowWidth: window.innerWidth, windowHeight: window.innerHeight, pixelRatio: window.devicePixelRatio || 1, platform: 'standin', language: 'zh_CN', ...api.systemInfo };
      },
      getLaunchOptionsSync: () => {
        record('getLaunchOptionsSync');
        const query = {};
        for (const [name, value] of params) if (name !== 'host' && name !== 'ads') query[name] = value;
        return { scene: 1001, query };
      },
      createCanvas: () => {
        record('createCanvas');
        if (canvasMade) return document.createElement('canvas');
        canvasMade = true;
        return screenCanvas;
      },
      onTouchStart: (f) => touchListeners.touchstart.push(f),
      onTouchMove: (f) => touchListeners.touchmove.push(f),
      onTouchEnd: (f) => touchListeners.touchend.push(f),
      onTouchCancel: (f) => touchListeners.touchcancel.push(f),
      onShow: (f) => { record('onShow'); showListeners.push(f); },
      onHide: (f) => { record('onHide'); hideListeners.push(f); },
      getPerformance: () => ({ now: () => performance.now() * 1000 }),
      request: (options) => {
        record('request', options.url);
        const controller = new AbortController();
        fetch(options.url, { signal: controller.signal, cache: 'no-store' })
          .then(async (answer) => {
            const body = await answer.arrayBuffer();
            const data = options.responseType === 'arraybuffer' ? body : new TextDecoder().decode(body);
            if (options.success) options.success({ statusCode: answer.status, data, header: {} });
          })
          .catch((e) => options.fail && options.fail({ errMsg: `request:fail ${e.message}` }));
        return { abort: () => controller.abort() };
      },
      getFileSystemManager: () => ({
        readFileSync: (path, encoding) => {
          record('FileSystemManager.readFileSync', path);
          if (encoding !== 'utf8' && encoding !== 'utf-8') throw new Error('the stand-in reads text only when asked synchronously');
          return readTextNow(path);
        },
        readFile: (options) => {
          record('FileSystemManager.readFile', options.filePath);
          readBytes(options.filePath).then((data) => options.success({ data }), (e) => options.fail && options.fail({ errMsg: `readFile:fail ${e.message}` }));
        },
      }),
      // A subpackage declared in the manifest: its entry runs, as the host runs it, then success.
      loadSubpackage: (options) => {
        record('loadSubpackage', options.name);
        const progress = [];
        later(() => {
          const declared = (manifest.subpackages || []).find((s) => s.name === options.name);
          if (!declared) return options.fail && options.fail({ errMsg: `loadSubpackage:fail no subpackage ${options.name}` });
          for (const f of progress) f({ progress: 50, totalBytesWritten: 0, totalBytesExpectedToWrite: 0 });
          if (!loaded.has(options.name)) standIn.require(declared.root + entry);
          loaded.add(options.name);
          for (const f of progress) f({ progress: 100, totalBytesWritten: 0, totalBytesExpectedToWrite: 0 });
          return options.success && options.success({});
        });
        return { onProgressUpdate: (f) => progress.push(f) };
      },
    });
  };

  // Calls recorded with their option object minus the callbacks.
  const recorded = (api, name, answer = () => undefined) => {
    api[name] = (options = {}) => {
      const shown = {};
      for (const [k, v] of Object.entries(options)) if (typeof v != 'function') shown[k] = v;
      record(name, Object.keys(shown).length ? shown : undefined);
      const result = answer(options);
      if (options.success) later(() => options.success(result === undefined ? {} : result));
      return result;
    };
  };

  // wx and qq.
  const miniGame = (kind) => {
    const api = {};
    const config = packageJson('game.json');
    common(api, config, 'game.js');
    api.getAccountInfoSync = () => {
      record('getAccountInfoSync');
      return { miniProgram: { appId: packageJson('project.config.json').appid, envVersion: 'develop' } };
    };
    api.getStorageSync = (key) => { const v = store.get(key); return v === undefined ? '' : v; };
    api.setStorageSync = (key, value) => store.set(key, value);
    api.removeStorageSync = (key) => store.remove(key);
    api.getStorageInfoSync = () => ({ keys: store.keys() });
    api.createWebAudioContext = () => { record('createWebAudioContext'); return new AudioContext(); };
    const ads = { createRewardedVideoAd: ['RewardedVideoAd', true], createBannerAd: ['BannerAd'], createInterstitialAd: ['InterstitialAd', true] };
    if (kind === 'wechat') ads.createCustomAd = ['CustomAd'];
    else ads.createAppBox = ['AppBox'];
    for (const [method, [name, video]] of Object.entries(ads))
      api[method] = (options) => { record(method, options.adUnitId); return advert(name, options.adUnitId, !!video); };
    for (const name of ['vibrateShort', 'vibrateLong', 'showToast', 'showLoading', 'hideLoading', 'showModal', 'setEnableDebug', 'exitMiniProgram']) recorded(api, name);
    return api;
  };

  // qg of OPPO and VIVO: OPPO's adverts name their unit adUnitId, VIVO's posId.
  const quickGame = (kind) => {
    const api = { systemInfo: { platformVersionCode: Number(params.get('version') || 1100) } };
    const manifest = packageJson('manifest.json');
    common(api, manifest, 'main.js');
    const unit = kind === 'oppo' ? 'adUnitId' : 'posId';
    const ads = { createRewardedVideoAd: ['RewardedVideoAd', true], createBannerAd: ['BannerAd'], createCustomAd: ['CustomAd'] };
    if (kind === 'oppo') ads.createGamePortalAd = ['GamePortalAd'];
    else ads.createBoxPortalAd = ['BoxPortalAd'];
    for (const [method, [name, video]] of Object.entries(ads))
      api[method] = (options) => { record(method, options[unit]); return advert(name, options[unit], !!video); };
    const names = ['vibrateShort', 'vibrateLong', 'showToast', 'exitApplication'];
    if (kind === 'oppo') names.push('setLoadingProgress', 'loadingComplete', 'showModal');
    else names.push('showDialog');
    for (const name of names) recorded(api, name);
    recorded(api, 'hasShortcutInstalled', () => store.get('shortcut') === true);
    recorded(api, 'installShortcut', () => { store.set('shortcut', true); });
    if (kind === 'vivo') {
      api.getStorageSync = (o) => { record('getStorageSync', o.key); const v = store.get(o.key); return v === undefined ? '' : v; };
      api.setStorageSync = (o) => { record('setStorageSync', o.key); store.set(o.key, o.value); };
      api.deleteStorageSync = (o) => { record('deleteStorageSync', o.key); store.remove(o.key); };
    }
    return api;
  };

  // The JavaScript built-ins a host's engine has, and the host's own timers and frames.
  const builtIns = ['Object', 'Function', 'Array', 'Number', 'Boolean', 'String', 'Symbol', 'BigInt', 'Date', 'Promise', 'RegExp',
    'Error', 'EvalError', 'RangeError', 'ReferenceError', 'SyntaxError', 'TypeError', 'URIError', 'AggregateError', 'JSON', 'Math',
    'Intl', 'Reflect', 'Proxy', 'Map', 'Set', 'WeakMap', 'WeakSet', 'WeakRef', 'ArrayBuffer', 'DataView', 'Int8Array', 'Uint8Array',
    'Uint8ClampedArray', 'Int16Array', 'Uint16Array', 'Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array', 'BigInt64Array',
    'BigUint64Array', 'parseInt', 'parseFloat', 'isNaN', 'isFinite', 'encodeURI', 'encodeURIComponent', 'decodeURI',
    'decodeURIComponent', 'escape', 'unescape', 'NaN', 'Infinity', 'undefined', 'eval', 'console', 'setTimeout', 'clearTimeout',
    'setInterval', 'clearInterval', 'requestAnimationFrame', 'cancelAnimationFrame'];
  const G = {};
  for (const name of builtIns) if (name in window) G[name] = typeof window[name] == 'function' && /^[a-z]/.test(name) ? window[name].bind(window) : window[name];
  G.GameGlobal = G;
  G.globalThis = G;
  if (hostName === 'wechat') {
    G.wx = miniGame('wechat');
    G.WXWebAssembly = {
      instantiate: (path, imports) => {
        record('WXWebAssembly.instantiate', path);
        if (!/\.wasm(\.br)?$/.test(path)) return Promise.reject(new Error(`not a .wasm or .wasm.br path: ${path}`));
        return readBytes(path, path.endsWith('.br')).then((bytes) => WebAssembly.instantiate(bytes, imports));
      },
      Memory: WebAssembly.Memory,
      Table: WebAssembly.Table,
    };
  } else if (hostName === 'qq') {
    G.qq = miniGame('qq');
    G.WebAssembly = WebAssembly;
  } else {
    G.qg = quickGame(hostName);
    G.WebAssembly = WebAssembly;
    if (hostName === 'oppo')
      G.localStorage = {
        getItem: (key) => { record('localStorage.getItem', key); const v = store.get(key); return v === undefined ? null : String(v); },
        setItem: (key, value) => { record('localStorage.setItem', key); store.set(key, String(value)); },
        removeItem: (key) => store.remove(key),
        get length() { return store.keys().length; },
        key: (i) => store.keys()[i] || null,
      };
  }
  standIn.global = G;

  // Every free name of the package's code is looked up here: the host's global object.
  const moduleNames = new Set(['require', 'module', 'exports', '__scope']);
  const scope = new Proxy(G, {
    has: (target, key) => !moduleNames.has(key),
    get: (target, key) => {
      if (key === Symbol.unscopables) return undefined;
      if (key in target) return target[key];
      standIn.missing.add(String(key));
      return undefined;
    },
    set: (target, key, value) => { target[key] = value; return true; },
  });
  const modules = new Map();
  standIn.require = (path) => {
    const file = String(path).replace(/^\.\//, '');
    if (modules.has(file)) return modules.get(file).exports;
    const module = { exports: {} };
    modules.set(file, module);
    const run = new Function('__scope', 'require', 'module', 'exports',
      `with (__scope) { (function () {\n${readTextNow(file)}\n}).call(GameGlobal); }\n//# sourceURL=${packageBase}${file}`);
    const folder = file.includes('/') ? file.slice(0, file.lastIndexOf('/') + 1) : '';
    run(scope, (p) => standIn.require(folder + String(p).replace(/^\.\//, '')), module, module.exports);
    return module.exports;
  };
  standIn.start = (entry) => {
    record('start', entry);
    standIn.require(entry);
  };
})();
