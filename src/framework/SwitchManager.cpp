#include "framework/SwitchManager.h"

#include "framework/gkEnv.h"

SwitchManager::SwitchManager() { Clear(); }

void SwitchManager::Clear() {
    for (int32 i = 0; i < kChannelCount; ++i) {
        m_changed[i] = 0;
        m_first[i] = m_nextFirst[i] = m_second[i] = m_nextSecond[i] = 0;
    }
}

void SwitchManager::Update(float) {
    // A freeze or a room transition holds the channels as they are.
    if (g_currentEnv && !g_currentEnv->IsUpdatingActors()) return;
    for (int32 i = 0; i < kChannelCount; ++i) {
        const bool a = m_first[i] <= 0, b = m_nextFirst[i] <= 0, c = m_second[i] <= 0, d = m_nextSecond[i] <= 0;
        m_changed[i] = (a ^ b ^ c ^ d) ? 1 : 0;
        m_first[i] = m_nextFirst[i];
        m_second[i] = m_nextSecond[i];
    }
}

void SwitchManager::AddFirst(int32 channel, int32 delta) {
    if (IsValidChannel(channel)) m_nextFirst[channel] += delta;
}

void SwitchManager::AddSecond(int32 channel, int32 delta) {
    if (IsValidChannel(channel)) m_nextSecond[channel] += delta;
}

bool SwitchManager::IsOn(int32 channel) const {
    return IsValidChannel(channel) && ((m_first[channel] > 0) != (m_second[channel] > 0));
}
