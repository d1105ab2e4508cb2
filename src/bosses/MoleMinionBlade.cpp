#include "bosses/MoleMinionBlade.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"

namespace {
const tbVector3 kMoleBladeHalf(0.4f, 0.8f, 0.5f);
constexpr uint32 kMoleBladeDefense = 4;
constexpr uint64 kMoleBladeHeavyFlag = 4096;
}  // namespace

MoleMinionBlade::MoleMinionBlade(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool struck)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, -1.6f, 3.0f));
    if (m_anim) m_anim->PlaySequence("pole", -1, 1.0f, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, kMoleBladeHalf).Static());
        if (m_body) AttachPhysicsComponent(m_body, true);
    }
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, kMoleBladeDefense, 0);
    m_combat.SetOwnerEntity(this);
    m_state.SetState(struck ? kState_Wobble : kState_Standing);
}

MoleMinionBlade::~MoleMinionBlade() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void MoleMinionBlade::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void MoleMinionBlade::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 34 || type == 35) {
        m_state.SetState(kState_Wobble);
        return;
    }
    // A blow from the side leaves it; from above, a pound or a heavy blow sinks it.
    if (attack.GetKnockbackDir().y > 0.0f && type != 4 && type != 40 && !attack.HasFlags(uint32(kMoleBladeHeavyFlag))) {
        return;
    }
    m_state.SetState(kState_Sinking);
}

void MoleMinionBlade::OnEnterState() {
    if (GetState() == kState_Wobble && m_anim) m_restOffset = m_anim->GetOffset();
}

void MoleMinionBlade::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_life += dt;
    const int32 state = GetState();
    if (state != kState_Sinking && m_life > kLifetime) {
        m_state.SetState(kState_Sinking);
        return;
    }
    switch (state) {
        case kState_Wobble:
            if (m_anim) {
                tbVector3 o = m_anim->GetOffset();
                o.x = o.x > 0.0f ? -0.1f : 0.1f;
                m_anim->SetOffset(o);
            }
            if (m_state.GetTimeInState() > 1.0f / 3.0f) m_state.SetState(kState_Standing);
            break;
        case kState_Sinking:
            if (m_anim) m_anim->ToggleVisible();
            if (m_body) m_body->SetVelocityY(-18.0f);
            SetPosition(GetPosition() + tbVector3(0.0f, -18.0f * dt, 0.0f));
            if (m_state.GetTimeInState() > 0.2f) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void MoleMinionBlade::OnExitState() {
    if (m_state.GetPreviousState() == kState_Wobble && m_anim) {
        tbVector3 o = m_anim->GetOffset();
        o.x = 0.0f;
        m_anim->SetOffset(o);
    }
}
