#pragma once

#include <vector>

#include "core/tbTypes.h"

/// Records the achievements unlocked while it lives, starting the engine's service when none
/// runs (and stopping it again at the end).
class AchievementLog {
public:
    AchievementLog();
    ~AchievementLog();
    AchievementLog(const AchievementLog&) = delete;
    AchievementLog& operator=(const AchievementLog&) = delete;

    int32 Count(int32 index) const;

private:
    bool m_made;
    static std::vector<int32> s_unlocks;
};
