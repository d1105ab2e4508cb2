#include "enemies/ArcTosser.h"

#include "anim/tbAnimComponent.h"
#include "enemies/ArcTosserBomb.h"
#include "framework/FairyObjectLists.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kArcTosserHalfSize(0.7f, 1.2f, 0.0f);
constexpr uint32 kArcTosserPriority = 0;
constexpr f32 kArcTosserHealth = 3.0f;
constexpr uint32 kArcTosserDefenseMask = 2, kArcTosserAttackMask = 1;
constexpr uint32 kArcTosserFlags =
    EnemyEntity::kEnemyFlag_Knockback | EnemyEntity::kEnemyFlag_DoublePuff | EnemyEntity::kEnemyFlag_StrongKnockback;

}  // namespace

ArcTosser::ArcTosser(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_home(position), m_knockback(nullptr, 0.0f, 0.0f) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    // The link goes with the tosser: the slot empties itself when the tosser is destroyed.
    FairyObjectLists::Set(kFairySlot, this);
    m_state.SetState(kTosserState_Hop);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kArcTosserHalfSize.y, 2.0f));
    anim->PlaySequence("hop", -1, 0.0f);
    MakeCharacter(position, &kArcTosserHalfSize, 1.0f, kArcTosserPriority);
    m_combat.Init(env, anim, kArcTosserHealth, kArcTosserDefenseMask, kArcTosserAttackMask);
    SetTouchAttack(false);
    if (scale.x > 0.0f) FaceLeft();
    if (spawnPoint) {
        if (spawnPoint->HasProperty("anchorLeft")) {
            m_home.x -= kHomeShift;
        } else if (spawnPoint->HasProperty("anchorRight")) {
            m_home.x += kHomeShift;
        }
        m_credits = spawnPoint->HasProperty("credits");
    }
    SetEnemyFlags(kArcTosserFlags);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    m_tossTimer = kFirstToss;
    InitPhysics();
}

ArcTosser::~ArcTosser() { RemoveComponent(&m_knockback); }

void ArcTosser::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    SetVelocityX(0.0f);
    const f32 push = m_knockback.GetSpeed();
    if (push > 0.0f) {
        m_drift = kHitDrift;
    } else if (push < 0.0f) {
        m_drift = -kHitDrift;
    }
}

void ArcTosser::OnEnterState() {
    switch (m_state.GetState()) {
        case kTosserState_Hop: {
            m_poseFrame = m_poseFrame ? 0 : 1;
            m_pAnim->SetFrame(m_poseFrame);
            FaceTarget(0.0f);
            if (m_drift == 0.0f) m_drift = -kDrift;
            if (m_hopDir == 0.0f) m_hopDir = 1.0f;
            m_hopDir = -m_hopDir;
            const f32 fromHome = m_home.x - GetPosition().x;
            if (fromHome > kDriftLimit) {
                m_drift = kDrift;
            } else if (fromHome < -kDriftLimit) {
                m_drift = -kDrift;
            }
            SetVelocity(tbVector3(m_hopDir * kHopSpeedX + m_drift, kHopSpeedY, 0.0f));
            break;
        }
        case kState_Death:
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

f32 ArcTosser::NextTossSpeed() const {
    const bool withDrift = (m_drift < 0.0f && IsFacingLeft()) || (m_drift > 0.0f && IsFacingRight());
    f32 speed = withDrift ? kTossSpeedWithDrift : kTossSpeed;
    if (m_credits) return speed + kCreditsExtra;
    if (m_tossCount % 2 == 0) speed += kFarExtra;
    return speed;
}

void ArcTosser::Toss() {
    const tbVector3 at = GetPosition() + m_pAnim->GetNodePosition("throw_point");
    auto* bomb = new ArcTosserBomb(GetEnv(), nullptr, at, false);
    if (m_credits) bomb->StartFuse();
    bomb->SetVelocity(ApplyFacing(NextTossSpeed()), kTossUp, 0.0f);
    GetEnv()->AddActor(bomb);
    m_pAnim->PlaySequence("toss", -1, 0.0f);
    m_pAnim->SetFrame(m_poseFrame);
    m_tossPoseTime = kTossPoseTime;
    m_tossTimer = (m_tossCount % 2 == 1) ? kPairPause : kPairGap;
    ++m_tossCount;
}

void ArcTosser::UpdateState() {
    if (m_state.GetState() != kTosserState_Hop) {
        EnemyEntity::UpdateState();
        return;
    }
    if (m_tossTimer > 0.0f) {
        m_tossTimer -= m_state.GetDeltaTime();
        if (m_tossTimer < 0.0f) m_tossTimer = 0.0f;
    }
    if (m_pBody && m_pBody->IsTouchingWall(m_drift <= 0.0f)) {
        SetVelocityX(-GetVelocity().x);
        m_drift = -m_drift;
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
        return;
    }
    // The ground a hop leaves from is still reported while the hop starts to rise.
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        SetVelocityX(0.0f);
        m_state.SetState(kTosserState_Hop, true);
    }
    if (m_tossTimer <= 0.0f) {
        Toss();
    } else {
        m_tossPoseTime -= GetDeltaTime();
        if (m_tossPoseTime <= 0.0f && !m_pAnim->IsPlaying("hop")) {
            m_pAnim->PlaySequence("hop", -1, 0.0f);
            m_pAnim->SetFrame(m_poseFrame);
        }
    }
}
