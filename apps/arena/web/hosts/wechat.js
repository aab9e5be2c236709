'use strict';
// The adapter of a WeChat mini-game: the kit's operations on the `wx` interface. QQ's mini-games
// offer the same shape on `qq` (qq.js). Adverts are WeChat's advert components: a rewarded video
// reports on close whether it was watched to the end, a show that cannot be served refuses its
// promise; the banner sits along the bottom of the screen.
(() => {
  const shared = typeof GameGlobal == 'object' ? GameGlobal : globalThis;
  const arenaHosts = shared.arenaHosts;

  // The storage of wx and qq as the environment's localStorage wants it.
  arenaHosts.wechatStorage = (api) => ({
    get: (key) => api.getStorageSync(key),
    set: (key, value) => api.setStorageSync(key, value),
    remove: (key) => api.removeStorageSync(key),
    keys: () => api.getStorageInfoSync().keys,
  });

  // How wx and qq show the loading of the game's assets and a start that failed.
  arenaHosts.wechatNotices = (api) => ({
    showProgress: (title) => api.showLoading({ title }),
    hideProgress: () => api.hideLoading(),
    showError: (text) => api.showModal({ title: '游戏无法启动', content: text, showCancel: false }),
  });

  // `api` is wx or qq; `offers` names what that host has beyond the shared shape.
  arenaHosts.wechatAdapter = (name, api, offers = {}) => {
    const screen = () => api.getSystemInfoSync();
    const makers = {
      video: (adUnitId) => api.createRewardedVideoAd({ adUnitId }),
      interstitial: (adUnitId) => api.createInterstitialAd({ adUnitId }),
      banner: (adUnitId) => {
        const { windowWidth, windowHeight } = screen();
        const width = Math.min(windowWidth, Math.max(300, Math.round(windowWidth / 3)));
        const ad = api.createBannerAd({ adUnitId, adIntervals: 30, style: { left: (windowWidth - width) / 2, top: windowHeight - 100, width } });
        // The host scales the banner to the width: it settles at the bottom once its size is known.
        if (typeof ad.onResize == 'function')
          ad.onResize((size) => {
            ad.style.top = windowHeight - size.height;
            ad.style.left = (windowWidth - size.width) / 2;
          });
        return ad;
      },
      ...(offers.makers || {}),
    };
    const ads = arenaHosts.lastingAds(name, makers);
    const storage = arenaHosts.textStorage((key) => api.getStorageSync(key), (key, text) => api.setStorageSync(key, text));
    return arenaHosts.makeAdapter(name, {
      appId: () => {
        const info = typeof api.getAccountInfoSync == 'function' ? api.getAccountInfoSync() : null;
        return (info && info.miniProgram && info.miniProgram.appId) || '';
      },
      showPerformanceOverlay: () => api.setEnableDebug({ enableDebug: true }),
      exitGame: () => api.exitMiniProgram({}),
      ...ads,
      showAdNotReadyNotice: () => api.showToast({ title: '广告还没有准备好', icon: 'none' }),
      vibrate: (isLong) => (isLong ? api.vibrateLong({}) : api.vibrateShort({ type: 'medium' })),
      ...storage,
      ...(offers.operations || {}),
    });
  };

  arenaHosts.hosts.Wechat = () => ({
    api: wx,
    adapter: arenaHosts.wechatAdapter('Wechat', wx, {
      makers: {
        // A native template advert, its size the template's; placed along the top.
        custom: (adUnitId) => {
          const { windowWidth } = wx.getSystemInfoSync();
          return wx.createCustomAd({ adUnitId, adIntervals: 30, style: { left: Math.max(0, windowWidth / 2 - 180), top: 10, width: 360 } });
        },
      },
    }),
    storage: arenaHosts.wechatStorage(wx),
    ...arenaHosts.wechatNotices(wx),
    // WeChat compiles the game's WebAssembly from the package itself, Brotli-compressed.
    instantiate: (path, imports) => WXWebAssembly.instantiate(path, imports),
  });
})();
