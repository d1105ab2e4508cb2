#include "core/tbJob.h"

#include <cstdlib>

void tbJob::Release(tbJob* job) {
    if (!job) return;
    job->m_node.Unlink();
    if (job->m_plainMemory) {
        std::free(job);
    } else {
        delete job;
    }
}
