#include "bosses/HatBossThrown.h"

#include <new>

#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

HatBossThrown::HatBossThrown(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const char* bundle,
                             f32 depth)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_velocity(velocity) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, bundle, tbVector3(0.0f, 0.0f, depth));
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetMasks(0, 0);
    m_combat.SetShapesRotate(true);
    m_combat.SetFollowFacing(false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    // The fight's arena is the camera's override; without a camera or a room it has no edges.
    m_arena = tbShape(position, 1000.0f, 1000.0f, 1.0f);
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arena, position, false);
    }
    m_state.SetState(0);
}

HatBossThrown::~HatBossThrown() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void HatBossThrown::Arm(const AttackDef& attack, uint32 defenseMask, uint32 attackMask) {
    m_combat.SetMasks(defenseMask, attackMask);
    AttackDef own = attack;
    own.m_pAttacker = this;
    m_combat.SetAttack(own);
}

void HatBossThrown::Fly(f32 dt) {
    m_velocity += m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (dt * 0.5f);
}

void HatBossThrown::Update(float dt) {
    Fly(dt);
    tbActor::Update(dt);
}
