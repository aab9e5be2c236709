'use strict';
// What the adapters of the hosts share. A host's adapter is the object the game's host bridge
// (engine/platform/HostBridgeWeb.cpp) finds as Module.arenaHost and calls, one method for each
// operation of the host kits; the host's own file (wechat.js, qq.js, oppo.js, vivo.js, host233.js)
// maps each onto that host's interface:
//
//   start(appKey, done(code))              platformVersion() -> number, -1 for none
//   appId() -> text                        setLoadingProgress(percent)
//   showPerformanceOverlay()               exitGame()
//   showVideoAd(unitId, handlers)          showInterstitialAd(unitId, handlers)
//   createAd(kind, unitId, handlers) -> handle from 1, or 0 when the host makes none
//   showAd(handle, failed(why))            loadAd(handle)              destroyAd(handle)
//   showAdNotReadyNotice()                 vibrate(isLong)
//   hasShortcutInstalled(answer(yes))      installShortcut(prompt)
//   getItem(key) -> text or null           setItem(key, text)          (the host's own storage)
//
// handlers = { onShown(), onClose(watchedToEnd), onError(why), onLoad() }; the advert kinds are
// video, banner, box, custom and interstitial.
(() => {
  const shared = typeof GameGlobal == 'object' ? GameGlobal : globalThis;
  const arenaHosts = shared.arenaHosts || (shared.arenaHosts = {});
  // Each host's file adds a maker of its entry here by the host's name: { api (the host's
  // interface object), adapter, storage (the host's storage for the game's own values), instantiate
  // (how the host compiles the game's WebAssembly) }, as far as that host has them.
  arenaHosts.hosts = arenaHosts.hosts || {};

  // A host's error as one line: its message and code, whichever it gives.
  const why = (error) => {
    if (error === undefined || error === null) return 'no reason given';
    if (typeof error != 'object') return String(error);
    const text = error.errMsg || error.message || error.msg || JSON.stringify(error);
    const code = error.errCode !== undefined ? error.errCode : error.code;
    return code !== undefined ? `${text} (code ${code})` : text;
  };
  arenaHosts.why = why;

  // An adapter for the host `name` from the operations its file gives; an operation it does not
  // give is one that host does not offer: it is said once on the console and answered as nothing.
  arenaHosts.makeAdapter = (name, operations) => {
    const told = new Set();
    const missing = (operation, answer) => (...args) => {
      if (!told.has(operation)) {
        told.add(operation);
        console.warn(`arena host: ${name} offers no ${operation}; nothing is done`);
      }
      return typeof answer == 'function' ? answer(...args) : answer;
    };
    const failShow = (unitId, handlers) => handlers.onError(`${name} shows no such advert`);
    const defaults = {
      start: (appKey, done) => done(0),
      platformVersion: () => -1,
      appId: () => '',
      setLoadingProgress: missing('loading progress'),
      showPerformanceOverlay: missing('performance overlay'),
      exitGame: missing('exit'),
      showVideoAd: missing('video advert', failShow),
      showInterstitialAd: missing('interstitial advert', failShow),
      createAd: missing('lasting advert', 0),
      showAd: missing('lasting advert', (handle, failed) => failed(`${name} has no advert ${handle}`)),
      loadAd: missing('lasting advert'),
      destroyAd: missing('lasting advert'),
      showAdNotReadyNotice: missing('advert notice'),
      vibrate: missing('vibration'),
      hasShortcutInstalled: missing('home-screen shortcut'),
      installShortcut: missing('home-screen shortcut'),
      getItem: missing('storage', null),
      setItem: missing('storage'),
    };
    return Object.assign({ name }, defaults, operations);
  };

  // The lasting adverts of a host whose adverts are objects with show(), load() and destroy()
  // and onLoad/onError/onClose listeners (the WeChat shape, which QQ, OPPO and VIVO share).
  // `makers[kind](unitId)` makes one, or nothing when it cannot; the kinds in `loadFirst` are
  // asked to load as soon as they are made, on hosts that do not load them by themselves.
  arenaHosts.lastingAds = (name, makers, loadFirst = []) => {
    const ads = new Map();
    let next = 1;
    const listen = (ad, event, listener) => {
      const on = ad[`on${event}`];
      if (typeof on != 'function') return () => {};
      on.call(ad, listener);
      const off = ad[`off${event}`];
      return () => { if (typeof off == 'function') off.call(ad, listener); };
    };
    const entry = (handle, operation) => {
      const found = ads.get(handle);
      if (!found) console.warn(`arena host: ${name} has no advert ${handle} to ${operation}`);
      return found;
    };
    const createAd = (kind, unitId, handlers) => {
      const make = makers[kind];
      if (!make) {
        console.warn(`arena host: ${name} has no ${kind} adverts; none is made for ${unitId}`);
        return 0;
      }
      const ad = make(unitId);
      if (!ad) return 0;
      const handle = next++;
      const record = { ad, kind, unitId, showFailed: null, offs: [] };
      record.offs.push(listen(ad, 'Load', () => handlers.onLoad()));
      // A failure to load reaches the show that waits on it (its promise is refused).
      record.offs.push(listen(ad, 'Error', (error) => console.warn(`arena host: ${name} ${kind} advert ${unitId}: ${why(error)}`)));
      record.offs.push(listen(ad, 'Close', (result) => handlers.onClose(!!(result && result.isEnded))));
      record.shown = () => handlers.onShown();
      ads.set(handle, record);
      if (loadFirst.includes(kind)) loadAd(handle);
      return handle;
    };
    const showAd = (handle, failed) => {
      const record = entry(handle, 'show');
      if (!record) return failed(`${name} has no advert ${handle}`);
      let shown;
      try {
        shown = record.ad.show();
      } catch (error) {
        return failed(why(error));
      }
      if (shown && typeof shown.then == 'function') shown.then(() => record.shown(), (error) => failed(why(error)));
      else record.shown();
      return undefined;
    };
    const loadAd = (handle) => {
      const record = entry(handle, 'load');
      if (!record || typeof record.ad.load != 'function') return;
      const loading = record.ad.load();
      if (loading && typeof loading.catch == 'function')
        loading.catch((error) => console.warn(`arena host: ${name} ${record.kind} advert ${record.unitId} did not load: ${why(error)}`));
    };
    const destroyAd = (handle) => {
      const record = entry(handle, 'destroy');
      if (!record) return;
      ads.delete(handle);
      for (const off of record.offs) off();
      if (typeof record.ad.destroy == 'function') record.ad.destroy();
    };
    // A video or an interstitial shown once: made, shown, and let go when it ends.
    const showOnce = (kind) => (unitId, handlers) => {
      let handle = 0;
      const end = () => { if (handle) destroyAd(handle); handle = 0; };
      handle = createAd(kind, unitId, Object.assign({}, handlers, {
        onClose: (watched) => { end(); handlers.onClose(watched); },
      }));
      if (!handle) return handlers.onError(`${name} made no ${kind} advert for ${unitId}`);
      return showAd(handle, (error) => { end(); handlers.onError(error); });
    };
    return {
      createAd, showAd, loadAd, destroyAd,
      showVideoAd: showOnce('video'),
      showInterstitialAd: showOnce('interstitial'),
    };
  };

  // The kit's storage over a host's storage of values by key; what the host gives back for a
  // key it does not hold (undefined, null or the empty text) reads as nothing.
  arenaHosts.textStorage = (read, write) => ({
    getItem: (key) => {
      const value = read(key);
      return value === undefined || value === null || value === '' ? null : String(value);
    },
    setItem: (key, text) => write(key, String(text)),
  });
})();
