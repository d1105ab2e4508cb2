#include "versus/VevavuzuZovaBattle.h"

#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "system/tbAchievements.h"
#include "versus/BattleSettings.h"

VevavuzuZovaBattle* VevavuzuZovaBattle::s_instance = nullptr;
VevavuzuZovaBattle::Hooks VevavuzuZovaBattle::s_hooks;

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
    if (++m_kills[player] != kKillsForEvent) return;
    m_reported[player] = kKillEvent;
    // A computer fighter's fish earn the machine's player nothing.
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(player);
    if (slot && slot->computerLevel > 0) return;
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kKillFeat, 0.0f, false);
}

int32 VevavuzuZovaBattle::GetKills(int32 player) const {
    return (player >= 0 && player < kPlayerCount) ? m_kills[player] : 0;
}

int32 VevavuzuZovaBattle::GetReportedEvent(int32 player) const {
    return (player >= 0 && player < kPlayerCount) ? m_reported[player] : -1;
}

bool VevavuzuZovaBattle::IsActing() const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    return battle && !battle->IsNoHazards() && battle->IsMatchRunning() && !battle->IsSlotInactive(-1);
}

void VevavuzuZovaBattle::Update(float dt) {
    tbActor::Update(dt);
    if (!IsActing()) return;
    m_turnTime -= dt;
    if (m_turnTime > 0.0f) return;
    m_turnTime += kTurnTime;
    TakeTurn();
}

void VevavuzuZovaBattle::TakeTurn() {
    const tbVector3 mouth = GetPosition() + tbVector3(0.0f, kMouthHeight, 0.0f);
    // Spits and volleys take turns, the spit first.
    if (m_spits <= m_volleys) {
        auto* screen = dynamic_cast<gkEnv*>(GetEnv());
        gkEnvPlayer* targets[gkEnv::kPlayerMax] = {};
        int32 count = 0;
        for (int32 i = 0; screen && i < gkEnv::kPlayerMax; ++i) {
            gkEnvPlayer* player = screen->GetPlayer(i);
            if (player && player->GetActor() && player->IsActiveAndAlive()) targets[count++] = player;
        }
        ++m_spits;
        if (count > 0 && s_hooks.spit)
            s_hooks.spit(GetEnv(), mouth, targets[tbRandom::Next() % uint32(count)]->GetActor()->GetPosition());
        return;
    }
    ++m_volleys;
    if (!s_hooks.leap) return;
    for (int32 i = 0; i < kVolleyFish; ++i) {
        const f32 offset = (f32(i) - f32(kVolleyFish - 1) * 0.5f) * kVolleySpread;
        const f32 vx = offset < 0.0f ? -kLeapSpeedX : (offset > 0.0f ? kLeapSpeedX : 0.0f);
        s_hooks.leap(GetEnv(), GetPosition(), GetPosition().x + offset, vx, kLeapSpeedY, kVolleyStagger * f32(i + 1));
    }
}
