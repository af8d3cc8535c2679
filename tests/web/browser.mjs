// Debian's chromium, headless with its software WebGL, driven through puppeteer-core (which
// brings no browser of its own). KK_CHROMIUM names another chromium.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export function chromiumPath() {
  const candidates = [process.env.KK_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"].filter(Boolean);
  const found = candidates.find((p) => existsSync(p));
  if (!found) throw new Error("no chromium found (apt-get install chromium, or set KK_CHROMIUM)");
  return found;
}

// A browser with a profile of its own (the page's storage lives there), kept between launches
// when the same profile folder is passed again.
// `soundBeforeTap`: false keeps the browser's own rule that a page's sound waits for the
// player's first gesture.
// `noWebGl`: a browser that offers pages no WebGL (switched off, or too old a phone).
export async function launch(profile, { soundBeforeTap = true, noWebGl = false } = {}) {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--no-default-browser-check", "--disable-quic"];
  if (noWebGl) args.push("--disable-3d-apis", "--disable-webgl");
  if (soundBeforeTap) args.push("--autoplay-policy=no-user-gesture-required");
  // Chromium's sandbox cannot start as root; a user's run keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
}

export function newProfile() {
  const dir = mkdtempSync(join(tmpdir(), "kk-browser-"));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

export const READY_LINE = "kestrune-keys: board shown";

// Opens the game and waits for its readiness line (the first frame that shows the board);
// collects what the console calls errors.
export async function openGame(browser, url, viewport = { width: 540, height: 960, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  const errors = [];
  const lines = [];
  let shown;
  const boardShown = new Promise((ok) => { shown = ok; });
  page.on("console", (m) => {
    lines.push(m.text());
    if (m.type() === "error") errors.push(m.text());
    if (m.text() === READY_LINE) shown();
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load" });
  await withTimeout(boardShown, 60000, () => `the board was not shown; the console said:\n${lines.join("\n")}`);
  return { page, errors, lines };
}

export async function reopen(game) {
  let shown;
  const boardShown = new Promise((ok) => { shown = ok; });
  const listener = (m) => { if (m.text() === READY_LINE) shown(); };
  game.page.on("console", listener);
  await game.page.reload({ waitUntil: "load" });
  await withTimeout(boardShown, 60000, () => "the board was not shown after the reload");
  game.page.off("console", listener);
}

export function withTimeout(promise, ms, message) {
  let timer;
  const limit = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(message())), ms); });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}
