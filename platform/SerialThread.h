// One thread that runs tasks one after another in the order they were posted: a PDF's
// pages painted beside the drawing of the next sheet, in order, on one painter, or
// one page's document of its own from beginning to end. The toolkit keeps its font
// engines per thread, so everything a document paints, from its first page to its
// end, runs on one such thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace sn {

class SerialThread {
public:
    SerialThread();
    // Runs what is still posted, then ends the thread.
    ~SerialThread();
    SerialThread(const SerialThread&) = delete;
    SerialThread& operator=(const SerialThread&) = delete;

    void Post(std::function<void()> task);
    // Returns once every task posted so far has run. When one threw, the tasks after
    // it were skipped and its exception is thrown here (once; tasks posted later run).
    void Wait();
    // Whether every task posted so far has run (a failure not yet reported aside).
    bool Idle();

private:
    void Loop();
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false; // a task is out of the queue and not yet done
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace sn
