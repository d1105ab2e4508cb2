#include "core/tbThread.h"

#include <SDL.h>

#include <cstdlib>

#include "core/tbAssert.h"
#include "core/tbJob.h"
#include "core/tbJobQueue.h"

namespace {
tbList& Threads() {
    static tbList s_threads;
    return s_threads;
}

tbJobQueue* s_defaultQueue = nullptr;

/// The default queue is made once; it is forgotten when ShutdownAll destroys the queues.
tbJobQueue* DefaultQueue() {
    if (!s_defaultQueue) s_defaultQueue = tbJobQueue::Create();
    return s_defaultQueue;
}
}  // namespace

tbThread::tbThread() : m_threadNode(this) {}

tbThread::~tbThread() {
    if (m_running.load()) {
        m_running.store(false);
        // A worker waiting on an empty queue would never see the cleared flag.
        if (m_queue) m_queue->Post();
    }
    Join();
    std::free(m_owned);
    m_owned = nullptr;
    m_threadNode.Unlink();
}

tbThread* tbThread::CreateThread(const tbThreadDescription& description) {
    tbLog(" Run Thread %s\n", description.name);
    tbThread* thread = new tbThread();
    thread->m_function = description.function;
    thread->m_user = description.user;
    thread->m_queue = description.queue ? description.queue : DefaultQueue();
    thread->m_running.store(true);
    thread->m_threadData = SDL_CreateThread(&tbThread::EntryPoint, description.name, thread);
    TB_ASSERT(thread->m_threadData != NULL, "tbThread::CreateThread couldn't create a thread!");
    if (!thread->m_threadData) {
        thread->m_running.store(false);
        delete thread;
        return nullptr;
    }
    Threads().PushBack(&thread->m_threadNode);
    return thread;
}

int tbThread::EntryPoint(void* self) {
    static_cast<tbThread*>(self)->Run();
    return 0;
}

void tbThread::Run() {
    if (m_function) {
        m_function(m_user);
        m_finished.store(true);
        return;
    }
    bool destroyQueue = false;
    while (m_queue && m_running.load()) {
        m_queue->Wait();
        tbJob* job = m_queue->PopFront();
        bool stop = false;
        if (job) {
            job->Run();
            stop = job->m_stop != 0;
            destroyQueue = job->m_destroyQueue != 0;
            tbJob::Release(job);
        }
        if (stop) break;
    }
    if (destroyQueue && m_queue) {
        if (m_queue == s_defaultQueue) s_defaultQueue = nullptr;
        tbJobQueue::Destroy(m_queue);
        m_queue = nullptr;
    }
    m_finished.store(true);
}

void tbThread::Join() {
    if (!m_threadData) return;
    SDL_WaitThread(m_threadData, nullptr);
    m_threadData = nullptr;
}

void tbThread::PushJob(tbJob* job) {
    if (!m_queue) {
        tbJob::Release(job);
        return;
    }
    m_queue->Push(job);
}

int32 tbThread::RemoveMatchingJobs(bool (*predicate)(tbJob* job, void* user), void* user) {
    return m_queue ? m_queue->RemoveMatching(predicate, user) : 0;
}

int32 tbThread::DiscardJobs() {
    if (!m_queue) return 0;
    int32 count = 0;
    while (tbJob* job = m_queue->PopFront()) {
        tbJob::Release(job);
        ++count;
    }
    return count;
}

void tbThread::ShutdownAll() {
    while (tbListNode* node = Threads().GetHead()) {
        tbThread* thread = node->Get<tbThread>();
        node->Unlink();
        if (thread->m_queue && thread->m_running.load()) {
            // The stop job queues behind the pending work, so everything already asked for
            // (a save in flight at quit) still runs before the worker ends.
            tbJob* stop = new tbJob();
            stop->m_stop = 1;
            thread->m_queue->Push(stop);
            thread->Join();
        }
        delete thread;
    }
    tbJobQueue::DestroyAll();
    s_defaultQueue = nullptr;
}

int32 tbThread::GetThreadCount() { return Threads().GetSize(); }
