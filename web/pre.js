// The page's side of the program (runs inside the program's own script, before main): the data
// folder on the browser's persistent storage, its writes, and the page being hidden or closed.
// The page (index.html) may set Module.qlNotice(text) to show a line to the player.
(function () {
  var SAVE = '/save';
  var saving = false, again = false, againNow = false, timer = null, last = 0, told = false;
  var MIN_GAP_MS = 250;  // at most four writes a second

  function notice(text) {
    if (told) return;
    told = true;
    err('Progress cannot be saved: ' + text);
    if (Module.qlNotice) Module.qlNotice('Progress cannot be saved: ' + text + '. The game plays on.');
  }

  function write() {
    timer = null;
    if (Module.qlStorageProblem) return;
    saving = true;
    last = Date.now();
    FS.syncfs(false, function (e) {
      saving = false;
      if (e) notice(describe(e));
      if (again) {
        var now = againNow;
        again = againNow = false;
        Module.qlSaveStorage(now);
      }
    });
  }

  function describe(e) {
    var name = (e && (e.name || (e.target && e.target.error && e.target.error.name))) || String(e);
    if (e && e.message) name += ': ' + e.message;
    if (/Quota/i.test(name)) return 'the browser\'s storage is full';
    return 'the browser refused its storage (' + name + ')';
  }

  // now: write at once (the page is going away); else coalesce to a few writes a second.
  Module.qlSaveStorage = function (now) {
    if (Module.qlStorageProblem) return;
    if (saving) {
      // Written after the one in flight; a page going away still wants it at once.
      again = true;
      againNow = againNow || now;
      return;
    }
    var wait = MIN_GAP_MS - (Date.now() - last);
    if (now || wait <= 0) {
      if (timer) clearTimeout(timer);
      write();
    } else if (!timer) {
      timer = setTimeout(write, wait);
    }
  };

  // The saved progress folder, from the browser's storage, before main.
  function mountSave() {
    var idb = null;
    try {
      idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {}
    if (!idb) {
      Module.qlStorageProblem = 'this browser keeps no storage for the page (private browsing?)';
      notice(Module.qlStorageProblem);
      return;
    }
    FS.mount(IDBFS, {}, SAVE);
    addRunDependency('ql-save');
    FS.syncfs(true, function (e) {
      if (e) {
        Module.qlStorageProblem = describe(e);
        notice(Module.qlStorageProblem);
      }
      removeRunDependency('ql-save');
    });
    // Ask the browser not to evict the progress under storage pressure (a no-op where refused).
    try {
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    } catch (e) {}
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(SAVE);
    // Two tabs on one store would each write back their own stale copy over the other's progress:
    // the first tab holds the store for its life, a second one says so and does not start.
    var locks = typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request;
    if (!locks) {
      mountSave();
      return;
    }
    addRunDependency('ql-lock');
    navigator.locks.request('quarantine-line-progress', { ifAvailable: true }, function (lock) {
      if (!lock) {
        err('Quarantine Line is already open in another tab or window: this one does not start.');
        if (Module.qlBlocked)
          Module.qlBlocked('Already playing in another tab',
                           'Quarantine Line is open in another tab or window, which holds your progress. ' +
                           'Close it there, then try again here.');
        return;
      }
      mountSave();
      removeRunDependency('ql-lock');
      return new Promise(function () {});  // held until the page goes away
    });
  });

  // For automated tests: a question about the running game, answered as an object.
  Module.qlProbe = function (request) {
    if (!runtimeInitialized || !Module._ql_probe) return null;
    var n = lengthBytesUTF8(request) + 1;
    var p = _malloc(n);
    stringToUTF8(request, p, n);
    var answer = UTF8ToString(Module._ql_probe(p));
    _free(p);
    return JSON.parse(answer);
  };

  function hidden() {
    if (Module._ql_page_hidden && runtimeInitialized) Module._ql_page_hidden();
  }
  function shown() {
    if (Module._ql_page_shown && runtimeInitialized) Module._ql_page_shown();
  }
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') hidden();
      else shown();
    });
    window.addEventListener('pagehide', hidden);
  }
})();
