#pragma once

#include <atomic>

#include "core/tbList.h"
#include "core/tbTypes.h"

struct SDL_Thread;
class tbJob;
class tbJobQueue;

/// What CreateThread needs. Priority and stack size are kept for the caller's record; threads
/// get SDL's default stack.
struct tbThreadDescription {
    const char* name = "";
    int32 priority = 0;
    uint32 stackSize = 0;
    /// When set, the thread runs this once instead of taking jobs.
    void (*function)(void* user) = nullptr;
    void* user = nullptr;
    /// Null: the process-wide default queue, made on first use.
    tbJobQueue* queue = nullptr;
};

/// A worker over an SDL thread that runs jobs from its queue in push order, one at a time.
class tbThread {
public:
    /// Starts a worker on its description's queue (or the default one); null, after an assert, when SDL cannot make the thread.
    static tbThread* CreateThread(const tbThreadDescription& description);
    /// Stops every worker after the jobs already queued for it, then destroys every queue.
    static void ShutdownAll();
    /// Workers made and not yet destroyed.
    static int32 GetThreadCount();

    /// Stops the worker after the job in hand; jobs still queued stay in the queue.
    virtual ~tbThread();
    tbThread(const tbThread&) = delete;
    tbThread& operator=(const tbThread&) = delete;

    /// Runs on the new thread.
    virtual void Run();

    /// Queues the job for this worker, which then owns it; without a queue the job is released at once.
    void PushJob(tbJob* job);
    /// Releases the pending jobs for which predicate is true; returns how many.
    int32 RemoveMatchingJobs(bool (*predicate)(tbJob* job, void* user), void* user);
    /// Releases every pending job, one removal per lock, each released outside the lock.
    int32 DiscardJobs();

    bool IsRunning() const { return m_running.load(); }
    bool IsFinished() const { return m_finished.load(); }
    tbJobQueue* GetQueue() const { return m_queue; }

protected:
    tbThread();

private:
    static int EntryPoint(void* self);
    /// Waits for the SDL thread to end.
    void Join();

    SDL_Thread* m_threadData = nullptr;
    void* m_owned = nullptr;
    // Written by one thread and read by the other.
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_running{false};
    tbJobQueue* m_queue = nullptr;
    tbListNode m_threadNode;
    void (*m_function)(void* user) = nullptr;
    void* m_user = nullptr;
};
