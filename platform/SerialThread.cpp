/*
 * A single mutex guards the queue, the flags and the stored failure. The worker and the callers of
 * Wait sleep on the same condition variable, each with its own predicate, hence notify_all
 * throughout.
 */
#include "platform/SerialThread.h"

namespace sn {

// thread_ is declared last, so the members Loop uses exist before it starts.
SerialThread::SerialThread() : thread_([this] { Loop(); }) {}

SerialThread::~SerialThread()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SerialThread::Post(std::function<void()> task)
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

void SerialThread::Wait()
{
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return tasks_.empty() && !running_; });
    if (failure_) {
        const std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

bool SerialThread::Idle()
{
    const std::lock_guard<std::mutex> hold(lock_);
    return tasks_.empty() && !running_;
}

void SerialThread::Loop()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [this] { return !tasks_.empty() || stopping_; });
        if (tasks_.empty())
            return; // stopping, and nothing is left to run
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // With A, B, C posted and B throwing, C is popped and dropped here; without the notify,
        // Wait could sleep on after the queue empties.
        if (failure_) {
            changed_.notify_all(); // an earlier task failed: Wait reports it, these are dropped
            continue;
        }
        // Set before unlocking, or Wait would see an empty queue and return mid-task.
        running_ = true;
        hold.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        task = nullptr; // what it holds (a page's steps) goes now, on this thread
        hold.lock();
        running_ = false;
        if (failure && !failure_)
            failure_ = failure;
        changed_.notify_all();
    }
}

} // namespace sn
