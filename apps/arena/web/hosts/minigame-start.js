'use strict';
// The start of the game in a mini-game or a quick game: the package's entry (game.js, main.js)
// ends with this. With how the package is laid out (GameGlobal.arenaPackage, written at the top
// of the entry when the package was made), it loads the subpackages that hold the game's assets
// with their progress while the program compiles, gives the web build its browser services and
// its host's adapter, and runs arena.js with the package's build settings (arena-settings.json)
// and the options the launch was given.
(() => {
  const G = GameGlobal;
  const arenaHosts = G.arenaHosts;
  const why = arenaHosts.why;

  const layout = G.arenaPackage;
  const host = arenaHosts.hosts[layout.host]();
  const api = host.api;
  const files = api.getFileSystemManager();
  const readText = (path) => files.readFileSync(path, 'utf8');
  const readBytes = (path) =>
    new Promise((resolve, reject) =>
      files.readFile({ filePath: path, success: (read) => resolve(read.data), fail: (error) => reject(new Error(`${path}: ${why(error)}`)) }));

  let menuShown = false;
  let lastError = '';
  let told = false;
  const fail = (text) => {
    console.error(`arena package failed: ${text}`);
    if (told) return;
    told = true;
    if (host.showError) host.showError(text);
  };

  arenaHosts.installMinigameEnvironment(host);

  // The options a launch may bring, as the page takes them from its address. The server, the
  // host and the other build settings are the package's own and are not taken from a launch.
  const args = ['--config', '/page/settings.json'];
  const written = { '/page/settings.json': readText('arena-settings.json') };
  const launch = typeof api.getLaunchOptionsSync == 'function' ? api.getLaunchOptionsSync() : null;
  const query = (launch && launch.query) || {};
  for (const name of ['seed', 'autoplay', 'frames']) if (query[name] !== undefined) args.push(`--${name}`, String(query[name]));
  if (query.headless !== undefined) args.push('--headless');
  if (query.drive !== undefined) {
    // A drive file that the package itself holds, beside its entry.
    const name = String(query.drive).replace(/^.*\//, '');
    written[`/page/${name}`] = readText(name);
    args.push('--drive', `/page/${name}`);
  }

  // The subpackages in turn, each part of the asset package read back whole into `data` once
  // loaded.
  const loadAssets = async (data) => {
    let at = 0;
    let shownPercent = -1;
    const progress = (done) => {
      const percent = Math.floor((done * 100) / layout.data.size / 10) * 10;
      if (percent === shownPercent || !host.showProgress) return;
      shownPercent = percent;
      host.showProgress(`正在下载资源 ${percent}%`);
    };
    for (const part of layout.data.parts) {
      await new Promise((resolve, reject) => {
        const task = api.loadSubpackage({ name: part.subpackage, success: resolve, fail: (error) => reject(new Error(`subpackage ${part.subpackage}: ${why(error)}`)) });
        if (task && typeof task.onProgressUpdate == 'function')
          task.onProgressUpdate((update) => progress(at + ((update.progress || 0) * part.size) / 100));
      });
      const bytes = new Uint8Array(await readBytes(part.file));
      if (bytes.length !== part.size) throw new Error(`${part.file} holds ${bytes.length} bytes, not ${part.size}`);
      data.set(bytes, at);
      at += bytes.length;
      progress(at);
    }
    if (host.hideProgress) host.hideProgress();
  };

  // The program compiles while the subpackages load, and runs once they are in.
  const data = new Uint8Array(layout.data.size);
  const assets = loadAssets(data);
  assets.catch((error) => fail(why(error)));
  const Module = {
    arguments: args,
    arenaHost: host.adapter,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The asset package, from the subpackages: its bytes are all there before the program
    // runs (preInit).
    getPreloadedPackage: () => data.buffer,
    preInit: [() => {
      Module.addRunDependency('arena-assets');
      assets.then(() => Module.removeRunDependency('arena-assets'), () => {});
    }],
    instantiateWasm: (imports, receive) => {
      const compiled = host.instantiate
        ? host.instantiate(layout.wasm, imports)
        : readBytes(layout.wasm).then((bytes) => WebAssembly.instantiate(bytes, imports));
      compiled.then((result) => receive(result.instance || result, result.module), (error) => fail(`the game could not be compiled: ${why(error)}`));
      return {};
    },
    preRun: [() => {
      Module.FS.mkdirTree('/page');
      Module.FS.mkdirTree('/data');
      for (const [path, text] of Object.entries(written)) Module.FS.writeFile(path, text);
    }],
    onRuntimeInitialized: () => console.log('arena package: the program is loaded and compiled'),
    arenaMenuShown: () => {
      console.log('arena package: the menu is shown');
      menuShown = true;
    },
    arenaError: (text) => { if (!menuShown) lastError = text; },
    onExit: (status) => {
      console.log(`arena exited with status ${status}`);
      if (status !== 0) fail(lastError || `the game stopped with status ${status}`);
    },
    onAbort: (what) => fail(`the program stopped: ${what}`),
  };
  console.log(`arena package: starting with ${JSON.stringify(args)}`);
  G.arenaModule = Module;
  require('./arena.js');
})();
