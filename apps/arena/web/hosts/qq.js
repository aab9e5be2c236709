'use strict';
// The adapter of a QQ mini-game: WeChat's shape on the `qq` interface, with QQ's box of games
// (qq.createAppBox) for the box-portal advert and no native template advert.
(() => {
  const shared = typeof GameGlobal == 'object' ? GameGlobal : globalThis;
  const arenaHosts = shared.arenaHosts;
  arenaHosts.hosts.QQ = () => ({
    api: qq,
    adapter: arenaHosts.wechatAdapter('QQ', qq, { makers: { box: (adUnitId) => qq.createAppBox({ adUnitId }) } }),
    storage: arenaHosts.wechatStorage(qq),
    ...arenaHosts.wechatNotices(qq),
  });
})();
