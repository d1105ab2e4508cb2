#include "bosses/ZidevScienceThing.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef ZidevScienceThing::kThingAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 1.5f, 0, nullptr, 0.0f};

namespace {
constexpr int32 kZidevThingSound_Burst = 239, kZidevThingSound_Burst2 = 172;
constexpr f32 kZidevThingBelowRoom = 2.4f;
}  // namespace

ZidevScienceThing::ZidevScienceThing(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 delay)
    : tbActor(env, nullptr), m_velocity(velocity), m_state(this), m_combat(this), m_delay(delay) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 0.7f));
    if (m_pAnim) {
        m_pAnim->PlaySequence("idle", -1, 0.0f, true);
        // Each object shows one of the nine kinds, held still.
        const int32 frames = m_pAnim->GetFrameCount();
        const int32 kind = int32(tbRandom::Next() % uint32(kKinds));
        if (frames > 0) m_pAnim->SetFrame(kind < frames ? kind : frames - 1);
    }
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetMasks(0, 0);
    m_combat.SetFollowFacing(false);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    SetPosition(position);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_roomShape, position, true);
    } else {
        m_roomShape = tbShape(position, 20.0f, 12.0f, 1.0f);
    }
    SetCullMode(kCull_Never);
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Waiting, true);
}

ZidevScienceThing::~ZidevScienceThing() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ZidevScienceThing::OnKilled(const AttackData& attack) {
    (void)attack;
    m_state.SetState(kState_Burst);
}

void ZidevScienceThing::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_state.SetState(kState_Burst);
}

void ZidevScienceThing::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Waiting: m_combat.SetMasks(0, 0); break;
        case kState_Falling: {
            m_combat.SetMasks(4, 1);
            AttackDef attack = kThingAttack;
            attack.m_pAttacker = this;
            m_combat.SetAttack(attack);
            break;
        }
        case kState_Burst: {
            Explosion::PlayEvent(m_sound, kZidevThingSound_Burst);
            Explosion::PlayEvent(m_sound, kZidevThingSound_Burst2);
            if (tbEnv* env = GetEnv()) {
                if (auto* puff = new (std::nothrow) AnimEffect(env, GetPosition(), 0, false)) env->AddActor(puff);
            }
            SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}

void ZidevScienceThing::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Waiting:
            if (m_state.GetTimeInState() > m_delay) m_state.SetState(kState_Falling);
            break;
        case kState_Falling: {
            const f32 dt = GetDeltaTime();
            m_velocity += m_acceleration * (dt * 0.5f);
            SetPosition(GetPosition() + m_velocity * dt);
            m_velocity += m_acceleration * (dt * 0.5f);
            if (GetPosition().y < m_roomShape.GetMin().y - kZidevThingBelowRoom) SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}
