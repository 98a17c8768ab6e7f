#pragma once
// One count of heap allocations for every benchmark: malloc, calloc and realloc are wrapped
// (operator new reaches them too), so every allocation of the program passes through it. A
// sanitizer brings its own allocator; under one nothing is counted and Counted() says so.

#include <benchmark/benchmark.h>

namespace bench {

// Allocations made by the whole program since it started (every thread).
long HeapAllocations();
// False when the allocator is not ours to count (sanitizer builds).
bool HeapCounted();

// While on, each allocation prints its call stack to standard error, for the first N set in
// TILELINK_HEAP_TRACE=N (none when unset): where an allocation counted below comes from.
void TraceAllocations(bool on);

// Runs the benchmark loop over `body` and reports the allocations per iteration as `name`.
template <class F>
void CountAllocations(benchmark::State& state, F&& body, const char* name = "allocs") {
  const long before = HeapAllocations();
  TraceAllocations(true);
  for (auto _ : state) body();
  TraceAllocations(false);
  state.counters[name] = benchmark::Counter(static_cast<double>(HeapAllocations() - before),
                                            benchmark::Counter::kAvgIterations);
  if (!HeapCounted()) state.SetLabel("heap not counted under a sanitizer");
}

}  // namespace bench
