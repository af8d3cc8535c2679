// The web build in a real browser: Debian's chromium, headless, software WebGL. Each test opens
// the built site from a local server in a browser profile of its own and drives the game as a
// player does (pointer and touch on the canvas), reading the game's state through
// window.kestrune.dump(). Waits are for signals (the readiness line, a changed state, the save
// reaching the browser's storage), each bounded.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { READY_LINE, launch, newProfile, openGame, reopen, withTimeout } from "./browser.mjs";
import { startSite } from "./site-server.mjs";

let site;
before(async () => { site = await startSite(); });
after(async () => { await site.close(); });

// A browser with a fresh profile for one test; closed and removed after it.
async function withBrowser(body, profile = newProfile(), options = {}) {
  const browser = await launch(profile.dir, options);
  try {
    return await body(browser, profile);
  } finally {
    await browser.close();
    profile.remove();
  }
}

const dump = (page) => page.evaluate(() => window.kestrune.dump());

// Drawable pixels (the game's screen, top left) to the page's CSS pixels.
async function toPage(page, [x, y]) {
  const ratio = await page.evaluate(() => document.getElementById("canvas").width / document.getElementById("canvas").clientWidth);
  return { x: x / ratio, y: y / ratio };
}

// What a player sees the tutorial ask for: the shown pointer and what it stands on.
function shownPointer(state) {
  const pointers = state.onboarding.pointers;
  for (const kind of ["slot", "box", "merge", "getKey"])
    if (pointers[kind].active) return { kind, position: pointers[kind].position };
  return null;
}

function signature(state) {
  const o = state.onboarding;
  return JSON.stringify({
    step: o.step, completed: o.completed, over: o.slotPointerOver,
    pointers: Object.fromEntries(Object.entries(o.pointers).map(([k, p]) => [k, p.active && p.position.map(Math.round)])),
    slots: state.game.slots.map((s) => [s.keys.length, s.selected, s.unlocked]),
    box: state.game.box && state.game.box.locks.length,
  });
}

// Waits until the board is at rest (no slot moving) with a pointer shown, or the tutorial is
// done; returns that state.
async function atRest(page) {
  await page.waitForFunction(() => {
    const s = window.kestrune.dump();
    if (!s.onboarding || !s.game) return false;
    if (s.onboarding.completed) return true;
    const shown = Object.values(s.onboarding.pointers).some((p) => p.active);
    return shown && s.game.slots.every((slot) => slot.available);
  }, { polling: 50, timeout: 30000 }).catch(async (e) => {
    throw new Error(`the board did not come to rest: ${signature(await dump(page))}\n${e.message}`);
  });
  return dump(page);
}

async function changedFrom(page, before) {
  try {
    await page.waitForFunction((sig, code) => {
      const s = window.kestrune.dump();
      return s.onboarding && new Function("s", code)(s) !== sig;
    }, { polling: 50, timeout: 15000 }, before, `return (${signature.toString()})(s);`);
  } catch (e) {
    throw new Error(`nothing changed after the tap; the game stayed at ${before}\n${e.message}`);
  }
}

// Plays the tutorial through: a tap where the shown pointer points, until it is done.
async function playTutorial(page, tap, most = 80) {
  for (let moves = 0; moves < most; ++moves) {
    const state = await atRest(page);
    if (state.onboarding.completed) return moves;
    const pointer = shownPointer(state);
    await tap(await toPage(page, pointer.position));
    await changedFrom(page, signature(state));
  }
  throw new Error(`the tutorial was not done after ${most} taps`);
}

const click = (page) => (p) => page.mouse.click(p.x, p.y);
const touch = (page) => (p) => page.touchscreen.tap(p.x, p.y);

// Distinct colours of a PNG, counted by the browser's own decoder.
async function coloursOf(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, img.width, img.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
      return seen.size;
    }, Buffer.from(png).toString("base64"));
  } finally {
    await page.close();
  }
}

