#pragma once

#include "core/tbTypes.h"

/// The local-exchange transfer service. It is active from start until the game stops it at
/// shutdown; this platform has no exchange peer, so it never transfers anything.
class tbTransferService {
public:
    static tbTransferService& GetInstance();

    /// Ends the service for the rest of the run.
    void Stop() { m_active = false; }
    bool IsActive() const { return m_active; }
    /// Back to the state after construction (tests).
    void Reset() { m_active = true; }

private:
    tbTransferService() = default;

    bool m_active = true;
};
