#include "enemies/BlobEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kBlobEnemyHealth = 2.0f;
constexpr int32 kBlobEnemyAttack_Thrust = 4, kBlobEnemyAttack_Explosion = 7, kBlobEnemyAttack_Reaper = 28,
                kBlobEnemyAttack_KingDown = 40;
/// A king's downward attack from this high above a burning blob does not land.
constexpr f32 kHighAbove = 0.4f;
constexpr f32 kBlobEnemyFirstHopBase = 6.0f, kBlobEnemySecondHopSpeed = 8.0f, kBlobEnemySecondHopBase = 5.0f,
              kBlobEnemySecondHopSpread = 4.0f;
constexpr f32 kBlobEnemyApproachBehind = 1.6f;
constexpr f32 kBlobEnemyIdleSpeed = 0.5f, kBlobEnemyWalkSpeed = 1.0f, kBlobEnemyDashSpeed = 1.5f;
constexpr f32 kWanderMove = 1.0f, kDashMove = 2.0f, kDashRest = 1.0f;
enum BlobEnemySound : int32 { kBlobEnemySound_Hop = 303 };

BlobBase::Look BlobEnemyMakeLook() {
    BlobBase::Look look{};
    look.normalPalette = BlobEnemy::kPaletteNormal;
    look.flamePalette = BlobEnemy::kPaletteFlame;
    look.pairs[0][0] = "idle";
    look.pairs[0][1] = "idleFlamey";
    look.pairCount = 1;
    look.timerScale = 1.0f;
    look.registry = gkEnv::kRegistry_Blobs;
    return look;
}
const BlobBase::Look kBlobEnemyLook = BlobEnemyMakeLook();

}  // namespace

BlobEnemy::BlobEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                     int32 type)
    : BlobBase(env, spawnPoint, position, type, kBlobEnemyLook) {
    SetTypeKey(kTypeKey);
    bool carrier = tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD2_CINDERCITADEL_2;
    if (spawnPoint) {
        ReadBlobKeys(*spawnPoint);
        m_noExplosion = spawnPoint->HasProperty("NOEXPLOSION");
        carrier = carrier || spawnPoint->HasProperty("PLATFORM");
    }
    m_state.SetState(kState_Idle);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kHalfY, kBlobSpriteDepth));
    anim->PlaySequence(GetIdleSequenceName(), -1, 1.0f);
    ApplyPalette();
    if (IsBattleScreen()) {
        static const char* const kAttackBoxes[] = {"attack_collision_bt"};
        static const char* const kDefenseBoxes[] = {"defense_collision_bt"};
        m_combat.SetAttackBoxNames(kAttackBoxes);
        m_combat.SetDefenseBoxNames(kDefenseBoxes);
    }
    const tbVector3 half(kHalfX, kHalfY, 1.0f);
    if (tbPhysicsCharacterBox2D* body =
            MakeCharacter(position + tbVector3(0.0f, 0.01f, 0.0f), &half, 1.0f, kBlobPriority, kBlobCategory)) {
        // Characters standing on it ride along.
        if (carrier) body->m_pusher = 1;
    }
    m_combat.Init(env, anim, kBlobEnemyHealth, kBlobDefenseMask, kBlobAttackMask);
    SetTouchAttack(false);
    if (scale.x > 0.0f) FaceLeft();
    AddEnemyFlags(kEnemyFlag_Jolts);
    m_moveTimer = 0.5f + 4.5f * Roll();
    InitPhysics();
    StartPatternIfSet(2.0f);
}

BlobEnemy::~BlobEnemy() = default;

uint32 BlobEnemy::GetHitFlags(const AttackData& attack) {
    if (m_noHitTime > 0.0f || GetState() == kState_Death || m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    if (IsFlame()) {
        if (type == kBlobEnemyAttack_KingDown && attack.GetOrigin().y > GetPosition().y + kHighAbove) return 0;
        if (type == kBlobEnemyAttack_Thrust || type == kBlobEnemyAttack_Reaper) return 0;
    }
    if (type == kBlobEnemyAttack_Explosion && m_noExplosion && !attack.IsFromPlayer()) return 0;
    if (!IsBodyTouch(attack)) return EnemyEntity::GetHitFlags(attack);
    // Another body's touch: no harm, though lava sets a normal blob alight.
    CatchLava(attack, 1);
    return 0;
}

void BlobEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle: PlayIdle(kBlobEnemyIdleSpeed); break;
        case kState_Hop: {
            if (m_state.GetPreviousState() == kState_Hop) {
                FaceTarget(0.0f);
                SetVelocity(tbVector3(ApplyFacing(kBlobEnemySecondHopSpread * m_hopStrength + kBlobEnemySecondHopBase),
                                      kBlobEnemySecondHopSpeed, 0.0f));
            } else {
                m_hopStrength = tbRandom::Range(0.0f, 1.0f);
                SetVelocity(tbVector3(0.0f, m_hopStrength + kBlobEnemyFirstHopBase, 0.0f));
            }
            PlaySound(kBlobEnemySound_Hop);
            LaunchFromLilypad();
            break;
        }
        case kState_Wander:
        case kState_Approach: PlayIdle(kBlobEnemyWalkSpeed); break;
        case kState_Dash: PlayIdle(kBlobEnemyDashSpeed); break;
        case kState_Grow:
            if (m_pAnim) m_pAnim->PlaySequence("grow", 1, 1.0f, true);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BlobEnemy::UpdateHop() {
    if (IsTouchingWallAhead()) {
        FlipFacing();
        SetVelocityX(-GetVelocity().x);
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
        return;
    }
    // The launch frame still carries the ground it left from.
    if (!IsOnGround() || m_state.GetUpdateCount() <= 1) return;
    SetVelocityX(0.0f);
    if (m_state.GetPreviousState() != kState_Hop) {
        m_state.SetState(kState_Hop, true);
    } else if (!ChooseMove()) {
        m_state.SetState(kState_Approach);
    }
}

void BlobEnemy::UpdateWalk(f32 speed) {
    ChooseMove();
    if (m_state.IsStatePending()) return;
    if (IsTouchingWallAhead()) FlipFacing();
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(speed));
}

void BlobEnemy::UpdateState() {
    const f32 dt = GetDeltaTime();
    if (m_noHitTime > 0.0f) m_noHitTime -= dt;
    if (IsFlame() && TouchedGoo()) Douse();
    TickMoveTimer(m_state.GetDeltaTime());
    switch (m_state.GetState()) {
        case kState_Idle: UpdateIdle(); break;
        case kState_Hop: UpdateHop(); break;
        case kState_Wander:
            UpdateWalk(kWanderMove);
            if (!m_state.IsStatePending() && m_moveTimer == 0.0f && !ChooseMove()) m_state.SetState(kState_Approach);
            break;
        case kState_Approach: {
            const tbVector3 fromTarget = GetVectorFromTarget();
            if (std::fabs(fromTarget.x) >= kReactRange) {
                m_state.SetState(kState_Idle);
                break;
            }
            // The target lies behind when it is on the side away from the facing.
            if (ApplyFacing(fromTarget.x) > kBlobEnemyApproachBehind) FaceTarget(0.0f);
            if (!ChooseMove() && m_pBody) m_pBody->AddMovementX(ApplyFacing(kWanderMove));
            break;
        }
        case kState_Dash:
            UpdateWalk(kDashMove);
            if (!m_state.IsStatePending() && m_moveTimer == 0.0f) {
                m_moveTimer = kDashRest;
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_Grow:
            if (m_pAnim && m_pAnim->GetLoopsRemaining() == 0 && !ChooseMove()) m_state.SetState(kState_Approach);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
