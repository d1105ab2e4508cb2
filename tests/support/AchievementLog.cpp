#include "AchievementLog.h"

#include <algorithm>

#include "system/tbAchievements.h"

std::vector<int32> AchievementLog::s_unlocks;

AchievementLog::AchievementLog() : m_made(!tbAchievements::Exists()) {
    s_unlocks.clear();
    if (m_made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(
        nullptr, nullptr, nullptr,
        [](int32 index, const tbAchievements::Record*, float) { s_unlocks.push_back(index); });
}

AchievementLog::~AchievementLog() {
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (m_made) tbAchievements::Destroy();
}

int32 AchievementLog::Count(int32 index) const { return int32(std::count(s_unlocks.begin(), s_unlocks.end(), index)); }
