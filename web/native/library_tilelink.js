// C functions of the browser build that the page carries out (see web/shell.js).
mergeInto(LibraryManager.library, {
  // SDL's sound calls these from its inline JavaScript, which cannot name what it needs.
  tilelink_sync_storage__deps: ['$autoResumeAudioContext', '$dynCall'],
  // Returns once the record's folder is in IndexedDB (1) or could not be put there (0): the
  // game sleeps through the write (Asyncify), so a commit it reports as kept survives a close.
  tilelink_sync_storage: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (!Module['tilelinkSyncStorage']) { wakeUp(1); return; }
      Module['tilelinkSyncStorage'](function (ok) { wakeUp(ok ? 1 : 0); });
    });
  },
});
