#include "engine/ordered_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kvf {

int WorkerThreads(int requested) {
    if (requested > 0)
        return requested;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

namespace {

// What the threads share: the next index to start, which are done, and the
// stop signal.
class Board {
public:
    explicit Board(int count)
        : done_(static_cast<size_t>(count), false), errors_(static_cast<size_t>(count)) {}

    // The next index to compute, or -1 when there is none or the run stopped.
    int Next(int count) {
        if (stopped_.load())
            return -1;
        const int index = next_.fetch_add(1);
        return index < count ? index : -1;
    }
    void Finish(int index, std::exception_ptr error) {
        {
            std::lock_guard lock(mutex_);
            done_[static_cast<size_t>(index)] = true;
            errors_[static_cast<size_t>(index)] = std::move(error);
        }
        changed_.notify_all();
    }
    // Waits until `index` is done and returns its error, if any.
    std::exception_ptr Wait(int index) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_[static_cast<size_t>(index)]; });
        return errors_[static_cast<size_t>(index)];
    }
    void Stop() { stopped_.store(true); }

private:
    std::atomic<int> next_{0};
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> done_;
    std::vector<std::exception_ptr> errors_;
};

// Joins the threads when the run ends, also when take raised.
class Crew {
public:
    explicit Crew(Board& board) : board_(board) {}
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;
    ~Crew() {
        board_.Stop();
        for (std::thread& t : threads_)
            t.join();
    }
    std::vector<std::thread>& Threads() { return threads_; }

private:
    Board& board_;
    std::vector<std::thread> threads_;
};

} // namespace

void RunInOrder(int count, int threads, const std::function<void(int worker, int index)>& compute,
                const std::function<bool(int index)>& take) {
    if (count <= 0)
        return;
    Board board(count);
    Crew crew(board);
    for (int w = 0; w < std::min(threads, count); ++w)
        crew.Threads().emplace_back([&, w] {
            for (int index = board.Next(count); index >= 0; index = board.Next(count)) {
                std::exception_ptr error;
                try {
                    compute(w, index);
                } catch (...) {
                    error = std::current_exception();
                }
                board.Finish(index, std::move(error));
            }
        });
    for (int index = 0; index < count; ++index) {
        if (std::exception_ptr error = board.Wait(index))
            std::rethrow_exception(error);
        if (!take(index))
            return;
    }
}

} // namespace kvf
