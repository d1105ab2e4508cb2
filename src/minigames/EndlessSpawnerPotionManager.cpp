#include "minigames/EndlessSpawnerPotionManager.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbRandom.h"
#include "scene/tbComponentContainer.h"

namespace {

/// A spawner's "INDEX" comes from level data: a bad one is told once and answers no turn.
void TellBadIndex(int32 index) {
    static bool s_told = false;
    tbLogOnce(s_told,
              "EndlessSpawnerPotionManager: spawner index %d is not 0 to 3; it never has a turn and throws straight\n",
              index);
}

}  // namespace

EndlessSpawnerPotionManager::EndlessSpawnerPotionManager()
    : m_turnTimer(kFirstWait + kFirstWaitSpread * tbRandom::UnitF()) {
    Shuffle();
}

EndlessSpawnerPotionManager* EndlessSpawnerPotionManager::FindOrCreate(tbComponentContainer* screen) {
    if (!screen) return nullptr;
    if (auto* found = screen->FindComponent<EndlessSpawnerPotionManager>()) return found;
    auto* manager = new EndlessSpawnerPotionManager();
    screen->AddComponent(manager, true);
    return manager;
}

void EndlessSpawnerPotionManager::Shuffle() {
    for (int32 i = 0; i < kIndexCount; ++i) m_order[i] = i;
    ObjectUtil::ShuffleArray(kIndexCount, m_order);
}

bool EndlessSpawnerPotionManager::IsFightOn() const {
    const auto* screen = dynamic_cast<const gkEnv*>(GetOwner());
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    return battle && battle->IsFightOn();
}

void EndlessSpawnerPotionManager::Update(float dt) {
    if (IsFightOn()) Advance(dt);
}

void EndlessSpawnerPotionManager::Advance(f32 dt) {
    m_lastTurn = -1;
    m_turnTimer -= dt;
    if (m_turnTimer <= 0.0f) {
        m_lastTurn = m_order[m_orderPos];
        m_turnTimer = kTurnTime + kTurnSpread * tbRandom::UnitF();
        // The place moves on before it is used, so the first round of turns skips place 0.
        if (++m_orderPos >= kIndexCount) {
            m_orderPos = 0;
            Shuffle();
        }
        const int32 index = m_order[m_orderPos];
        m_active[index] = 1;
        const int32 kind = int32(tbRandom::Next() % 3u);
        m_throwKind[index] = index == kStraightIndex ? int32(kThrow_Straight) : kind;
        m_turnLeft[index] = m_turnTimer;
    }
    for (int32 i = 0; i < kIndexCount; ++i) {
        if (m_turnLeft[i] <= 0.0f) continue;
        m_turnLeft[i] -= dt;
        if (m_turnLeft[i] <= 0.0f) {
            m_turnLeft[i] = 0.0f;
            m_active[i] = 0;
        }
    }
}

bool EndlessSpawnerPotionManager::IsIndexActive(int32 index) const {
    if (!IsIndex(index)) {
        TellBadIndex(index);
        return false;
    }
    return m_active[index] == 1;
}

int32 EndlessSpawnerPotionManager::GetThrowKind(int32 index) const {
    if (!IsIndex(index)) {
        TellBadIndex(index);
        return kThrow_Straight;
    }
    return m_throwKind[index];
}
