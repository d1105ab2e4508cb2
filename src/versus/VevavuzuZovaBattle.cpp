#include "versus/VevavuzuZovaBattle.h"

VevavuzuZovaBattle* VevavuzuZovaBattle::s_instance = nullptr;

VevavuzuZovaBattle::VevavuzuZovaBattle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetPosition(position);
    s_instance = this;
}

VevavuzuZovaBattle::~VevavuzuZovaBattle() {
    if (s_instance == this) s_instance = nullptr;
}

void VevavuzuZovaBattle::OnFishKilled(int32 player) {
    if (player < 0 || player >= kPlayerCount) return;
    // Reported at the 50th kill only: later kills go on counting without a second report.
    if (++m_kills[player] == kKillsForEvent) m_reported[player] = kKillEvent;
}

int32 VevavuzuZovaBattle::GetKills(int32 player) const {
    return (player >= 0 && player < kPlayerCount) ? m_kills[player] : 0;
}

int32 VevavuzuZovaBattle::GetReportedEvent(int32 player) const {
    return (player >= 0 && player < kPlayerCount) ? m_reported[player] : -1;
}
