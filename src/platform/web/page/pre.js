// Runs in the page before the game starts. The store folder (/data) lives on IndexedDB: it is read
// back before main() runs, and copied out after every committed write of the settings store
// (Module.brawlerPersist, called by the game). A copy asked for while one runs follows it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('brawler-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('the saved profile could not be read back: ' + err);
    removeRunDependency('brawler-store');
  });
});

Module.brawlerPersistState = { running: false, again: false, copies: 0 };
Module.brawlerPersist = function () {
  var s = Module.brawlerPersistState;
  if (s.running) { s.again = true; return; }
  s.running = true;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) console.error('the profile could not be saved in the browser: ' + err);
    else s.copies++;
    if (s.again) { s.again = false; Module.brawlerPersist(); }
  });
};
// True when every write so far has reached IndexedDB.
Module.brawlerSaved = function () {
  var s = Module.brawlerPersistState;
  return !s.running && !s.again;
};
// The game's state (the same JSON as --dump-state), for the page's test driver.
Module.brawlerState = function () {
  return JSON.parse(Module.UTF8ToString(Module._brawler_state_dump()));
};
// Where a shown button labelled `label` is, in CSS pixels from the canvas's top-left corner, or null.
Module.brawlerButton = function (label) {
  var text = Module.ccall('brawler_find_button', 'string', ['string'], [label]);
  if (!text) return null;
  var xy = text.split(' ').map(Number), c = Module.canvas, r = c.getBoundingClientRect();
  var perPixel = r.width / c.width;
  return { x: r.left + xy[0] * perPixel, y: r.top + (c.height - xy[1]) * perPixel };
};
