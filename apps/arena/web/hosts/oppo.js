'use strict';
// The adapter of an OPPO quick game: adverts by adUnitId, the box portal as OPPO's game portal
// (qg.createGamePortalAd), the host's own loading progress (finished with qg.loadingComplete),
// and the game's values in the quick game's localStorage.
(() => {
  const shared = typeof GameGlobal == 'object' ? GameGlobal : globalThis;
  const arenaHosts = shared.arenaHosts;
  arenaHosts.hosts.OPPO = () => ({
    api: qg,
    adapter: arenaHosts.quickGameAdapter('OPPO', qg, {
      makers: {
        video: (adUnitId) => qg.createRewardedVideoAd({ adUnitId }),
        banner: (adUnitId) => qg.createBannerAd({ adUnitId }),
        box: (adUnitId) => qg.createGamePortalAd({ adUnitId }),
        custom: (adUnitId) => qg.createCustomAd({ adUnitId }),
      },
      toast: (title) => qg.showToast({ title, icon: 'none' }),
      storage: arenaHosts.textStorage((key) => shared.localStorage.getItem(key), (key, text) => shared.localStorage.setItem(key, text)),
      operations: {
        setLoadingProgress: (progress) => {
          qg.setLoadingProgress({ progress });
          if (progress >= 100) qg.loadingComplete({});
        },
      },
    }),
    showError: (text) => qg.showModal({ title: '游戏无法启动', content: text, showCancel: false }),
  });
})();
