#include "bosses/VezadIzivavProjectile.h"

#include "anim/tbAnimComponent.h"
#include "bosses/VezadIzivavBoss.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef VezadIzivavProjectile::kIceAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0,
                                                     nullptr, 0.0f};

namespace {

constexpr f32 kKelbunIceIceDepth = -0.75f;
constexpr f32 kKelbunIceIceBallGravity = -80.0f, kKelbunIceIcicleGravity = -20.0f;
constexpr uint32 kKelbunIceIceArmedAttack = 1, kKelbunIceIceArmedDefense = 4;
constexpr f32 kKelbunIceIceMargin = 3.0f;
constexpr f32 kKelbunIceIcicleGrace = 0.5f;
constexpr f32 kIceTrembleTime = 0.2f, kIceTrembleScale = 0.1f, kIceTrembleMagnitude = 40.0f;
constexpr f32 kKelbunIceShatterGuard = 0.1f;
constexpr f32 kKelbunIceReworkedBoxScale = 0.8f;

bool IceKingCampaign() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

}  // namespace

VezadIzivavProjectile::VezadIzivavProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                             int32 kind, bool launched)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity), m_kind(kind), m_launched(launched) {
    m_acceleration = tbVector3(0.0f, kind == kKind_IceBall ? kKelbunIceIceBallGravity : kKelbunIceIcicleGravity, 0.0f);
    m_pAnim = PickupUtil::AddSprite(this, kind == kKind_IceBall ? kIceBallBundle : kIcicleBundle,
                                    tbVector3(0.0f, 0.0f, kKelbunIceIceDepth));
    if (m_pAnim) m_pAnim->PlaySequence(kind == kKind_IceBall ? "magicActive" : "idle", -1, 1.0f, true);
    AddSound();
    m_state.SetState(kState_Flying);
    AddComponent(&m_state, false);
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetMasks(0, 0);
    const VezadIzivavBoss* boss = g_vezadIzivavBoss;
    if (boss && boss->IsReworked()) {
        if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kKelbunIceReworkedBoxScale);
        if (kind == kKind_IceBall) m_state.SetState(kState_Trembling);
    }
    SetPosition(position);
    SetCullMode(kCull_Never);
    if (m_pAnim) m_savedOffset = m_pAnim->GetOffset();
}

VezadIzivavProjectile::~VezadIzivavProjectile() { RemoveComponent(&m_state); }

void VezadIzivavProjectile::Update(float dt) {
    // The ice hangs while it trembles: its clock runs at a quarter.
    const f32 step = m_state.GetState() == kState_Trembling ? dt * 0.25f : dt;
    const tbVector3 half = m_acceleration * (step * 0.5f);
    m_velocity = m_velocity + half;
    SetPosition(GetPosition() + m_velocity * step);
    m_velocity = m_velocity + half;
    EnemyShot::Update(dt);
}

void VezadIzivavProjectile::Shatter() {
    if (m_state.GetState() != kState_Shattered) m_state.SetState(kState_Shattered);
}

uint32 VezadIzivavProjectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 34 || type == 35 || type == 28 || m_state.GetState() == kState_Shattered) return 0;
    if (type == 4 && !IceKingCampaign()) return 0;
    return 1;
}

void VezadIzivavProjectile::OnKilled(const AttackData& attack) {
    if (m_state.GetTimeInState() <= kKelbunIceShatterGuard || m_state.GetState() == kState_Shattered) return;
    const int32 type = attack.GetType();
    bool shatters = type == 5 || type == 33;
    if (m_kind == kKind_IceBall) {
        shatters = shatters || type == 26 || type == 27 || type == 35 || type == 34 || (type == 4 && IceKingCampaign());
    }
    if (!shatters) return;
    if (tbEnv* env = GetEnv()) {
        const f32 facing = (m_pAnim && m_pAnim->GetScale().x < 0.0f) ? -1.0f : 1.0f;
        env->AddActor(new SpakEffect(env, GetPosition(), facing, 0, 0.0f));
    }
    m_state.SetState(kState_Shattered);
}

void VezadIzivavProjectile::OnAttackLanded(CombatCore*, uint32) { Shatter(); }

void VezadIzivavProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Trembling:
            if (m_pAnim) m_savedOffset = m_pAnim->GetOffset();
            m_tremble.SetMagnitude(kIceTrembleMagnitude);
            m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
            m_tremble.SetDuration(kIceTrembleTime);
            [[fallthrough]];
        case kState_Flying:
            if (m_state.GetState() == kState_Flying && m_pAnim) m_pAnim->SetOffset(m_savedOffset);
            if (m_launched) {
                m_combat.SetMasks(kKelbunIceIceArmedDefense, kKelbunIceIceArmedAttack);
                ArmAttack(kIceAttack);
            }
            break;
        case kState_Shattered:
            if (m_pAnim) m_pAnim->SetVisible(false);
            m_combat.SetMasks(0, 0);
            DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
            break;
        default: break;
    }
}

void VezadIzivavProjectile::UpdateState() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_Flying: {
            const tbVector3 p = GetPosition();
            const bool grace = m_kind == kKind_Icicle && m_state.GetTimeInState() < kKelbunIceIcicleGrace;
            if (!grace && camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kKelbunIceIceMargin, false)) {
                m_state.SetState(kState_Shattered);
            }
            break;
        }
        case kState_Trembling: {
            m_tremble.Update(m_state.GetDeltaTime());
            const tbVector3 o = m_tremble.GetOffset();
            if (m_pAnim) m_pAnim->SetOffset(m_savedOffset + tbVector3(o.x, o.y, 0.0f) * kIceTrembleScale);
            if (m_state.GetTimeInState() > kIceTrembleTime) m_state.SetState(kState_Flying);
            break;
        }
        case kState_Shattered:
            if (m_state.GetTimeInState() > kKelbunIceShatterGuard) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
