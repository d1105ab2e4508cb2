#include "enemies/TrollMole.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kTrollMoleHalfSize(1.2f, 0.8f, 1.0f);
constexpr tbVector3 kTrollMoleSpriteOffset(0.0f, -0.8f, 2.0f);
constexpr f32 kTrollMoleDensity = 2.0f;
constexpr uint32 kTrollMolePriority = 3, kTrollMoleMask = 0x82C7;
constexpr f32 kTrollMoleTurnAfter = 0.1f;
constexpr int32 kTrollMoleSound_Screech = 277;

}  // namespace

TrollMole::TrollMole(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& launch,
                     bool strong)
    : EnemyEntity(env, spawnPoint, position), m_lightningFlash(this), m_strong(strong) {
    m_state.SetState(kTrollState_Thrown);
    if (launch.x > 0.0f) FaceLeft();
    tbAnimComponent* anim = MakeSprite(kBundle, kTrollMoleSpriteOffset);
    anim->PlaySequence("getHit", -1, 1.0f, true);
    MakeCharacter(position, &kTrollMoleHalfSize, kTrollMoleDensity, kTrollMolePriority, 0);
    if (m_pBody) m_pBody->SetCollisionFilter(0, kTrollMoleMask);
    m_combat.Init(env, anim, 1.0f, 2, 0);
    SetTouchAttack(false);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    InitPhysics();
}

TrollMole::~TrollMole() { RemoveComponent(&m_lightningFlash); }

uint32 TrollMole::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kTrollState_Thrown) return 0;
    return EnemyEntity::GetHitFlags(attack);
}

void TrollMole::OnEnterState() {
    switch (m_state.GetState()) {
        case kTrollState_Thrown:
            SetVelocity(tbVector3(ApplyFacing(-(m_strong ? kThrowBackStrong : kThrowBack)), kThrowUp, 0.0f));
            m_pAnim->PlaySequence("getHit", -1, 1.0f);
            break;
        case kTrollState_Run:
            PlaySound(kTrollMoleSound_Screech);
            m_combat.SetAttackMask(1);
            m_pAnim->PlaySequence("run", -1, 1.0f);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void TrollMole::UpdateState() {
    switch (m_state.GetState()) {
        case kTrollState_Thrown:
            if (IsOnGround() && m_state.GetTimeInState() > 0.0f) m_state.SetState(kTrollState_Run);
            break;
        case kTrollState_Run:
            SetVelocityX(ApplyFacing(kRunSpeed));
            if (m_state.GetTimeInState() > kTrollMoleTurnAfter && IsTouchingWallAhead()) {
                if (IsFacingLeft())
                    FaceRight();
                else
                    FaceLeft();
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
