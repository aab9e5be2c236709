'use strict';
// The browser services the web build uses, given to it where there is no browser: a WeChat or
// QQ mini-game, an OPPO or VIVO quick game. These have no window, document, fetch or
// localStorage; each service below is made of the host's own calls (`api` is wx, qq or qg):
//
//   the canvas and its touches       api.createCanvas(), api.onTouchStart/Move/End/Cancel
//   the game sent away and back      api.onHide, api.onShow (the document's visibility)
//   downloads                        api.request (fetch, AbortController)
//   storage                          the host's storage (localStorage), when it has no localStorage
//   sound                            api.createWebAudioContext (AudioContext), when it has one
//   time                             api.getPerformance (performance.now), when there is none
//
// Only what the game's code and emscripten's runtime reach is there, nothing more.
(() => {
  const G = GameGlobal;
  const arenaHosts = G.arenaHosts;

  // Listeners by event type, with the calls the DOM's event targets have.
  const eventTarget = (object) => {
    const listeners = new Map();
    object.addEventListener = (type, listener) => {
      if (!listeners.has(type)) listeners.set(type, []);
      listeners.get(type).push(listener);
    };
    object.removeEventListener = (type, listener) => {
      const list = listeners.get(type) || [];
      const at = list.indexOf(listener);
      if (at >= 0) list.splice(at, 1);
    };
    object.dispatchEvent = (event) => {
      for (const listener of (listeners.get(event.type) || []).slice()) listener.call(object, event);
      return true;
    };
    return object;
  };
  const event = (type, fields) => Object.assign({ type, preventDefault() {}, stopPropagation() {} }, fields);

  // The text a download answered, as bytes (a host may give text where bytes were asked for).
  const bytesOf = (data) => {
    if (data instanceof ArrayBuffer) return new Uint8Array(data);
    const text = unescape(encodeURIComponent(typeof data == 'string' ? data : JSON.stringify(data)));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  };

  // fetch over the host's request: one GET, its whole body as one chunk of the body's reader.
  const fetchOver = (api) => (url, init = {}) =>
    new Promise((resolve, reject) => {
      const signal = init.signal;
      if (signal && signal.aborted) return reject(new Error('aborted'));
      const task = api.request({
        url: String(url),
        method: 'GET',
        responseType: 'arraybuffer',
        dataType: 'binary',
        success: (answer) => {
          const body = bytesOf(answer.data);
          const status = answer.statusCode;
          let read = false;
          resolve({
            status,
            statusText: '',
            ok: status >= 200 && status < 300,
            body: {
              getReader: () => ({
                read: () => Promise.resolve(read ? { done: true } : ((read = true), { done: false, value: body })),
                cancel: () => Promise.resolve(),
              }),
            },
          });
        },
        fail: (error) => reject(new Error(arenaHosts.why(error))),
      });
      if (signal)
        signal.addEventListener('abort', () => {
          if (task && typeof task.abort == 'function') task.abort();
          reject(new Error('aborted'));
        });
      return undefined;
    });

  class AbortController {
    constructor() {
      this.signal = eventTarget({ aborted: false });
    }
    abort() {
      if (this.signal.aborted) return;
      this.signal.aborted = true;
      this.signal.dispatchEvent(event('abort'));
    }
  }

  // localStorage over the host's storage; `storage` gives get, set, remove and keys.
  const localStorageOver = (storage) => ({
    getItem: (key) => {
      const value = storage.get(key);
      return value === undefined || value === null || value === '' ? null : String(value);
    },
    setItem: (key, value) => storage.set(key, String(value)),
    removeItem: (key) => storage.remove(key),
    get length() {
      return storage.keys().length;
    },
    key: (i) => {
      const keys = storage.keys();
      return i >= 0 && i < keys.length ? keys[i] : null;
    },
  });

  // Gives GameGlobal the services; `host` is the host's entry (see host-common.js).
  arenaHosts.installMinigameEnvironment = (host) => {
    const api = host.api;
    const info = api.getSystemInfoSync();
    const width = info.windowWidth;
    const height = info.windowHeight;
    const ratio = info.pixelRatio || 1;

    let screenCanvas = null;
    const canvas = () => {
      if (screenCanvas) return screenCanvas;
      // The first canvas a mini-game makes is the one on the screen.
      screenCanvas = eventTarget(api.createCanvas());
      screenCanvas.id = 'canvas';
      screenCanvas.width = Math.round(width * ratio);
      screenCanvas.height = Math.round(height * ratio);
      if (!screenCanvas.style) screenCanvas.style = {};
      screenCanvas.getBoundingClientRect = () => ({ left: 0, top: 0, x: 0, y: 0, right: width, bottom: height, width, height });
      const touch = (t) => ({
        identifier: t.identifier,
        clientX: t.clientX,
        clientY: t.clientY,
        pageX: t.clientX,
        pageY: t.clientY,
        screenX: t.screenX !== undefined ? t.screenX : t.clientX,
        screenY: t.screenY !== undefined ? t.screenY : t.clientY,
        target: screenCanvas,
      });
      const forward = (type) => (e) => {
        const touches = Array.from(e.touches || [], touch);
        screenCanvas.dispatchEvent(event(type, {
          touches,
          targetTouches: touches,
          changedTouches: Array.from(e.changedTouches || [], touch),
          timeStamp: e.timeStamp,
          target: screenCanvas,
          ctrlKey: false, shiftKey: false, altKey: false, metaKey: false,
        }));
      };
      api.onTouchStart(forward('touchstart'));
      api.onTouchMove(forward('touchmove'));
      api.onTouchEnd(forward('touchend'));
      api.onTouchCancel(forward('touchcancel'));
      return screenCanvas;
    };

    const document = eventTarget({
      hidden: false,
      visibilityState: 'visible',
      title: '',
      currentScript: null,
      fullscreenEnabled: false,
      querySelector: (selector) => (selector === '#canvas' ? canvas() : null),
      getElementById: (id) => (id === 'canvas' ? canvas() : null),
    });
    const visibility = (hidden) => () => {
      if (document.hidden === hidden) return;
      document.hidden = hidden;
      document.visibilityState = hidden ? 'hidden' : 'visible';
      document.dispatchEvent(event('visibilitychange', { target: document }));
    };
    api.onHide(visibility(true));
    api.onShow(visibility(false));

    const language = info.language || 'zh_CN';
    Object.assign(G, {
      window: eventTarget(G),
      document,
      navigator: { userAgent: `arena (${info.platform || 'host'})`, maxTouchPoints: 5, language, languages: [language] },
      location: { href: 'game.js', pathname: '/game.js', search: '', hash: '', protocol: 'file:', host: '' },
      screen: { width, height },
      innerWidth: width,
      innerHeight: height,
      devicePixelRatio: ratio,
      scrollX: 0,
      scrollY: 0,
      pageXOffset: 0,
      pageYOffset: 0,
      fetch: fetchOver(api),
      AbortController,
    });
    if (typeof G.setImmediate != 'function') G.setImmediate = (f) => setTimeout(f, 0);
    if (typeof G.performance != 'object') {
      // The host's clock counts microseconds.
      const clock = typeof api.getPerformance == 'function' ? api.getPerformance() : null;
      G.performance = { now: clock ? () => clock.now() / 1000 : () => Date.now() };
    }
    if (typeof G.localStorage != 'object' && host.storage) G.localStorage = localStorageOver(host.storage);
    if (typeof G.AudioContext != 'function' && typeof api.createWebAudioContext == 'function')
      G.AudioContext = function AudioContext() {
        return api.createWebAudioContext();
      };
    if (typeof G.crypto != 'object') {
      // The game draws no secrets: the only use, the script signature check, verifies and needs
      // no randomness. The host's own random source answers later than the check asks.
      G.crypto = {
        getRandomValues: (array) => {
          for (let i = 0; i < array.length; ++i) array[i] = Math.floor(Math.random() * 4294967296);
          return array;
        },
      };
    }
    // The runtime tells a WebGL 1 context from a 2 by this class; the host's are of its own.
    if (typeof G.WebGLRenderingContext != 'function') G.WebGLRenderingContext = function WebGLRenderingContext() {};
    if (typeof G.WebAssembly != 'object' && typeof G.WXWebAssembly == 'object') {
      // The runtime names WebAssembly's errors; instantiation goes through host.instantiate.
      G.WebAssembly = { RuntimeError: class RuntimeError extends Error {}, Memory: G.WXWebAssembly.Memory, Table: G.WXWebAssembly.Table };
    }
  };
})();
