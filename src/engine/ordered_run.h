#pragma once
// RunInOrder: independent pieces of work done on several threads whose results
// are taken in index order on the calling thread, so what the caller builds
// from them is the same as from a run on one thread.

#include <functional>

namespace kvf {

// The number of worker threads to use for `requested` (0: one per core, at
// least one).
int WorkerThreads(int requested);

// Runs compute(worker, index) for every index in [0, count) on `threads`
// threads (worker numbers 0 to threads - 1) and hands each index to
// take(index) on the calling thread in ascending order, as soon as it is
// done. take returning false stops the run: no further index is started.
// An exception from compute is raised from this call when its index is
// taken; one from take is raised at once. Every thread has finished when
// this returns, whichever way.
void RunInOrder(int count, int threads, const std::function<void(int worker, int index)>& compute,
                const std::function<bool(int index)>& take);

} // namespace kvf