describe("the game in a browser", () => {
  test("the page loads and draws the fresh board, with no console error", () => withBrowser(async (browser) => {
    const game = await openGame(browser, site.url);
    const state = await dump(game.page);
    assert.equal(state.scene.name, "Game");
    assert.equal(state.onboarding.step, 1);
    assert.ok(state.game.slots.length >= 5, "the board has its slots");
    const colours = await coloursOf(browser, await game.page.screenshot({ type: "png" }));
    assert.ok(colours > 200, `the screenshot shows the board (${colours} colours)`);
    assert.deepEqual(game.errors, []);
  }));

  test("a new player plays the tutorial through by clicking where its pointers point", () => withBrowser(async (browser) => {
    const game = await openGame(browser, site.url);
    const taps = await playTutorial(game.page, click(game.page));
    const state = await dump(game.page);
    assert.equal(state.onboarding.completed, true);
    assert.equal(state.onboarding.panelShown, false);
    assert.ok(taps >= 13, `the tutorial took ${taps} taps`);
    assert.deepEqual(game.errors, []);
  }));

  test("a reload resumes the same board, balance and tutorial step", () => withBrowser(async (browser) => {
    const game = await openGame(browser, site.url);
    // Into the tutorial: two merges and the moves between them.
    for (let i = 0; i < 6; ++i) {
      const state = await atRest(game.page);
      await click(game.page)(await toPage(game.page, shownPointer(state).position));
      await changedFrom(game.page, signature(state));
    }
    const before = await atRest(game.page);
    assert.ok(before.onboarding.step > 1, "the tutorial moved on");
    await game.page.waitForFunction(() => !window.kestrune.savePending(), { polling: 50, timeout: 15000 });
    await reopen(game);
    const after = await atRest(game.page);
    assert.equal(after.onboarding.step, before.onboarding.step);
    assert.deepEqual(after.game.balances, before.game.balances);
    assert.deepEqual(after.game.slots.map((s) => [s.unlocked, s.keys]), before.game.slots.map((s) => [s.unlocked, s.keys]));
    assert.deepEqual(game.errors, []);
  }));

  test("a hidden page is a paused app: it stores the save, stands still, and goes on when shown", () => withBrowser(async (browser) => {
    const game = await openGame(browser, site.url);
    const page = game.page;
    const state = await atRest(page);
    await click(page)(await toPage(page, shownPointer(state).position));
    await changedFrom(page, signature(state));
    await page.waitForFunction(() => !window.kestrune.savePending(), { polling: 50, timeout: 15000 });
    const storedBefore = await page.evaluate(() => window.Module.kkStorage.written);
    // The page as the browser leaves it when the player switches away.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    // The pause's saves reach the browser's storage without another frame.
    await page.waitForFunction((n) => window.Module.kkStorage.written > n && !window.kestrune.savePending(),
      { polling: 50, timeout: 15000 }, storedBefore);
    // Ten of the page's animation callbacks later the game has not moved a frame.
    const still = await page.evaluate(async () => {
      const before = window.kestrune.dump().frame;
      for (let i = 0; i < 10; ++i) await new Promise((ok) => requestAnimationFrame(ok));
      return [before, window.kestrune.dump().frame];
    });
    assert.equal(still[1], still[0], "no frame ran while hidden");
    await setHidden(false);
    await page.waitForFunction((f) => window.kestrune.dump().frame > f, { polling: 50, timeout: 15000 }, still[1]);
    assert.deepEqual(game.errors, []);
  }));

  test("the sound waits for the first tap, then plays", () => withBrowser(async (browser) => {
    const game = await openGame(browser, site.url);
    const page = game.page;
    // Read without a user gesture: puppeteer's own evaluate counts as one, and a sound opened
    // after it would start untapped.
    const cdp = await page.createCDPSession();
    const look = async (expression) =>
      (await cdp.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true })).result.value;
    // SDL's sound opens in the frames after the first picture, and the browser holds it.
    const nextFrame = "new Promise((ok) => requestAnimationFrame(() => ok(window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : '')))";
    let sound = "";
    for (let frame = 0; frame < 900 && !sound; ++frame) sound = await look(nextFrame);
    assert.equal(sound, "suspended");
    assert.equal(await look("navigator.userActivation.hasBeenActive"), false, "nothing tapped the page yet");
    await cdp.detach();
    const state = await atRest(page);
    await click(page)(await toPage(page, shownPointer(state).position));
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", { polling: 50, timeout: 15000 });
    assert.deepEqual(game.errors, []);
  }, newProfile(), { soundBeforeTap: false }));

  test("a touch tap and a mouse click do the same", async () => {
    const results = {};
    for (const [name, how] of [["touch", touch], ["mouse", click]]) {
      results[name] = await withBrowser(async (browser) => {
        const game = await openGame(browser, site.url, { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: name === "touch", isMobile: name === "touch" });
        const state = await atRest(game.page);
        await how(game.page)(await toPage(game.page, shownPointer(state).position));
        await changedFrom(game.page, signature(state));
        const now = await atRest(game.page);
        assert.deepEqual(game.errors, []);
        return { selected: now.game.slots.map((s) => s.selected), over: now.onboarding.slotPointerOver };
      });
    }
    assert.ok(results.mouse.selected.some((n) => n > 0), "the click picked keys up");
    assert.deepEqual(results.touch, results.mouse);
  });

  test("the canvas and the layout follow the phone turned on its side and back", () => withBrowser(async (browser) => {
    const tall = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const game = await openGame(browser, site.url, tall);
    const page = game.page;
    const screenIs = (w, h) => page.waitForFunction((ww, hh) => {
      const c = document.getElementById("canvas");
      const s = window.kestrune.where("Box").screen;
      return c.width === ww && c.height === hh && s && s[0] === ww && s[1] === hh;
    }, { polling: 50, timeout: 15000 }, w, h);
    // On its side the box stands beside the board, right of every slot; upright, beyond it.
    const laidOut = (landscape) => page.waitForFunction((side) => {
      const slots = [...Array(10).keys()].map((i) => window.kestrune.where(`KeySlot_${i}`));
      const box = window.kestrune.where("Box");
      if (!box.onScreen || !slots.every((w) => w.onScreen)) return false;
      return side ? slots.every((w) => box.x > w.x) : slots.every((w) => box.y < w.y);
    }, { polling: 50, timeout: 15000 }, landscape);
    await screenIs(1170, 2532);
    await laidOut(false);
    await page.setViewport({ ...tall, width: 844, height: 390 });
    await screenIs(2532, 1170);
    await laidOut(true);
    await page.setViewport(tall);
    await screenIs(1170, 2532);
    await laidOut(false);
    assert.deepEqual(game.errors, []);
  }));

  test("a browser that refuses the storage gets a note, and the game plays on", () => withBrowser(async (browser) => {
    const page = await browser.newPage();
    // As in a private window that has no IndexedDB to give.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("refused", "SecurityError"); } });
    });
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(site.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.kkBoardShownAt !== undefined, { polling: 50, timeout: 60000 });
    const note = await page.$eval("#notice", (n) => [getComputedStyle(n).display, n.textContent]);
    assert.equal(note[0], "block");
    assert.match(note[1], /progress will be lost/);
    // A move is played and kept for the session.
    const state = await atRest(page);
    await click(page)(await toPage(page, shownPointer(state).position));
    await changedFrom(page, signature(state));
    assert.deepEqual(errors, []);
  }));

  test("a browser without WebGL 2 is told so in a player's words", () => withBrowser(async (browser) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await page.goto(site.url, { waitUntil: "load" });
    await page.waitForFunction(() => getComputedStyle(document.getElementById("notice")).display === "block",
      { polling: 50, timeout: 60000 });
    const note = await page.$eval("#notice", (n) => n.textContent);
    assert.match(note, /could not start: this browser cannot draw the game: it gives the page no WebGL 2/);
    assert.doesNotMatch(note, /Mesa|--headless|libgl/, "desktop advice on a phone");
  }, newProfile(), { noWebGl: true }));

  test("once loaded, the page starts again with the server gone (its service worker)", () => withBrowser(async (browser) => {
    const own = await startSite();
    let closed = false;
    try {
      const game = await openGame(browser, own.url);
      // The worker has kept every file once it is active and controls the page.
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      await reopen(game);
      await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 50, timeout: 30000 });
      await own.close();
      closed = true;
      await reopen(game);
      const state = await dump(game.page);
      assert.equal(state.scene.name, "Game");
      assert.deepEqual(game.errors, []);
    } finally {
      if (!closed) await own.close();
    }
  }));

  test("a phone's unsafe edges (a camera's cut-out, the home bar) stay clear: the game draws and takes taps inside them", () => withBrowser(async (browser) => {
    const page = await browser.newPage();
    const errors = [];
    let shown;
    const boardShown = new Promise((ok) => { shown = ok; });
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
      if (m.text() === READY_LINE) shown();
    });
    page.on("pageerror", (e) => errors.push(String(e)));
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setSafeAreaInsetsOverride",
      { insets: { top: 40, topMax: 40, bottom: 30, bottomMax: 30, left: 0, leftMax: 0, right: 0, rightMax: 0 } });
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await page.goto(site.url, { waitUntil: "load" });
    await withTimeout(boardShown, 60000, () => "the board was not shown");
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { rect: [r.left, r.top, r.width, r.height], buffer: [c.width, c.height] };
    });
    assert.deepEqual(canvas.rect, [0, 40, 360, 570], "the canvas stands inside the safe area");
    assert.deepEqual(canvas.buffer, [720, 1140]);
    assert.deepEqual((await page.evaluate(() => window.kestrune.where("Box"))).screen, [720, 1140],
      "the game's screen is the canvas");
    // The tutorial's first tap, a touch where its pointer shows, lifts the slot it points at.
    const state = await atRest(page);
    const [x, y] = shownPointer(state).position;
    await page.touchscreen.tap(x / 2, 40 + y / 2);
    await changedFrom(page, signature(state));
    assert.ok((await dump(page)).game.slots[0].selected > 0, "the touch lifted the pointed slot");
    assert.deepEqual(errors, []);
  }));

  test("a tall phone (390x844 at ratio 3) shows every slot and the box", () => withBrowser(async (browser) => {
    const game = await openGame(browser, site.url, { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const size = await game.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(size, [1170, 2532]);
    const state = await atRest(game.page);
    const names = [...state.game.slots.keys()].map((i) => `KeySlot_${i}`).concat(["Box"]);
    // The box flies in at the start: looked at once it has stood still for a few frames.
    await game.page.waitForFunction(() => {
      const w = window.kestrune.where("Box");
      const frame = window.kestrune.dump().frame;
      const seen = (window.kkBoxSeen ??= []);
      if (seen.length && seen.at(-1).frame === frame) return false;
      seen.push({ frame, place: JSON.stringify([w.x, w.y, w.why]) });
      return seen.length >= 4 && seen.slice(-4).every((s) => s.place === seen.at(-1).place);
    }, { polling: 50, timeout: 30000 });
    for (const name of names) {
      const where = await game.page.evaluate((n) => window.kestrune.where(n), name);
      assert.ok(where.found, `${name} is in the scene`);
      assert.ok(where.onScreen, `${name} is on screen: ${JSON.stringify(where)}`);
    }
    assert.deepEqual(game.errors, []);
  }));
});
