#include "bosses/HatBossSaucer.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef HatBossSaucer::kSaucerAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 1.5f, 0, nullptr, 0.0f};

namespace {

constexpr int32 kSaucerSound_Break = 239, kSaucerSound_Shatter = 172;
constexpr int32 kSaucerPoofEffect = 0;
constexpr f32 kSaucerDepth = 0.7f;
constexpr uint32 kSaucerHitFlags = 65;

}  // namespace

HatBossSaucer::HatBossSaucer(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool saucer)
    : HatBossThrown(env, position, velocity, kBundle, kSaucerDepth), m_isSaucer(saucer) {
    if (m_anim) m_anim->PlaySequence(saucer ? "teaSaucer" : "teaCup", -1, 1.0f, false);
    if (!saucer) {
        m_acceleration = tbVector3(0.0f, kCupGravity, 0.0f);
        // A cup turns its open side against its flight.
        if (velocity.x > 0.0f) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
}

void HatBossSaucer::Update(float dt) {
    Fly(dt);
    if (GetState() == kState_Flying && m_state.GetPendingState() != kState_Broken) {
        const tbVector3& p = GetPosition();
        if (p.y <= m_arena.GetMin().y + kFloorMargin || p.x <= m_arena.GetMin().x + kSideMargin ||
            p.x >= m_arena.GetMax().x - kSideMargin) {
            m_state.SetState(kState_Broken);
        }
    }
    tbActor::Update(dt);
}

uint32 HatBossSaucer::GetHitFlags(const AttackData&) { return GetState() == kState_Broken ? 0u : kSaucerHitFlags; }

void HatBossSaucer::OnAttackLanded(CombatCore*, uint32) { m_state.SetState(kState_Broken); }

void HatBossSaucer::OnKilled(const AttackData&) { m_state.SetState(kState_Broken); }

void HatBossSaucer::OnEnterState() {
    if (GetState() == kState_Flying) {
        Arm(kSaucerAttack);
        return;
    }
    if (GetState() != kState_Broken) return;
    m_combat.SetMasks(0, 0);
    LevelObjectUtil::PlaySound(m_sound, kSaucerSound_Break);
    LevelObjectUtil::PlaySound(m_sound, kSaucerSound_Shatter);
    if (tbEnv* env = GetEnv()) {
        if (auto* poof = new (std::nothrow) AnimEffect(env, GetPosition(), kSaucerPoofEffect, false))
            env->AddActor(poof);
    }
    SetFlag(kFlag_DestroyPending);
}
