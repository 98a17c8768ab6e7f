// C functions of the browser build that the page carries out (see web/shell.js).
mergeInto(LibraryManager.library, {
  // SDL's sound calls these from its inline JavaScript, which cannot name what it needs.
  tilelink_sync_storage__deps: ['$autoResumeAudioContext', '$dynCall'],
  tilelink_sync_storage: function () {
    if (Module['tilelinkSyncStorage']) Module['tilelinkSyncStorage']();
  },
});
