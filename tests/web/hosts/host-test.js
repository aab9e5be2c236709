'use strict';
// The host packages in a real browser: headless Chromium opens each package on the stand-in of
// its host's interface (standin.js, meta233.js), as the host's developer tool would, and checks
//   - the menu is drawn and taken by touches through the host's own touch events;
//   - a seeded round with the bot brain in the player's place, and the end panel's rewarded video
//     watched for the tripled coins (none on QQ, which has no rewarded video);
//   - the calls the host received over the start, the advert and the round, in order, against
//     what the host's services are asked for (EXPECTED below);
//   - the record still in the host's storage after a reload.
//
//   node host-test.js --url URL [--shots DIR] [--measure] [--print-calls] [--hosts wechat,qq,...]
//
// URL serves build/web/host-test (tests/web/run-host-test.sh makes it): the packages by host,
// standin/ beside them. Each package's time from opening to the menu is a figure; with --measure
// each package is opened in a browser of its own, so that none gains from one opened before.
const fs = require('fs');
const path = require('path');
const os = require('os');
const { Browser, Page, coloursIn, checkList, option, argv } = require('../browser-test.js');

const baseUrl = option('--url');
const shots = option('--shots') || 'build/shots/hosts';
const printCalls = argv.includes('--print-calls');
const measure = argv.includes('--measure');
if (!baseUrl) {
  console.error('usage: node host-test.js --url URL [--shots DIR] [--measure] [--print-calls] [--hosts wechat,qq,...]');
  process.exit(2);
}
fs.mkdirSync(shots, { recursive: true });

// The calls to a host's services, as they must come over one start, one round and the end
// panel's rewarded video, as the game asks each host for them. Calls of the browser services
// the package's adapter builds from the host (canvas, touches, downloads, files, the game's own
// storage on WeChat and QQ) are not the services': SERVICES picks, by host, the calls that are.
// many(...) is a run of one or more of its calls (a vibration on every hit of the fight).
// The record's own writes (IOPlayerData) are left out: the reload's check reads it back.
const SERVICES = {
  wechat: /^(getAccountInfoSync|setEnableDebug|vibrateShort|vibrateLong|create\w+Ad|\w+Ad\.(show|hide|load|destroy)|showToast|exitMiniProgram)\b/,
  qq: /^(getAccountInfoSync|setEnableDebug|vibrateShort|vibrateLong|create\w+Ad|createAppBox|\w+Ad\.(show|hide|load|destroy)|AppBox\.\w+|showToast|exitMiniProgram)\b/,
  oppo: /^(setLoadingProgress|loadingComplete|vibrateShort|vibrateLong|create\w+Ad|\w+Ad\.(show|hide|load|destroy)|showToast|hasShortcutInstalled|installShortcut|exitApplication|localStorage\.\w+ (isOpenVib|isNoMorePrivateQue))\b/,
  vivo: /^(vibrateShort|vibrateLong|create\w+Ad|\w+Ad\.(show|hide|load|destroy)|showToast|hasShortcutInstalled|installShortcut|exitApplication|[gs]etStorageSync (isOpenVib|isNoMorePrivateQue))\b/,
  '233': /^(init|showVideoAd|showInterstitialAd)\b/,
};
const many = (...calls) => ({ many: calls });
// OPPO and VIVO: the rewarded video, the box portal and the custom advert made at
// start, each loaded; the vibration switch read where the scripts show it on the menu (the menu's
// earlier run stored 1 there, so it is only read), the banner the scripts make on the menu and let
// go for the round; before each short vibration of the fight the switch read again; the custom
// advert the end panel's scripts show; the rewarded video shown, closed as watched, paid and the
// next one loaded; back on the menu the switch and the banner again.
// `afterShow` is what follows the rewarded video's show: by default its close as watched.
const quickGame = (version, read, box, units, afterShow = ['RewardedVideoAd.load']) => [
  ...version,
  `createRewardedVideoAd ${units[0]}`, 'RewardedVideoAd.load',
  `${box[0]} ${units[2]}`, `${box[1]}.load`,
  `createCustomAd ${units[3]}`, 'CustomAd.load',
  read,
  `createBannerAd ${units[1]}`, 'BannerAd.show', 'BannerAd.destroy',
  many(read, 'vibrateShort'),
  'CustomAd.show',
  'RewardedVideoAd.show', ...afterShow,
  read,
  `createBannerAd ${units[1]}`, 'BannerAd.show',
];
const oppoUnits = ['1492701', '1492702', '1492703', '1492704'];
const oppoProgress = ['setLoadingProgress {"progress":0}', 'setLoadingProgress {"progress":50}', 'setLoadingProgress {"progress":100}', 'loadingComplete'];
const EXPECTED = {
  // WeChat: the app id read from the host at start; the scripts bound to the banner,
  // the four custom placements (All on the grid unit) and the rewarded video make their adverts,
  // the banner shown on the menu, let go for the round and shown again after it; each hit of the
  // fight a short vibration; the end panel's offer shows the rewarded video.
  wechat: [
    'getAccountInfoSync',
    'createBannerAd adunit-4927a0banner01', 'BannerAd.show',
    'createCustomAd adunit-4927a0grid0001',
    'createCustomAd adunit-4927a0custom01', 'createCustomAd adunit-4927a0custom01', 'createCustomAd adunit-4927a0custom01',
    'createRewardedVideoAd adunit-4927a0reward01',
    'BannerAd.destroy',
    many('vibrateShort {"type":"medium"}'),
    'createBannerAd adunit-4927a0banner01', 'BannerAd.show',
    'RewardedVideoAd.show',
  ],
  // QQ has no service of its own: nothing of the start or the round asks it for one.
  qq: [],
  // OPPO alone shows the start's progress: 0, 50 and 100, the last closing the host's
  // loading screen.
  oppo: quickGame(oppoProgress, 'localStorage.getItem isOpenVib', ['createGamePortalAd', 'GamePortalAd'], oppoUnits),
  vivo: quickGame([], 'getStorageSync isOpenVib', ['createBoxPortalAd', 'BoxPortalAd'], ['2492701', '2492702', '2492703', '2492704']),
  // 233: the advert kit started with the application key; the end panel's
  // interstitial by the scripts; the rewarded video, which pays as it starts to show.
  '233': ['init wx4927arena', 'showInterstitialAd 949270103', 'showVideoAd 949270101'],
};

