#include "core/tbJobQueue.h"

#include <SDL.h>

#include "core/tbJob.h"

namespace {
tbList& Queues() {
    static tbList s_queues;
    return s_queues;
}
}  // namespace

tbJobQueue::tbJobQueue() : m_mutex(SDL_CreateMutex()), m_semaphore(SDL_CreateSemaphore(0)), m_queueNode(this) {}

tbJobQueue::~tbJobQueue() {
    SDL_DestroySemaphore(m_semaphore);
    SDL_DestroyMutex(m_mutex);
}

tbJobQueue* tbJobQueue::Create() {
    tbJobQueue* queue = new tbJobQueue();
    Queues().PushBack(&queue->m_queueNode);
    return queue;
}

void tbJobQueue::Destroy(tbJobQueue* queue) {
    if (!queue) return;
    queue->Drain();
    delete queue;
}

void tbJobQueue::DestroyAll() {
    while (tbListNode* node = Queues().GetHead()) Destroy(node->Get<tbJobQueue>());
}

int32 tbJobQueue::GetQueueCount() { return Queues().GetSize(); }

void tbJobQueue::Push(tbJob* job) {
    SDL_LockMutex(m_mutex);
    m_jobs.PushBack(&job->m_node);
    SDL_UnlockMutex(m_mutex);
    SDL_SemPost(m_semaphore);
}

tbJob* tbJobQueue::PopFront() {
    SDL_LockMutex(m_mutex);
    tbJob* job = nullptr;
    if (tbListNode* head = m_jobs.GetHead()) {
        job = head->Get<tbJob>();
        m_jobs.Remove(head);
    }
    SDL_UnlockMutex(m_mutex);
    return job;
}

void tbJobQueue::Wait() { SDL_SemWait(m_semaphore); }

void tbJobQueue::Post() { SDL_SemPost(m_semaphore); }

int32 tbJobQueue::RemoveMatching(bool (*predicate)(tbJob* job, void* user), void* user) {
    int32 removed = 0;
    SDL_LockMutex(m_mutex);
    tbListIterator it(m_jobs);
    while (tbJob* job = it.NextItem<tbJob>()) {
        if (!predicate(job, user)) continue;
        m_jobs.Remove(&job->m_node);
        tbJob::Release(job);
        ++removed;
    }
    SDL_UnlockMutex(m_mutex);
    return removed;
}

void tbJobQueue::Drain() {
    SDL_LockMutex(m_mutex);
    while (tbListNode* head = m_jobs.GetHead()) {
        tbJob* job = head->Get<tbJob>();
        m_jobs.Remove(head);
        tbJob::Release(job);
    }
    SDL_UnlockMutex(m_mutex);
    m_queueNode.Unlink();
}

int32 tbJobQueue::GetPendingCount() {
    SDL_LockMutex(m_mutex);
    const int32 count = m_jobs.GetSize();
    SDL_UnlockMutex(m_mutex);
    return count;
}
