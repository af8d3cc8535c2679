#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "engine/SaveWriter.h"

namespace {

using engine::SaveWriter;

class SaveWriterTest : public ::testing::TestWithParam<SaveWriter::Mode> {};

TEST_P(SaveWriterTest, JobsRunInTheOrderTheyCameAndWaitReturnsOnceAllRan) {
    SaveWriter writer(GetParam());
    std::vector<int> ran;  // the writer's alone until wait() returns
    for (int i = 0; i < 500; ++i) writer.post([&ran, i] { ran.push_back(i); });
    writer.wait();
    ASSERT_EQ(ran.size(), 500u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

// Nobody waiting: the thread runs the job (the frame that handed it over goes on).
TEST_P(SaveWriterTest, JobsRunOnTheWritersThreadOnlyWhenItHasOne) {
    SaveWriter writer(GetParam());
    std::promise<std::thread::id> where;
    writer.post([&where] { where.set_value(std::this_thread::get_id()); });
    EXPECT_EQ(where.get_future().get() == std::this_thread::get_id(),
              GetParam() == SaveWriter::Mode::Inline);
}

// A waiter runs queued jobs itself while the thread may be running one: the order holds, and
// wait() returns only once the thread's job is done too.
TEST_P(SaveWriterTest, AWaiterRunningQueuedJobsKeepsTheirOrder) {
    SaveWriter writer(GetParam());
    std::vector<int> ran;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) writer.post([&ran, i] { ran.push_back(i); });
        writer.wait();
        ASSERT_EQ(ran.size(), 20u);
        for (int i = 0; i < 20; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
        ran.clear();
    }
}

TEST_P(SaveWriterTest, StoppingRunsWhatIsQueuedAndLaterJobsRunAtOnce) {
    int ran = 0;
    {
        SaveWriter writer(GetParam());
        for (int i = 0; i < 200; ++i) writer.post([&ran] { ++ran; });
        writer.stop();
        EXPECT_EQ(ran, 200);
        writer.post([&ran] { ++ran; });
        EXPECT_EQ(ran, 201);
        for (int i = 0; i < 50; ++i) writer.post([&ran] { ++ran; });
    }
    EXPECT_EQ(ran, 251) << "the writer's end runs what was handed over";
}

INSTANTIATE_TEST_SUITE_P(BothModes, SaveWriterTest,
                         ::testing::Values(SaveWriter::Mode::Thread, SaveWriter::Mode::Inline),
                         [](const auto& param) {
                             return param.param == SaveWriter::Mode::Thread ? "Thread" : "Inline";
                         });

}  // namespace