// The offer taken with a video that is not watched, on one host of each shape: on WeChat closed
// early, which pays nothing; on OPPO one that cannot be shown, for which the host's
// notice shows and the video is made again, the reward left waiting.
const REFUSED = {
  wechat: { ads: 'skipped', calls: EXPECTED.wechat },
  oppo: {
    ads: 'fail',
    calls: quickGame(oppoProgress, 'localStorage.getItem isOpenVib', ['createGamePortalAd', 'GamePortalAd'], oppoUnits, [
      'showToast {"title":"广告还没有准备好","icon":"none"}', 'RewardedVideoAd.destroy', 'createRewardedVideoAd 1492701', 'RewardedVideoAd.load',
    ]),
  },
};

// Whether the host's service calls are the expected ones, in order; else why not.
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const compare = (host, calls, expected = EXPECTED[host]) => {
  const seen = calls.filter((c) => SERVICES[host].test(c));
  const pattern = expected
    .map((e) => (typeof e == 'string' ? `${escape(e)}\n` : `(?:${e.many.map((c) => `${escape(c)}\n`).join('')})+`))
    .join('');
  if (!new RegExp(`^${pattern}$`).test(seen.map((c) => `${c}\n`).join('')))
    throw new Error(`the host's services were asked otherwise than expected; the host saw:\n    ${seen.join('\n    ')}`);
};

const { check, figures, finish } = checkList('hosts');

const HOSTS = (option('--hosts') || 'wechat,qq,oppo,vivo,233').split(',');
const address = (host, query) => (host === '233' ? `233/index.html?${query}` : `standin/harness.html?host=${host}&${query}`);
const rankCoins = (place) => 500 - 50 * (place - 1);

