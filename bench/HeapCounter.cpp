/*
 * Replaces the C allocation functions for the whole program, so that each malloc, calloc or
 * realloc call adds one to a shared counter before glibc does the work. Callers read the counter
 * before and after a stretch of work and take the difference. While tracing is on, the same call
 * first writes its stack to standard error, until the budget read from the environment is spent.
 * Under AddressSanitizer the wrappers are left out and the counter stays at zero.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include <execinfo.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TILELINK_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILELINK_COUNT_HEAP 0
#endif
#endif
#ifndef TILELINK_COUNT_HEAP
#define TILELINK_COUNT_HEAP 1
#endif

namespace {
std::atomic<long> gHeapCalls{0};
std::atomic<bool> gTracing{false};
long gTraceLeft = -1;  // -1: not read from the environment yet
// Set while this thread prints a stack: an allocation made by the printing itself comes back into
// Trace() and returns at once instead of recursing. It is still counted.
thread_local bool tInTrace = false;

void Trace() {
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace || gTraceLeft == 0) return;
  tInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kLine[] = "-- allocation:\n";
  (void)!write(2, kLine, sizeof kLine - 1);
  // Writes straight to the descriptor; backtrace_symbols would return its strings in malloc'd
  // memory.
  backtrace_symbols_fd(frames, n, 2);
  --gTraceLeft;
  tInTrace = false;
}
}  // namespace

namespace bench {
long HeapAllocations() { return gHeapCalls.load(std::memory_order_relaxed); }
bool HeapCounted() { return TILELINK_COUNT_HEAP != 0; }
// The variable is read on the first call only, so one budget is shared by all later on/off pairs.
void TraceAllocations(bool on) {
  if (gTraceLeft < 0) {
    const char* n = std::getenv("TILELINK_HEAP_TRACE");
    gTraceLeft = n ? std::atol(n) : 0;
    if (gTraceLeft > 0) {  // backtrace allocates once, when first used: not while tracing
      void* warm[2];
      backtrace(warm, 2);
    }
  }
  gTracing.store(on && gTraceLeft > 0, std::memory_order_relaxed);
}
}  // namespace bench

#if TILELINK_COUNT_HEAP
// Wrappers around glibc's own allocator entry points.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}
extern "C" void* malloc(size_t n) {
  gHeapCalls.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t s) {
  gHeapCalls.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return __libc_calloc(n, s);
}
extern "C" void* realloc(void* p, size_t n) {
  gHeapCalls.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return __libc_realloc(p, n);
}
// Not counted: the total is of calls made, not of live blocks, and never goes down here.
extern "C" void free(void* p) { __libc_free(p); }
#endif
