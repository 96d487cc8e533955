// The trainer's job helper: long work on a thread of its own, its progress and result on the
// window's thread, stopped through its stop token.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "job.h"

namespace {

// Work that tells two steps, then waits for its stop unless told to finish.
struct Waiting {
    std::atomic<bool> finish{false}, sawStop{false};
    std::optional<int> operator()(std::stop_token stop, const Job::Report &report)
    {
        report("one");
        report("two");
        while (!finish && !stop.stop_requested())
            std::this_thread::yield();
        sawStop = stop.stop_requested();
        if (sawStop)
            return std::nullopt;
        return 42;
    }
};

TEST(Job, ProgressAndResultArriveOnTheWindowsThreadInOrder)
{
    Job job;
    auto work = std::make_shared<Waiting>();
    std::vector<std::string> heard;
    bool onWindowsThread = true;
    const auto here = [&](const std::string &what) {
        heard.push_back(what);
        onWindowsThread &= QThread::currentThread() == qApp->thread();
    };
    ASSERT_TRUE(job.start([work](std::stop_token stop, const Job::Report &report) { return (*work)(stop, report); },
        [&](int result) { here("result " + std::to_string(result)); },
        [&](const QString &step) { here(step.toStdString()); }));
    EXPECT_TRUE(job.running());
    // One job at a time.
    EXPECT_FALSE(job.start([](std::stop_token, const Job::Report &) { return std::optional<int>(1); }, [](int) {}));
    work->finish = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.running(); }, 10000));
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "two", "result 42"}));
    EXPECT_TRUE(onWindowsThread);
    EXPECT_FALSE(work->sawStop);
}

// Cancelled, or failing, a job hands on nothing more; the next one starts as usual.
TEST(Job, CancelledOrFailingItHandsOnNothing)
{
    Job job;
    auto work = std::make_shared<Waiting>();
    int results = 0, steps = 0;
    ASSERT_TRUE(job.start([work](std::stop_token stop, const Job::Report &report) { return (*work)(stop, report); },
        [&](int) { ++results; }, [&](const QString &) { ++steps; }));
    job.cancel();
    job.wait();
    EXPECT_FALSE(job.running());
    EXPECT_TRUE(work->sawStop);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(steps, 0);

    ASSERT_TRUE(job.start(
        [](std::stop_token, const Job::Report &) -> std::optional<int> { throw std::runtime_error("failed"); },
        [&](int) { ++results; }));
    job.wait();
    EXPECT_FALSE(job.running());
    EXPECT_EQ(results, 0);

    ASSERT_TRUE(job.start([](std::stop_token, const Job::Report &) { return std::optional<int>(7); },
        [&](int result) { results += result; }));
    job.wait();
    EXPECT_EQ(results, 7);
}

// A job replaced is cancelled, and the one replacing it starts once the first has ended, without
// the window's thread waiting for it; replaced again before then, only the last one runs.
TEST(Job, AReplacedJobIsCancelledAndTheLastReplacementRuns)
{
    Job job;
    auto slow = std::make_shared<Waiting>();
    std::vector<int> results;
    const auto quick = [](int value) {
        return [value](std::stop_token, const Job::Report &) { return std::optional<int>(value); };
    };
    const auto keep = [&](int result) { results.push_back(result); };
    job.replace([slow](std::stop_token stop, const Job::Report &report) { return (*slow)(stop, report); }, keep);
    EXPECT_TRUE(job.running());
    job.replace(quick(1), keep);
    job.replace(quick(2), keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.running(); }, 10000));
    EXPECT_TRUE(slow->sawStop);
    EXPECT_EQ(results, (std::vector<int>{2}));

    // With nothing running it starts at once; cancelled, nothing waiting to replace it runs either.
    auto second = std::make_shared<Waiting>();
    job.replace([second](std::stop_token stop, const Job::Report &report) { return (*second)(stop, report); }, keep);
    job.replace(quick(3), keep);
    job.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.running(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(results, (std::vector<int>{2}));
}

// The job's owner going stops the work and waits for it: nothing of it runs on afterwards.
TEST(Job, ItsEndStopsTheWorkAndWaitsForIt)
{
    auto work = std::make_shared<Waiting>();
    bool handedOn = false;
    {
        Job job;
        ASSERT_TRUE(job.start([work](std::stop_token stop, const Job::Report &report) { return (*work)(stop, report); },
            [&](int) { handedOn = true; }));
    }
    EXPECT_TRUE(work->sawStop);
    QCoreApplication::processEvents();
    EXPECT_FALSE(handedOn);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
