'use strict';
// The stand-in of the 233 app's advert bridge, for the browser test only: the test puts it into
// the 233 package's page before the page's own scripts run, as the app injects its
// JavascriptInterface object window.MetaAd. It records every call in standIn.calls and reports
// on the listener named, later, as the app does: the kit starts; a video shows, then is watched
// (onReward, onComplete, onClose), skipped (onSkip, onClose) or fails (onShowFailed) by the
// outcomes of the page's ?ads=...; an interstitial shows and stays until closed.
(() => {
  if (!location.pathname.includes('/233/')) return;
  const calls = [];
  const outcomes = (new URLSearchParams(location.search).get('ads') || '').split(',').filter(Boolean);
  window.standIn = { calls, outcomes };
  const report = (listener, ...events) => {
    let at = 0;
    const next = () => {
      if (at >= events.length) return;
      const [event, detail] = [].concat(events[at++]);
      window.arenaMetaAdEvent(listener, event, detail || '');
      setTimeout(next, 0);
    };
    setTimeout(next, 0);
  };
  window.MetaAd = {
    init: (appKey, listener) => {
      calls.push(`init ${appKey}`);
      report(listener, 'onInitSuccess');
    },
    showVideoAd: (adId, listener) => {
      calls.push(`showVideoAd ${adId}`);
      const outcome = outcomes.shift();
      if (outcome === 'fail') report(listener, ['onShowFailed', 'no advert to show']);
      else if (outcome === 'watched') report(listener, 'onShow', 'onReward', 'onComplete', 'onClose');
      else if (outcome === 'skipped') report(listener, 'onShow', 'onSkip', 'onClose');
      else report(listener, 'onShow');
    },
    showInterstitialAd: (adId, listener) => {
      calls.push(`showInterstitialAd ${adId}`);
      report(listener, 'onShow');
    },
  };
})();
