// Runs in the page before the game starts. The store folder (/data) lives on IndexedDB: it is read
// back before main() runs, and copied out after every committed write of the settings store
// (Module.brawlerPersist, called by the game). A copy asked for while one runs follows it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('brawler-store');
  FS.syncfs(true, function (err) {
    if (err) storageRefused('read back', err);
    removeRunDependency('brawler-store');
  });
});

// Storage blocked (private browsing, a refused site permission, a full quota): the game plays on
// from memory, and the player is told once that progress will not be kept.
var storageRefusals = 0;
function storageRefused(what, err) {
  if (storageRefusals++) return;  // every save after it is refused alike
  console.warn('the browser refused to ' + what + ' the profile (' + err + '): progress is kept in memory only');
  if (typeof Module.brawlerNotice === 'function')
    Module.brawlerNotice('storage', 'This browser is not letting the game keep its data here ' +
                        '(private browsing or blocked storage): your progress will not be kept after this visit.');
}

Module.brawlerPersistState = { running: false, again: false, copies: 0 };
Module.brawlerPersist = function () {
  var s = Module.brawlerPersistState;
  if (s.running) { s.again = true; return; }
  s.running = true;
  FS.syncfs(false, function (err) {
    s.running = false;
    if (err) storageRefused('save', err);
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

// The text element over the game's text field (text_field_web.cpp tells where the field is).
Module.brawlerPlaceTextField = (function () {
  var input = null, ending = false;
  function call(name, types, args) { Module.ccall(name, null, types, args); }
  function make() {
    input = document.createElement('input');
    input.id = 'text-field';
    input.type = 'text';
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('enterkeyhint', 'done');
    // Its keys are the element's own: the game's keyboard handler must not see them twice.
    ['keydown', 'keypress', 'keyup'].forEach(function (t) {
      input.addEventListener(t, function (e) { e.stopPropagation(); });
    });
    input.addEventListener('keydown', function (e) {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      call('brawler_text_field_end', ['number'], [1]);
      ending = true;
      input.blur();
      ending = false;
    });
    input.addEventListener('focus', function () {
      input.classList.add('editing');
      call('brawler_text_field_focus', [], []);
    });
    input.addEventListener('input', function () { call('brawler_text_field_input', ['string'], [input.value]); });
    input.addEventListener('blur', function () {
      input.classList.remove('editing');
      if (!ending) call('brawler_text_field_end', ['number'], [0]);
    });
    document.body.appendChild(input);
  }
  // `what`: "x y width height limit focused text" in drawable pixels from the bottom-left
  // corner, or empty when no field is in reach.
  return function (what) {
    if (!input) make();
    if (!what) {
      if (document.activeElement === input) input.blur();
      input.style.display = 'none';
      return;
    }
    var parts = what.split(' '), n = parts.slice(0, 6).map(Number), text = parts.slice(6).join(' ');
    var c = Module.canvas, r = c.getBoundingClientRect(), per = r.width / c.width;
    input.style.left = r.left + n[0] * per + 'px';
    input.style.top = r.top + (c.height - n[1] - n[3]) * per + 'px';
    input.style.width = n[2] * per + 'px';
    input.style.height = n[3] * per + 'px';
    input.style.borderRadius = n[3] * per * 0.3 + 'px';
    // 16 px at least: a phone zooms into smaller text fields.
    input.style.fontSize = Math.max(16, Math.round(n[3] * per * 0.42)) + 'px';
    if (n[4] > 0) input.maxLength = n[4]; else input.removeAttribute('maxlength');
    if (input.value !== text) input.value = text;
    input.style.display = 'block';
    // The game let go of the field (a popup, Enter handled by the game): so does the element.
    if (!n[5] && document.activeElement === input) { ending = true; input.blur(); ending = false; }
  };
})();
