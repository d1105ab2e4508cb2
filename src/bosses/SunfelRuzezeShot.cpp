#include "bosses/SunfelRuzezeShot.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef SunfelRuzezeShot::kProjectileAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0,
                                                       nullptr, 0.0f};

SunfelRuzezeShot::SunfelRuzezeShot(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const char* bundle,
                                   const char* sequence, f32 depth)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_velocity(velocity) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, depth));
    if (m_anim) m_anim->PlaySequence(sequence, -1, 1.0f, false);
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetFollowFacing(false);
    m_combat.SetMasks(0, 0);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_state.SetState(0);
}

SunfelRuzezeShot::~SunfelRuzezeShot() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void SunfelRuzezeShot::EnterFlying() {
    m_combat.SetMasks(4, 1);
    AttackDef attack = kProjectileAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

uint32 SunfelRuzezeShot::GetHitFlags(const AttackData& attack) {
    switch (attack.GetType()) {
        case 4:
        case 28:
        case 34:
        case 35:
        case 40: return 0;
        default: return GetState() == RemovalState() ? 0u : 1u;
    }
}

void SunfelRuzezeShot::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if ((type != 5 && type != 26) || m_struck || m_state.GetTimeInState() <= 0.1f) return;
    m_struck = true;
    AttackData& own = m_combat.GetAttackData();
    own.SetFlags(own.GetFlags() | kStruckFlag);
    if (tbEnv* env = GetEnv()) {
        if (auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), 1.0f, 0, 0.0f)) env->AddActor(spark);
    }
    if (type == 26) SetFlag(kFlag_DestroyPending);
    OnStruck(attack);
}

void SunfelRuzezeShot::TakeStrikerIndex(const AttackData& attack) {
    if (attack.GetPlayerIndex() >= 0) m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
}

bool SunfelRuzezeShot::IsOutOfView() const {
    // A screen without a camera has no view to leave; above the view an arc comes back down.
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const tbVector3& p = GetPosition();
    return camera->IsBelowView(p.y, kViewMargin, 1.0f, true) || camera->IsLeftOfView(p.x, kViewMargin, 1.0f, true) ||
           camera->IsRightOfView(p.x, kViewMargin, 1.0f, true);
}
