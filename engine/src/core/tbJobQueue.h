#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

struct SDL_mutex;
struct SDL_semaphore;
class tbJob;

/// Pending jobs of one worker: a mutex-guarded list and a semaphore posted once per push.
class tbJobQueue {
public:
    /// Makes a queue and registers it in the process-wide list of queues.
    static tbJobQueue* Create();
    /// Drains, then frees the queue with its mutex and semaphore.
    static void Destroy(tbJobQueue* queue);
    /// Destroys every queue still registered.
    static void DestroyAll();
    /// How many queues are registered (made and not yet destroyed or drained).
    static int32 GetQueueCount();

    /// Appends a job under the lock and wakes the worker once; the queue owns it until popped.
    void Push(tbJob* job);
    /// Unlinks the first job, or null when none is pending.
    tbJob* PopFront();
    /// Blocks until a job has been pushed (or a post was left by a removed job).
    void Wait();
    /// Wakes the worker once without a job.
    void Post();

    /// Releases every pending job matching the predicate, under the lock; returns how many.
    int32 RemoveMatching(bool (*predicate)(tbJob* job, void* user), void* user);
    /// Releases every pending job and leaves the list of queues.
    void Drain();
    /// Jobs still waiting, read under the lock (may change as soon as it returns).
    int32 GetPendingCount();

private:
    tbJobQueue();
    ~tbJobQueue();

    tbList m_jobs;
    SDL_mutex* m_mutex;
    SDL_semaphore* m_semaphore;
    tbListNode m_queueNode;
};
