// The web build's benchmark (tools/web_bench.sh runs it): the site's transfer size with gzip,
// the navigation to the first frame showing the board against a bare page of the same toolchain
// (alternating, medians), and the frame time on a late board, in Debian's chromium.
//   node bench/web/web_bench.mjs SITE BARE [--runs N] [--late-save FILE] [--frames N]
import { gzipSync } from "node:zlib";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { launch, newProfile } from "../../tests/web/browser.mjs";
import { startSite } from "../../tests/web/site-server.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const [siteDir, bareDir] = args;
const runs = Number(option("--runs", 11));
const lateSave = option("--late-save", "");
const lateFrames = Number(option("--frames", 600));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// What a phone downloads: every file of the site, gzip at its best level.
function transferSize() {
  let raw = 0, packed = 0;
  for (const f of readdirSync(siteDir)) {
    const p = join(siteDir, f);
    if (!statSync(p).isFile()) continue;
    const data = readFileSync(p);
    raw += data.length;
    const z = gzipSync(data, { level: 9 }).length;
    packed += z;
    console.log(`  ${f}: ${data.length} bytes, ${z} with gzip`);
  }
  console.log(`transfer: ${(packed / 1e6).toFixed(2)} MB with gzip (${(raw / 1e6).toFixed(2)} MB as files); goal at most 4 MB`);
}

// One navigation in a fresh context (no cache, no storage): the time from its start to the
// page's first frame showing its content.
async function navigation(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.kkBoardShownAt !== undefined, { polling: 10, timeout: 60000 });
    return page.evaluate(() => window.kkBoardShownAt);
  } finally {
    await context.close();
  }
}

async function navigations(browser, game, bare) {
  const times = { game: [], bare: [] };
  await navigation(browser, game.url);  // warms the disk cache of the files, not the browser's
  await navigation(browser, bare.url);
  for (let i = 0; i < runs; ++i) {
    const order = i % 2 === 0 ? ["game", "bare"] : ["bare", "game"];
    for (const which of order) times[which].push(await navigation(browser, which === "game" ? game.url : bare.url));
  }
  const g = median(times.game), b = median(times.bare);
  console.log(`navigation to the first board frame: game ${g.toFixed(0)} ms, bare page ${b.toFixed(0)} ms (medians of ${runs}, alternating): ${(g / b).toFixed(2)}x; goal 1.5x`);
  console.log(`  game: ${times.game.map((t) => t.toFixed(0)).join(" ")}`);
  console.log(`  bare: ${times.bare.map((t) => t.toFixed(0)).join(" ")}`);
}

// The late board: the desktop's save, put into the page's storage as the page keeps it, then
// the page's frames timed while the board stands.
async function lateBoard(browser, game) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  await page.goto(game.url + "manifest.webmanifest");
  const bytes = [...readFileSync(lateSave)];
  await page.evaluate(async (data) => {
    // The layout of emscripten's IDBFS: one database per mount point, one record per path.
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open("/save", 21);
      r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    await new Promise((ok, fail) => {
      const t = db.transaction("FILE_DATA", "readwrite");
      const store = t.objectStore("FILE_DATA");
      store.put({ timestamp: new Date(), mode: 0o40777 }, "/save");
      store.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(data) }, "/save/save.sqlite");
      t.oncomplete = ok;
      t.onerror = () => fail(t.error);
    });
    db.close();
  }, bytes);
  let shown;
  const ready = new Promise((ok) => { shown = ok; });
  page.on("console", (m) => { if (m.text() === "kestrune-keys: board shown") shown(); });
  await page.goto(game.url);
  await ready;
  const state = await page.evaluate(() => window.kestrune.dump());
  const keys = state.game.slots.reduce((n, s) => n + s.keys.length, 0);
  await page.evaluate(() => window.kestrune.measureFrames(true));
  await page.waitForFunction((n) => window.kestrune.frameStats().frames >= n, { polling: 100, timeout: 300000 }, lateFrames);
  const stats = await page.evaluate(() => window.kestrune.frameStats());
  console.log(`late board in the browser (${state.game.slots.filter((s) => s.unlocked).length} slots open, ${keys} keys, level ${state.flow.levelNumber}): ${stats.summary}`);
  await page.close();
}

transferSize();
const profile = newProfile();
const browser = await launch(profile.dir);
const game = await startSite(siteDir);
const bare = await startSite(bareDir);
try {
  await navigations(browser, game, bare);
  if (lateSave) await lateBoard(browser, game);
} finally {
  await browser.close();
  await game.close();
  await bare.close();
  profile.remove();
}