async function main() {
  const profiles = [];
  // A browser as the host's developer tool is one: sound plays at once. The 233 app puts its
  // bridge into the page before the page's own scripts run.
  const open = async () => {
    profiles.push(fs.mkdtempSync(path.join(os.tmpdir(), 'arena-hosts-')));
    const opened = new Browser(profiles[profiles.length - 1], 'no-user-gesture-required');
    const tab = await Page.open(opened, baseUrl);
    await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: fs.readFileSync(path.join(__dirname, 'meta233.js'), 'utf8') });
    return [opened, tab];
  };
  let [browser, page] = await open();
  const tapAt = async (m) => page.tap(Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]));
  const located = /Drive: \S+ is at (\d+),(\d+) of (\d+)x(\d+) from the top left/;

  for (const host of HOSTS) {
    if (measure && host !== HOSTS[0]) {
      await browser.close();
      [browser, page] = await open();
    }
    await check(`${host}: the menu is drawn from the package and taken by the host's touches`, async () => {
      await page.go(address(host, 'seed=3&drive=touch-menu.drive'));
      await page.waitFor(/Scene FrameStart loaded/, 60);
      // A package of a page (233) says it as the page does.
      const shown = /arena (package|page): the menu is shown/;
      await page.waitFor(shown, 30);
      const at = page.times[page.lines.findIndex((l) => shown.test(l))] - page.openedAt;
      figures.push(`${host}: the menu ${at} ms after the package was opened`);
      await page.waitFor(/Drive line \d+ done: wait-frames/, 30);
      const colours = coloursIn(await page.screenshot(path.join(shots, `${host}-menu.png`)));
      if (colours < 50) throw new Error(`the menu's picture shows only ${colours} colours`);
      await tapAt(await page.waitFor(located, 30));
      await tapAt(await page.waitFor(located, 30));
      await page.waitFor(/Drive line \d+ done: wait-scene FrameMatching/, 30);
      await page.waitFor(/arena exited with status 0/, 30);
    });

    let paid = 0;
    const advert = host !== 'qq';
    await check(`${host}: a seeded round${advert ? ', the tripled coins of a rewarded video' : ''} and the calls the host received`, async () => {
      await page.go(address(host, `headless&seed=7&drive=${advert ? 'advert-round' : 'round'}.drive&ads=watched`));
      const round = await page.waitFor(/Round 1: mode \S+, place (\d+) of \d+, damage (\d+), kills \d+, coins (\d+)/, 120);
      paid = Number(round[3]);
      const expected = rankCoins(Number(round[1])) * (advert ? 3 : 1);
      if (paid !== expected) throw new Error(`${round[0]}: the round paid ${paid}, not ${expected}`);
      if (Number(round[2]) <= 0) throw new Error(`no damage in ${round[0]}`);
      await page.waitFor(/Drive \S+ passed/, 60);
      const calls = await page.evaluate('window.standIn.calls');
      if (printCalls) console.log(`  ${host} saw:\n    ${calls.join('\n    ')}`);
      compare(host, calls);
      // OPPO and VIVO keep the record in the host's storage as it is; the others in the
      // game's own store (its values marked by kind), which on WeChat and QQ is the host's storage.
      const stored = await page.evaluate(host === '233' ? 'localStorage.getItem("IOPlayerData")' : 'window.standIn.stored("IOPlayerData")');
      const plain = host === 'oppo' || host === 'vivo';
      if (typeof stored != 'string' || !stored.startsWith(plain ? '{' : 's:{'))
        throw new Error(`the host's storage holds ${JSON.stringify(stored).slice(0, 40)} under IOPlayerData`);
      await page.waitFor(/arena exited with status 0/, 30);
    });

    await check(`${host}: the record is in the host's storage after a reload`, async () => {
      if (!paid) throw new Error('no round was played before');
      await page.go(address(host, 'headless&drive=record.drive'));
      const m = await page.waitFor(/Drive: stored IOPlayerData (\{.*\})/, 60);
      const record = JSON.parse(m[1]);
      if (record.CombatRecordData.RoundCount !== 1 || record.Coin !== paid)
        throw new Error(`the record holds ${record.CombatRecordData.RoundCount} rounds and ${record.Coin} coins`);
      await page.waitFor(/arena exited with status 0/, 30);
    });

    if (REFUSED[host])
      await check(`${host}: a rewarded video not watched pays nothing more and leaves the offer`, async () => {
        await page.go(address(host, `headless&seed=7&drive=advert-refused.drive&ads=${REFUSED[host].ads}`));
        await page.waitFor(/Drive line \d+ done: locate IOEndPanel\/card\/btnADTriGet/, 120);
        const round = await page.waitFor(/Round 1: mode \S+, place (\d+) of \d+, damage \d+, kills \d+, coins (\d+)/, 60);
        if (Number(round[2]) !== rankCoins(Number(round[1]))) throw new Error(`${round[0]}: the round paid more than its place`);
        await page.waitFor(/Drive \S+ passed/, 60);
        compare(host, await page.evaluate('window.standIn.calls'), REFUSED[host].calls);
        await page.waitFor(/arena exited with status 0/, 30);
      });
  }

  await browser.close();
  for (const profile of profiles) fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  finish();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
