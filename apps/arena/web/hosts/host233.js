'use strict';
// The adapter of the 233 host, whose games are pages in its Android app: the advert kit is the
// app's bridge object, injected into the page as window.MetaAd (a JavascriptInterface: numbers
// and text only). Each request names a listener by number; the app reports on it by calling
// window.arenaMetaAdEvent(listener, event, detail):
//
//   MetaAd.init(appKey, listener)            onInitSuccess, onInitFailed
//   MetaAd.showVideoAd(adId, listener)       onShow, onShowFailed, onClick, onClose, onComplete,
//   MetaAd.showInterstitialAd(adId, listener)  onSkip, onReward (a video); onShow, onShowFailed,
//                                              onClick, onClose (an interstitial)
//
// The page keeps its values in its own localStorage, as the plain page does.
(() => {
  const arenaHosts = window.arenaHosts;
  const listeners = new Map();
  let next = 1;
  const listen = (listener) => {
    const id = next++;
    listeners.set(id, listener);
    return id;
  };
  // Only a listener still waiting hears a report; anything else the page is told is ignored.
  window.arenaMetaAdEvent = (id, event, detail) => {
    const listener = listeners.get(Number(id));
    if (listener) listener(String(event), detail === undefined || detail === null ? '' : String(detail));
  };
  const adId = (unitId) => {
    const id = Number(unitId);
    return Number.isInteger(id) ? id : NaN;
  };
  const show = (bridge, method) => (unitId, handlers) => {
    const id = adId(unitId);
    if (Number.isNaN(id)) return handlers.onError(`233 advert ids are numbers, not "${unitId}"`);
    let rewarded = false;
    const listener = listen((event, detail) => {
      if (event === 'onShow') handlers.onShown();
      else if (event === 'onReward' || event === 'onComplete') rewarded = true;
      else if (event === 'onShowFailed' || event === 'onClose') {
        listeners.delete(listener);
        if (event === 'onClose') handlers.onClose(rewarded);
        else handlers.onError(detail || 'the advert could not be shown');
      }
    });
    bridge[method](id, listener);
    return undefined;
  };
  arenaHosts.hosts['233'] = () => {
    const bridge = window.MetaAd;
    if (!bridge) {
      console.warn('arena host: this page has no 233 advert bridge (window.MetaAd); the 233 app injects it');
      return null;
    }
    const start = (appKey, done) => {
      const listener = listen((event, detail) => {
        listeners.delete(listener);
        if (event !== 'onInitSuccess') console.warn(`arena host: the 233 advert kit did not start: ${detail || event}`);
        done(event === 'onInitSuccess' ? 0 : 1);
      });
      bridge.init(appKey, listener);
    };
    const adapter = arenaHosts.makeAdapter('233', {
      start,
      showVideoAd: show(bridge, 'showVideoAd'),
      showInterstitialAd: show(bridge, 'showInterstitialAd'),
    });
    return { adapter };
  };
})();
