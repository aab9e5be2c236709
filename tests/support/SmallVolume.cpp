#include "tests/support/SmallVolume.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace {
sqlite3_vfs* g_real = nullptr;
SmallVolume* g_volume = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};
}  // namespace

// One open file: the real one lives right after it, in the space SQLite gives for both.
struct SmallVolumeFile {
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  static SmallVolumeFile* Of(sqlite3_file* f) { return reinterpret_cast<SmallVolumeFile*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

  // Room for the file to reach `end` bytes.
  static bool Fits(sqlite3_file* f, sqlite3_int64 end) {
    sqlite3_int64 size = 0;
    if (Real(f)->pMethods->xFileSize(Real(f), &size) != SQLITE_OK || end <= size) return true;
    if (g_volume->used() + (end - size) <= g_volume->capacity_) return true;
    ++g_volume->refused_;
    return false;
  }
  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (!Fits(f, offset + amount)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (!Fits(f, size)) return SQLITE_FULL;
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
};

namespace {

const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return SmallVolumeFile::Real(f)->pMethods; }

void FillMethods() {
  using F = SmallVolumeFile;
  g_methods.iVersion = 3;
  g_methods.xClose = [](sqlite3_file* f) { return RealMethods(f)->xClose(F::Real(f)); };
  g_methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return RealMethods(f)->xRead(F::Real(f), p, n, o);
  };
  g_methods.xWrite = F::Write;
  g_methods.xTruncate = F::Truncate;
  g_methods.xSync = [](sqlite3_file* f, int flags) { return RealMethods(f)->xSync(F::Real(f), flags); };
  g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
    return RealMethods(f)->xFileSize(F::Real(f), size);
  };
  g_methods.xLock = [](sqlite3_file* f, int lock) { return RealMethods(f)->xLock(F::Real(f), lock); };
  g_methods.xUnlock = [](sqlite3_file* f, int lock) { return RealMethods(f)->xUnlock(F::Real(f), lock); };
  g_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
    return RealMethods(f)->xCheckReservedLock(F::Real(f), out);
  };
  g_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
    return RealMethods(f)->xFileControl(F::Real(f), op, arg);
  };
  g_methods.xSectorSize = [](sqlite3_file* f) { return RealMethods(f)->xSectorSize(F::Real(f)); };
  g_methods.xDeviceCharacteristics = [](sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(F::Real(f)); };
  g_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return RealMethods(f)->xShmMap(F::Real(f), page, size, extend, p);
  };
  g_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
    return RealMethods(f)->xShmLock(F::Real(f), offset, n, flags);
  };
  g_methods.xShmBarrier = [](sqlite3_file* f) { RealMethods(f)->xShmBarrier(F::Real(f)); };
  g_methods.xShmUnmap = [](sqlite3_file* f, int del) { return RealMethods(f)->xShmUnmap(F::Real(f), del); };
  g_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return RealMethods(f)->xFetch(F::Real(f), o, n, p);
  };
  g_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
    return RealMethods(f)->xUnfetch(F::Real(f), o, p);
  };
}

// The file system itself: the real one's, with each file wrapped as it opens.
void FillVfs() {
  g_vfs = *g_real;
  g_vfs.pNext = nullptr;
  g_vfs.zName = "arena-small-volume";
  g_vfs.szOsFile = static_cast<int>(sizeof(SmallVolumeFile)) + g_real->szOsFile;
  g_vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = SmallVolumeFile::Of(f);
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    file->base.pMethods = file->real()->pMethods ? &g_methods : nullptr;
    return rc;
  };
  g_vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); };
  g_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
  };
  g_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
  };
  g_vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); };
  g_vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); };
  g_vfs.xDlSym = [](sqlite3_vfs*, void* lib, const char* sym) { return g_real->xDlSym(g_real, lib, sym); };
  g_vfs.xDlClose = [](sqlite3_vfs*, void* lib) { g_real->xDlClose(g_real, lib); };
  g_vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); };
  g_vfs.xSleep = [](sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); };
  g_vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); };
  g_vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); };
  g_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); };
  g_vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
    return g_real->xSetSystemCall(g_real, name, p);
  };
  g_vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return g_real->xGetSystemCall(g_real, name); };
  g_vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return g_real->xNextSystemCall(g_real, name); };
}

}  // namespace

SmallVolume::SmallVolume(std::filesystem::path folder, std::int64_t capacity)
    : folder_(std::move(folder)), capacity_(capacity) {
  if (g_volume) throw std::logic_error("one small volume at a time");
  sqlite3_initialize();
  g_real = sqlite3_vfs_find(nullptr);
  if (!g_real || g_real->iVersion < 3) throw std::logic_error("SQLite has no default file system to wrap");
  FillMethods();
  FillVfs();
  g_volume = this;
  sqlite3_vfs_register(&g_vfs, 1);
}

SmallVolume::~SmallVolume() {
  sqlite3_vfs_unregister(&g_vfs);
  sqlite3_vfs_register(g_real, 1);
  g_volume = nullptr;
}

std::int64_t SmallVolume::used() const {
  std::int64_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.is_regular_file(ec)) total += static_cast<std::int64_t>(entry.file_size(ec));
  return total;
}

}  // namespace testing_support
