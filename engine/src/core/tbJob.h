#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// A unit of work run on a worker thread. Derived jobs override Run.
class tbJob {
public:
    tbJob() : m_node(this) {}
    virtual ~tbJob() = default;
    tbJob(const tbJob&) = delete;
    tbJob& operator=(const tbJob&) = delete;

    /// The work itself, on the worker thread; the base does nothing.
    virtual void Run() {}

    /// Frees the job the way it was made: plain memory with free(), otherwise delete.
    static void Release(tbJob* job);

    tbListNode m_node;
    /// The worker ends after this job.
    uint8 m_stop = 0;
    /// The job was placed in malloc'ed memory and is released with free() (no destructor).
    uint8 m_plainMemory = 0;
    /// The worker destroys its queue when it stops after this job.
    uint8 m_destroyQueue = 0;
};
