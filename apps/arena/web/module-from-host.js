// Put before everything in arena.js. A mini-game's or a quick game's files are each a module of
// their own, so arena.js cannot find the page's module object as a global of the page: the
// package's adapter hands it over on the host's global object instead.
if (typeof GameGlobal == 'object' && GameGlobal.arenaModule) var Module = GameGlobal.arenaModule;
