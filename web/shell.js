// The page's side of the game: options from the address, the record kept in IndexedDB, the
// loading bar, the back button, sound on the first touch and frame timings for the tests.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var args = ['--resources', '/Resources', '--data', '/data'];
  if (params.get('level')) args.push('--level', params.get('level'));
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('skin')) args.push('--skin', params.get('skin'));
  if (params.get('script')) args.push('--script', '/tmp/page-script.txt');
  if (params.has('fps')) args.push('--fps');
  if (params.has('autoplay')) args.push('--autoplay');
  if (params.has('campaign')) args.push('--campaign');
  if (params.get('plugindemo')) args.push('--plugin-demo', params.get('plugindemo'));
  if (params.get('levelfile')) args.push('--level-file', '/tmp/page-level.json');

  var canvas = document.getElementById('canvas');
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');
  var loading = document.getElementById('loading');

  // Writes to /data live in memory until synced. The game waits in every SQLite sync until a
  // write to IndexedDB that began after it finishes (callback(true)); syncs never overlap, one
  // asked for while another runs follows it, and a write IndexedDB fails three times over is
  // reported to the waiting game as a failed sync.
  var storage = { requested: 0, done: 0, failed: 0, running: false, tries: 0, waiting: [] };
  function syncStorage(callback) {
    var want = ++storage.requested;
    if (callback) storage.waiting.push({ want: want, callback: callback });
    if (!storage.running) runSync();
  }
  function runSync() {
    storage.running = true;
    var upTo = storage.requested;
    FS.syncfs(false, function (err) {
      storage.running = false;
      var ready;
      if (err) {
        storage.failed++;
        if (++storage.tries >= 3) {
          console.warn('tilelink: the record could not be written to IndexedDB: ' + err);
          storage.tries = 0;
          ready = storage.waiting.map(function (w) { return [w, false]; });
          storage.waiting = [];
          finish(ready);
          return;
        }
      } else {
        storage.tries = 0;
        storage.done = upTo;
      }
      ready = storage.waiting.filter(function (w) { return w.want <= storage.done; })
        .map(function (w) { return [w, true]; });
      storage.waiting = storage.waiting.filter(function (w) { return w.want > storage.done; });
      if (storage.done < storage.requested) runSync();
      finish(ready);
    });
  }
  // The waiting game resumes last: it may sync again at once. A game that slept before its frame
  // loop began hands the page over to that loop by throwing 'unwind', as its start does.
  function finish(ready) {
    ready.forEach(function (r) {
      try {
        r[0].callback(r[1]);
      } catch (e) {
        if (e !== 'unwind') throw e;
      }
    });
  }

  // Times are from the page's navigation start (performance.now()); firstFrameMs from this script.
  var stats = { started: performance.now(), firstFrameMs: 0, frames: 0, work: [], marks: {} };
  function mark(name) { if (!(name in stats.marks)) stats.marks[name] = performance.now(); }
  var frameStart = 0;

  var Module = {
    arguments: args,
    canvas: canvas,
    tilelinkStorage: storage,
    tilelinkStats: stats,
    tilelinkSyncStorage: syncStorage,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      mark('preRun');
      // Making the sound's context takes a fifth of a second in some browsers: here it overlaps
      // the downloads and the compile instead of holding up the first frame (SDL takes it over).
      var Context = window.AudioContext || window.webkitAudioContext;
      Module.SDL2 = Module.SDL2 || {};
      if (Context && !Module.SDL2.audioContext) {
        try { Module.SDL2.audioContext = new Context(); } catch (e) { /* SDL tries again, or plays silent */ }
      }
      mark('sound');
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      if (params.get('script')) FS.writeFile('/tmp/page-script.txt', params.get('script'));
      if (params.get('frametimes')) ENV.TILELINK_FRAME_TIMES = params.get('frametimes');
      if (params.get('renderer')) ENV.SDL_RENDER_DRIVER = params.get('renderer');
      // A level file named in the address (a path on this site) is fetched before the game starts.
      if (params.get('levelfile')) {
        Module.addRunDependency('tilelink-level-file');
        fetch(params.get('levelfile')).then(function (r) { return r.ok ? r.text() : Promise.reject(r.status); })
          .then(function (text) { FS.writeFile('/tmp/page-level.json', text); },
                function (e) { console.warn('tilelink: level file ' + params.get('levelfile') + ': ' + e); })
          .then(function () { Module.removeRunDependency('tilelink-level-file'); });
      }
      Module.addRunDependency('tilelink-record');
      FS.syncfs(true, function (err) {
        if (err) console.warn('tilelink: the saved record could not be read: ' + err);
        mark('recordRead');
        Module.removeRunDependency('tilelink-record');
      });
    }],
    onRuntimeInitialized: function () { mark('main'); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) statusText.textContent = text.replace(/\s*\(.*\)$/, '') || 'Loading…';
    },
    preMainLoop: function () { frameStart = performance.now(); mark('loop'); },
    postMainLoop: function () {
      var now = performance.now();
      if (stats.frames === 0) {
        stats.firstFrameMs = now - stats.started;
        mark('firstFrame');
        loading.style.display = 'none';
      }
      stats.frames++;
      if (stats.work.length < 100000) stats.work.push(now - frameStart);
    },
    onAbort: function (what) { statusText.textContent = 'The game stopped: ' + what; loading.style.display = ''; },
  };
  window.Module = Module;

  // Sound may start only after the player touches the page.
  function resumeSound() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true });
  });

  // The browser's back button (or a phone's back gesture) is the game's back key: one history
  // entry is kept on top, and stepping back from it presses back and puts it back.
  history.replaceState({ tilelink: 'base' }, '');
  history.pushState({ tilelink: 'top' }, '');
  window.addEventListener('popstate', function () {
    if (Module['_tilelink_back']) Module['_tilelink_back']();
    history.pushState({ tilelink: 'top' }, '');
  });

  // Leaving the page or hiding it: whatever is in memory goes to IndexedDB.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && window.FS && !storage.running) syncStorage();
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !params.has('nosw')) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('tilelink: no offline copy: ' + e); });
  }
})();
