#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "core/tbJob.h"
#include "core/tbJobQueue.h"
#include "core/tbThread.h"

namespace tbThreadTests {

namespace {
std::mutex g_orderMutex;
std::vector<int> g_order;

struct RecordJob : tbJob {
    explicit RecordJob(int v, SDL_sem* gate = nullptr) : value(v), gate(gate) {}
    void Run() override {
        if (gate) SDL_SemWait(gate);
        std::lock_guard<std::mutex> lock(g_orderMutex);
        g_order.push_back(value);
    }
    int value;
    SDL_sem* gate;
};

bool IsOdd(tbJob* job, void*) { return static_cast<RecordJob*>(job)->value % 2 != 0; }

tbThread* MakeWorker(tbJobQueue* queue) {
    tbThreadDescription d;
    d.name = "Test Thread";
    d.priority = 2;
    d.stackSize = 0x10000;
    d.queue = queue;
    return tbThread::CreateThread(d);
}

class tbThreadTest : public ::testing::Test {
protected:
    void SetUp() override { g_order.clear(); }
    void TearDown() override { tbThread::ShutdownAll(); }
};
}  // namespace

TEST_F(tbThreadTest, RunsJobsInPushOrderAndShutdownFinishesQueuedWork) {
    SDL_sem* gate = SDL_CreateSemaphore(0);
    tbThread* worker = MakeWorker(tbJobQueue::Create());
    // The first job blocks, so the rest are still queued when shutdown starts.
    worker->PushJob(new RecordJob(1, gate));
    for (int i = 2; i <= 5; ++i) worker->PushJob(new RecordJob(i));
    SDL_SemPost(gate);
    tbThread::ShutdownAll();
    SDL_DestroySemaphore(gate);
    EXPECT_EQ(g_order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tbThread::GetThreadCount(), 0);
    EXPECT_EQ(tbJobQueue::GetQueueCount(), 0);
}

TEST_F(tbThreadTest, RemoveMatchingJobsReleasesOnlyMatchesAndWorkerKeepsWaiting) {
    SDL_sem* gate = SDL_CreateSemaphore(0);
    tbThread* worker = MakeWorker(nullptr);
    worker->PushJob(new RecordJob(0, gate));
    for (int i = 1; i <= 6; ++i) worker->PushJob(new RecordJob(i));
    // Job 0 may or may not have been taken yet; either way it is even and stays.
    EXPECT_EQ(worker->RemoveMatchingJobs(&IsOdd, nullptr), 3);
    SDL_SemPost(gate);
    worker->PushJob(new RecordJob(8));
    tbThread::ShutdownAll();
    SDL_DestroySemaphore(gate);
    EXPECT_EQ(g_order, (std::vector<int>{0, 2, 4, 6, 8}));
}

TEST_F(tbThreadTest, ShutdownWakesAnIdleWorkerAndRunsPlainFunctionThreads) {
    static std::atomic<int> calls{0};
    calls = 0;
    tbThread* idle = MakeWorker(tbJobQueue::Create());
    tbThreadDescription d;
    d.name = "Function Thread";
    d.function = [](void* user) { calls += *static_cast<int*>(user); };
    int add = 3;
    d.user = &add;
    tbThread::CreateThread(d);
    EXPECT_TRUE(idle->IsRunning());
    tbThread::ShutdownAll();
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(tbThread::GetThreadCount(), 0);
}

TEST_F(tbThreadTest, DeletingABusyWorkerLeavesItsPendingJobsQueued) {
    // The first job holds the worker until the delete has cleared its running flag.
    struct HoldJob : tbJob {
        tbThread* worker = nullptr;
        void Run() override {
            while (worker->IsRunning()) SDL_Delay(1);
        }
    };
    tbJobQueue* queue = tbJobQueue::Create();
    tbThread* worker = MakeWorker(queue);
    HoldJob* hold = new HoldJob();
    hold->worker = worker;
    worker->PushJob(hold);
    worker->PushJob(new RecordJob(2));
    worker->PushJob(new RecordJob(3));
    while (queue->GetPendingCount() != 2) SDL_Delay(1);
    delete worker;
    EXPECT_TRUE(g_order.empty());
    EXPECT_EQ(queue->GetPendingCount(), 2);
}

}  // namespace tbThreadTests
