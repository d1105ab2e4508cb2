#pragma once

#include "core/tbSingleton.h"
#include "core/tbTypes.h"

/// The online status the game's online screens read after a refresh: 2 success, above 2 a
/// failure. There is no online service here, so it stays 0.
class tbOnlineStatus : public tbSingleton<tbOnlineStatus> {
public:
    /// Asks the online service again; there is none here.
    void Refresh() {}
    int32 GetStatus() const { return m_status; }

    uint8 m_flag = 0;
    int32 m_status = 0;
};
