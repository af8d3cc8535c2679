// The page around the game: hands the canvas to it, shows what it says (ready, a refused
// storage, a failed start), pauses it while the page is hidden, offers window.kestrune to the
// page's own scripts and registers the service worker that lets it start again offline.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const notice = document.getElementById("notice");
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  function show(text) {
    notice.textContent = text;
    notice.style.display = "block";
  }

  // The game's code is fetched and compiled from here, while the browser is still reading the
  // game's script: the two together are most of the page's start. A server that gives the wasm
  // another type than application/wasm gets the slower way, from its bytes.
  const wasmFile = "kestrune-keys.wasm";
  const compiled = (async () => {
    if (WebAssembly.compileStreaming) {
      try {
        return await WebAssembly.compileStreaming(fetch(wasmFile, { credentials: "same-origin" }));
      } catch (e) {
        console.warn("kestrune-keys: compiling the game while it downloads failed (" + e + "); compiling it whole");
      }
    }
    const response = await fetch(wasmFile, { credentials: "same-origin" });
    if (!response.ok) throw new Error(wasmFile + ": " + response.status + " " + response.statusText);
    return WebAssembly.compile(await response.arrayBuffer());
  })();

  window.Module = {
    canvas: canvas,
    // The game's script hands over its imports; the module compiled above gets them.
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => {
          loading.style.display = "none";
          show("The game could not start: its code did not load (" + e + ").");
        });
      return {};
    },
    print: (line) => {
      // The moment of the readiness line, since the navigation began (for the benchmark).
      if (line === "kestrune-keys: board shown") window.kkBoardShownAt = performance.now();
      console.log(line);
    },
    printErr: (line) => console.warn(line),
    kkSay: (kind, text) => {
      if (kind === "ready") {
        loading.style.display = "none";
        resolveReady();
      } else if (kind === "storage-refused") {
        show("This browser does not let the game keep its save here (" + text +
             "). You can play on, but progress will be lost when the page closes.");
      } else if (kind === "failed") {
        loading.style.display = "none";
        show("The game could not start: " + text);
      }
    },
    kkShowStorageProblem: (text) => {
      show("The browser did not store the latest progress (" + text + "). Play on; it is tried again after the next move.");
    },
    kkOnSaveStored: () => {
      if (notice.dataset.kind !== "refused") notice.style.display = "none";
    },
  };

  function call(name, returns, types, args) {
    if (!window.Module.calledRun) throw new Error("kestrune-keys has not started yet");
    return window.Module.ccall(name, returns, types, args);
  }

  // For the page's own scripts and tests: the state dump, and the headless scripts' commands.
  window.kestrune = {
    ready: ready,
    dump: () => JSON.parse(call("kk_web_dump", "string", [], [])),
    run: (commands) => JSON.parse(call("kk_web_run", "string", ["string"], [String(commands)])),
    where: (name) => JSON.parse(call("kk_web_where", "string", ["string"], [String(name)])),
    // The benchmark's frame timing: measureFrames(true) starts (again), frameStats() reads it.
    measureFrames: (on) => call("kk_web_measure_frames", null, ["number"], [on ? 1 : 0]),
    frameStats: () => JSON.parse(call("kk_web_frame_stats", "string", [], [])),
    // Whether something the game saved has not reached the browser's storage yet.
    savePending: () => call("kk_web_save_pending", "number", [], []) !== 0,
  };

  // A hidden page is an app in the background: the game pauses (and saves), and goes on when
  // the page is shown again.
  function visibility() {
    if (window.Module.calledRun) window.Module.ccall("kk_web_page_hidden", null, ["number"], [document.hidden ? 1 : 0]);
  }
  document.addEventListener("visibilitychange", visibility);
  window.addEventListener("pagehide", () => {
    if (window.Module.calledRun) window.Module.ccall("kk_web_page_hidden", null, ["number"], [1]);
  });

  // No page scrolling, zooming or long-press menus over the game.
  const stop = (e) => e.preventDefault();
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  window.addEventListener("error", (e) => show("The game stopped: " + e.message));

  // Once the board is up, so that the worker's copying of the files does not compete with the
  // first start.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    ready.then(() => navigator.serviceWorker.register("sw.js"))
      .catch((e) => console.warn("kestrune-keys: no offline start: " + e));
  }
})();
