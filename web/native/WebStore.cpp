// The browser build keeps the player record in a folder mounted from IndexedDB (the page mounts
// it before main). Files there live in memory until the folder is synced, so every time SQLite
// makes a write durable (xSync, at each commit) the folder is written to IndexedDB, and the sync
// returns only once that write has finished: SQLite's ordering of syncs then holds for what
// IndexedDB keeps, and a commit is kept when it returns. A write that IndexedDB refuses is a
// failed sync, so the commit fails instead of being reported as kept. The default VFS is
// wrapped for that before anything opens a database.

#include <sqlite3.h>

extern "C" int tilelink_sync_storage(void);  // web/native/library_tilelink.js

namespace {

sqlite3_vfs gWrapped;
const sqlite3_io_methods* gBaseMethods = nullptr;
sqlite3_io_methods gMethods;

struct alignas(8) File {
  sqlite3_file base;  // the wrapped VFS's file follows in the same allocation
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

int Close(sqlite3_file* f) { return Inner(f)->pMethods ? Inner(f)->pMethods->xClose(Inner(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s) { return Inner(f)->pMethods->xTruncate(Inner(f), s); }
int Sync(sqlite3_file* f, int flags) {
  const int rc = Inner(f)->pMethods->xSync(Inner(f), flags);
  if (rc != SQLITE_OK) return rc;
  return tilelink_sync_storage() ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Inner(f)->pMethods->xFileSize(Inner(f), s); }
int Lock(sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); }
int Unlock(sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Inner(f)->pMethods->xFileControl(Inner(f), op, a); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int p, int s, int e, void volatile** m) {
  return Inner(f)->pMethods->xShmMap(Inner(f), p, s, e, m);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return Inner(f)->pMethods->xShmUnmap(Inner(f), d); }

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  sqlite3_file* inner = Inner(f);
  const int rc = base->xOpen(base, name, inner, flags, outFlags);
  f->pMethods = nullptr;
  if (!inner->pMethods) return rc;
  if (!gBaseMethods) {
    gBaseMethods = inner->pMethods;
    gMethods = sqlite3_io_methods{
        inner->pMethods->iVersion, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock,
        CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
        ShmUnmap, nullptr, nullptr};
    if (gMethods.iVersion > 2) gMethods.iVersion = 2;  // no memory-mapped reads through the wrapper
  }
  f->pMethods = &gMethods;
  return rc;
}

struct Install {
  Install() {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base) return;
    gWrapped = *base;
    gWrapped.zName = "tilelink-idb";
    gWrapped.pAppData = base;
    gWrapped.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    gWrapped.xOpen = Open;
    sqlite3_vfs_register(&gWrapped, 1);
  }
} gInstall;

}  // namespace
