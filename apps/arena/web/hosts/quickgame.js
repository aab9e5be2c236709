'use strict';
// What the adapters of the OPPO and VIVO quick games share: the kit's operations on the `qg`
// interface, whose adverts have WeChat's shape (show() promises, a rewarded video's close says
// whether it was watched to the end). The hosts differ in how an advert names its unit, in their
// box portal, their notice and their storage; oppo.js and vivo.js say how.
(() => {
  const shared = typeof GameGlobal == 'object' ? GameGlobal : globalThis;
  const arenaHosts = shared.arenaHosts;

  arenaHosts.quickGameAdapter = (name, qg, host) => {
    let version;
    // The host's version does not change while the game runs: asked once.
    const platformVersion = () => {
      if (version === undefined) {
        const info = qg.getSystemInfoSync();
        version = info && Number.isInteger(info.platformVersionCode) ? info.platformVersionCode : -1;
      }
      return version;
    };
    const ads = arenaHosts.lastingAds(name, host.makers, ['video', 'box', 'custom']);
    return arenaHosts.makeAdapter(name, {
      platformVersion,
      exitGame: () => qg.exitApplication({}),
      ...ads,
      showAdNotReadyNotice: () => host.toast('广告还没有准备好'),
      vibrate: (isLong) => (isLong ? qg.vibrateLong({}) : qg.vibrateShort({})),
      hasShortcutInstalled: (answer) =>
        qg.hasShortcutInstalled({
          success: (installed) => answer(installed === true || installed === 'true'),
          fail: (error) => console.warn(`arena host: ${name} cannot tell whether the shortcut is there: ${arenaHosts.why(error)}`),
        }),
      installShortcut: (prompt) =>
        qg.installShortcut({
          message: prompt,
          fail: (error) => console.warn(`arena host: ${name} did not add the shortcut: ${arenaHosts.why(error)}`),
        }),
      ...host.storage,
      ...(host.operations || {}),
    });
  };
})();
