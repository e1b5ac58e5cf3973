// The PDF's painting thread: pages in the order posted, one at a time, and a failed
// page reported once with the pages after it dropped.
#include "platform/SerialThread.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace sn {

TEST(SerialThread, RunsTasksInOrderOneAtATimeOffTheCallersThread)
{
    SerialThread worker;
    std::vector<int> order;
    std::atomic<int> inside{0};
    bool overlapped = false, onCaller = false;
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i)
        worker.Post([&, i] {
            overlapped = overlapped || inside.fetch_add(1) != 0;
            onCaller = onCaller || std::this_thread::get_id() == caller;
            if (i % 10 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a slow page
            order.push_back(i);
            inside.fetch_sub(1);
        });
    worker.Wait();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCaller);
}

// Idle (a page's thread free for the next page) while nothing posted is waiting or running.
TEST(SerialThread, IdleOnlyWhenEveryTaskPostedHasRun)
{
    SerialThread worker;
    EXPECT_TRUE(worker.Idle());
    std::atomic<bool> release{false};
    worker.Post([&] {
        while (!release)
            std::this_thread::yield();
    });
    worker.Post([] {});
    EXPECT_FALSE(worker.Idle());
    release = true;
    worker.Wait();
    EXPECT_TRUE(worker.Idle());
}

TEST(SerialThread, AFailureDropsTheTasksAfterItAndIsReportedOnce)
{
    SerialThread worker;
    std::vector<std::string> ran;
    worker.Post([&] { ran.push_back("1"); });
    worker.Post([] { throw std::runtime_error("page 2"); });
    worker.Post([&] { ran.push_back("3"); });
    try {
        worker.Wait();
        ADD_FAILURE() << "no failure reported";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "page 2");
    }
    EXPECT_EQ(ran, std::vector<std::string>{"1"});
    // Reported once: what is posted next runs (the end of the file, closing it).
    worker.Post([&] { ran.push_back("end"); });
    EXPECT_NO_THROW(worker.Wait());
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "end"}));
}

TEST(SerialThread, EndingRunsWhatIsStillPosted)
{
    std::vector<int> ran;
    {
        SerialThread worker;
        for (int i = 0; i < 5; ++i)
            worker.Post([&ran, i] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ran.push_back(i);
            });
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace sn
