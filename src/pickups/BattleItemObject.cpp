#include "pickups/BattleItemObject.h"

#include <cmath>

#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"

namespace {
/// The ordinary blow's attack type.
constexpr int32 kBattleItemAttackType = 5;
constexpr int32 kBattleItemStrikeSlots = 8;
}  // namespace

BattleItemObject::BattleItemObject(tbEnv* env, tbActor* owner, const tbVector3& position, int32 endState)
    : tbActor(env, nullptr), m_endState(endState) {
    m_owner.Set(owner);
    SetPosition(position);
}

void BattleItemObject::SendState(int32 state) {
    m_sentState = state;
    if (state == m_endState && m_endState != kNoEndState) Destroy();
}

void BattleItemObject::Finish() {
    if (IsDestroyPending()) return;
    if (m_endState != kNoEndState)
        SendState(m_endState);
    else
        Destroy();
}

void BattleItemObject::Update(float dt) {
    tbActor::Update(dt);
    if (IsDestroyPending()) return;
    m_age += dt;
    for (f32& t : m_struckTime) t = t > dt ? t - dt : 0.0f;
    UpdateItem(dt);
}

bool BattleItemObject::IsOpponent(const Player* fighter) const {
    const auto* owner = dynamic_cast<const Player*>(m_owner.Get());
    if (!fighter || fighter == owner || !fighter->IsActiveAndAlive()) return false;
    return !owner || fighter->GetTeam() != owner->GetTeam();
}

Player* BattleItemObject::FindNearestOpponent(const tbVector3& from) const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    Player* best = nullptr;
    f32 bestDistance = 0.0f;
    for (int32 i = 0; screen && i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        auto* fighter = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
        if (!IsOpponent(fighter)) continue;
        const tbVector3 d = fighter->GetPosition() - from;
        const f32 distance = d.x * d.x + d.y * d.y;
        if (!best || distance < bestDistance) {
            best = fighter;
            bestDistance = distance;
        }
    }
    return best;
}

int32 BattleItemObject::StrikeOpponents(const tbVector3& centre, f32 radius, f32 damage, f32 force, f32 lift) {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    const auto* owner = dynamic_cast<const Player*>(m_owner.Get());
    int32 struck = 0;
    for (int32 i = 0; screen && i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        auto* fighter = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
        if (!IsOpponent(fighter)) continue;
        const int32 slot = fighter->GetPlayerIndex();
        if (slot >= 0 && slot < kBattleItemStrikeSlots && m_struckTime[slot] > 0.0f) continue;
        const tbVector3 d = fighter->GetPosition() - centre;
        if (d.x * d.x + d.y * d.y > radius * radius) continue;
        AttackDef def;
        def.m_damage = damage;
        def.m_force = force;
        def.m_knockbackDir = tbVector3(d.x < 0.0f ? -1.0f : 1.0f, lift, 0.0f);
        def.m_type = kBattleItemAttackType;
        AttackData hit(def);
        hit.SetPlayerIndex(owner ? owner->GetPlayerIndex() : -1);
        hit.SetAttacker(m_owner.Get());
        if (fighter->GetCombat().ReceiveHit(hit, 0) != 0) ++struck;
        if (slot >= 0 && slot < kBattleItemStrikeSlots) m_struckTime[slot] = kStrikeRepeat;
    }
    return struck;
}
