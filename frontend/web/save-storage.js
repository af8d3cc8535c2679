// The save's folder in the browser's storage (emscripten's IDBFS). Its database opens while the
// game's code still compiles; its files are read back as soon as the game's memory exists (the
// page's file system keeps them there), and the game's main waits for that (a run dependency),
// then finds the player's save in the folder. WebSaveSync starts it itself when nothing started
// it before main.
// Module.kkStorage.state: 0 reading, 1 read, 2 refused (the folder stays in memory).
Module["kkStartStorage"] = function (folder) {
  if (Module["kkStorage"]) return;
  var s = Module["kkStorage"] = {state: 0, refusal: "", writing: false, written: 0};
  var refuse = function (why) {
    s.refusal = String(why && why.message ? why.message : why);
    try { FS.unmount(folder); } catch (e) {}
    try { FS.mkdir(folder); } catch (e) {}
    s.state = 2;
  };
  try { FS.mkdir(folder); } catch (e) {}
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    refuse(e);
    return;
  }
  var opened = false, waiting = false;
  var readBack = function () {
    FS.syncfs(true, function (error) {
      if (error) refuse(error); else s.state = 1;
      removeRunDependency("kk-save");
    });
  };
  // Added as the read begins: a dependency added earlier would hold back the moment it runs in.
  var read = function () {
    addRunDependency("kk-save");
    if (opened) readBack(); else waiting = true;
  };
  // A failure to open is the read's to report: it tries again and says why.
  IDBFS.getDB(folder, function () {
    opened = true;
    if (waiting) readBack();
  });
  if (typeof HEAP8 !== "undefined" && HEAP8) read();
  else Module["preRun"] = [].concat(Module["preRun"] || [], read);
};
Module["preInit"] = [].concat(Module["preInit"] || [], function () {
  Module["kkStartStorage"]("/save");
});
