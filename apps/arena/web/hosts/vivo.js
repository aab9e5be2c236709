'use strict';
// The adapter of a VIVO quick game: adverts by posId, the box portal as VIVO's
// (qg.createBoxPortalAd), and the game's values in the host's storage (qg.getStorageSync and
// qg.setStorageSync with a key object). VIVO shows no loading progress of the game's.
(() => {
  const shared = typeof GameGlobal == 'object' ? GameGlobal : globalThis;
  const arenaHosts = shared.arenaHosts;
  arenaHosts.hosts.VIVO = () => ({
    api: qg,
    adapter: arenaHosts.quickGameAdapter('VIVO', qg, {
      makers: {
        video: (posId) => qg.createRewardedVideoAd({ posId }),
        banner: (posId) => qg.createBannerAd({ posId, style: {} }),
        box: (posId) => qg.createBoxPortalAd({ posId, image: '', marginTop: 0 }),
        custom: (posId) => qg.createCustomAd({ posId, style: {} }),
      },
      toast: (message) => qg.showToast({ message }),
      storage: arenaHosts.textStorage((key) => qg.getStorageSync({ key }), (key, value) => qg.setStorageSync({ key, value })),
    }),
    // The same storage holds the values the game keeps for itself; VIVO lists no keys.
    storage: {
      get: (key) => qg.getStorageSync({ key }),
      set: (key, value) => qg.setStorageSync({ key, value }),
      remove: (key) => qg.deleteStorageSync({ key }),
      keys: () => [],
    },
    showError: (text) => qg.showDialog({ title: '游戏无法启动', message: text }),
  });
})();
