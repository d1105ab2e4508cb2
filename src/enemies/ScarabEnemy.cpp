#include "enemies/ScarabEnemy.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/NumberEffect.h"
#include "enemies/WalkerTurnRule.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvTargetPractice.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kScarabHalf(0.8f, 0.8f, 1.0f);
constexpr f32 kScarabSpriteDepth = 2.0f, kDropInDepth = -4.5f;
constexpr uint32 kScarabPriority = 5;
constexpr uint32 kScarabCategory = 0x40000, kScarabMask = 0x8247, kSpikeCollideBit = 128;
constexpr uint32 kScarabOwnFlags = 0x300400, kKingOwnFlags = 0x4;
constexpr uint32 kRoomPersistMode = 11;
/// A scarab's turn: ledge probe 0.3 down at the default distance ahead, the room's bounds a
/// step ahead; its own turn timer stands in for a cooldown.
constexpr WalkerTurnRule kScarabTurn = {0.3f, 0.0f, 1.0f, 0.0f};
constexpr f32 kTurnStopWindow = 0.033333335f, kTurnRestartAfter = 0.083333336f, kTurnTimerCap = 50.0f;
constexpr f32 kFastWalk = 4.0f, kFasterWalk = 8.0f;
constexpr f32 kScarabSettleTime = 0.1f;
constexpr f32 kBashBounceWindow = 0.25f;
constexpr f32 kFlipGravity = -48.0f, kWalkGravity = -32.0f;
constexpr f32 kBashPlayRate = 3.0f, kSpinPlayRate = 2.0f;
constexpr int32 kCauseDefault = 5, kScarabCauseLaunch = 26, kScarabCauseBash = 34;
constexpr f32 kDropSpinMin = 0.8f, kDropSpinMax = 2.0f, kDropFallMin = -8.0f, kDropFallMax = -3.0f;
constexpr f32 kAttackBackAbove = 2.4f, kDefenceBackAbove = 1.28f;
constexpr int32 kSpikedStompAnswer = 6;
/// How far above the body a target-practice kill shows its score.
constexpr f32 kScoreLift = 1.4f;
enum ScarabSound : int32 { kScarabSound_Flip = 93 };  // "EFFECT_BEETLE_FLIP"

const char* ScarabBundle(int32 kind) {
    switch (kind) {
        case ScarabEnemy::kKind_Spiked: return "enemies/beetleSpiked.anb";
        case ScarabEnemy::kKind_King: return "enemies/scarabZova.anb";
        default: return "enemies/scarab.anb";
    }
}

}  // namespace

f32 ScarabEnemy::WalkPlayRate(f32 speed) {
    if (speed >= kFasterWalk) return 2.0f;
    if (speed >= kFastWalk) return 1.5f;
    return 1.0f;
}

tbVector3 ScarabEnemy::FlipVelocity(int32 cause) {
    if (cause == kScarabCauseBash) return tbVector3(20.0f, 18.0f, 0.0f);
    if (cause == kScarabCauseLaunch) return tbVector3(4.0f, 19.0f, 0.0f);
    return tbVector3(4.0f, 12.0f, 0.0f);
}

uint32 ScarabEnemy::SpikedWalkAnswer(int32 attackType) {
    return (attackType == 27 || attackType == 4 || attackType == 40) ? kSpikedStompAnswer : 0u;
}

ScarabEnemy::ScarabEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                         int32 kind)
    : EnemyEntity(env, spawnPoint, position), m_scarabNode(this), m_kind(kind) {
    SetTypeKey(kTypeKey);
    if (gkEnv* screen = GetScreen()) screen->GetRegistry(gkEnv::kRegistry_Scarabs).PushBack(&m_scarabNode);
    m_bodyMask = kScarabMask;
    if (spawnPoint) ReadKeys(*spawnPoint);
    tbAnimComponent* anim = MakeSprite(ScarabBundle(m_kind), tbVector3(0.0f, -kScarabHalf.y, kScarabSpriteDepth));
    anim->PlaySequence("walk", -1, WalkPlayRate(m_speed));
    tbPhysicsCharacterBox2D* body = MakeCharacter(position, &kScarabHalf, 1.0f, kScarabPriority, kScarabCategory);
    if (body) {
        m_wind.SetTarget(body, kScarabHalf.x, kScarabHalf.y, kScarabHalf.z);
        AddComponent(&m_wind, false);
    }
    SetSolid();
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    AddEnemyFlags(kScarabOwnFlags | (m_kind == kKind_King ? kKingOwnFlags : 0u));
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();
    if (m_kind == kKind_King) {
        anim->SetVisible(false);
        m_state.SetState(kState_DropIn);
    } else {
        m_state.SetState(kState_Walk);
    }
    // A level's scarab has no part in a versus match unless the set-up keeps level enemies; its
    // point is left spent so that it is not made again.
    const gkEnvBattle* battle = GetScreen() ? GetScreen()->GetBattleManager() : nullptr;
    if (spawnPoint && battle && !battle->KeepsLevelEnemies()) {
        spawnPoint->SetPersistMode(1);
        SetFlag(kFlag_DestroyPending);
    }
}

ScarabEnemy::~ScarabEnemy() {
    m_scarabNode.Unlink();
    RemoveComponent(&m_lightningFlash);
    if (m_wind.GetTarget()) RemoveComponent(&m_wind);
}

void ScarabEnemy::ReadKeys(tbSpawnPoint& point) {
    m_speed = point.GetPropertyFloat("SPEED", kDefaultSpeed);
    if (point.HasProperty("CHALLENGE")) m_challenge = 1;
    if (point.HasProperty("ROOM") || point.GetPersistMode() == kRoomPersistMode) SetCullMode(kCull_OnAreaChange);
    if (point.HasProperty("SPIKE_COLLIDE")) m_bodyMask |= kSpikeCollideBit;
}

bool ScarabEnemy::IsKingCampaign() const { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

void ScarabEnemy::SetSolid() {
    if (m_pBody) m_pBody->SetCollisionFilter(kScarabCategory, m_bodyMask);
}

void ScarabEnemy::Jolt(f32 strength, f32 seconds) {
    EnemyEntity::Jolt(strength, seconds);
    if (IsKingCampaign()) m_state.SetState(kState_Spin);
}

uint32 ScarabEnemy::GetHitFlags(const AttackData& attack) {
    if (m_kind == kKind_Spiked && m_state.GetState() == kState_Walk) {
        if (const uint32 answer = SpikedWalkAnswer(attack.GetType())) return answer;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void ScarabEnemy::Flip(const AttackData& attack) {
    m_flipCause = attack.GetType();
    if (attack.GetKnockbackDir().x > 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Flipped, true);
}

void ScarabEnemy::OnKilled(const AttackData& attack) {
    if (m_killer < 0 && attack.IsFromPlayer()) m_killer = attack.GetPlayerIndex();
    EnemyEntity::OnKilled(attack);
    const int32 type = attack.GetType();
    if (type == kCauseDefault || type == kScarabCauseLaunch || type == kScarabCauseBash) Flip(attack);
}

void ScarabEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flipped: {
            if (m_kind == kKind_Spiked) {
                m_combat.SetAttackMask(0);
                if (m_pBody) m_pBody->SetCollisionFilter(kScarabCategory, m_bodyMask | kSpikeCollideBit);
            }
            tbVector3 v = FlipVelocity(m_flipCause);
            if (IsFacingRight()) v.x = -v.x;
            m_pAnim->PlaySequence("flipped", -1, m_flipCause == kScarabCauseBash ? kBashPlayRate : 1.0f);
            if (m_flipCause == kScarabCauseBash) SetGravity(kFlipGravity);
            SetVelocity(v);
            PlaySound(kScarabSound_Flip);
            break;
        }
        case kState_Death:
            EnemyEntity::OnEnterState();
            if (g_targetPracticeManager && m_killer >= 0) ScoreTarget(*g_targetPracticeManager);
            break;
        case kState_Walk: m_pAnim->PlaySequence("walk", -1, WalkPlayRate(m_speed)); break;
        case kState_Spin: m_pAnim->PlaySequence("spin", -1, kSpinPlayRate); break;
        case kState_DropIn: {
            m_pAnim->PlaySequence("spin", -1, tbRandom::Range(kDropSpinMin, kDropSpinMax));
            SetGravity(0.0f);
            SetVelocity(tbVector3(0.0f, tbRandom::Range(kDropFallMin, kDropFallMax), 0.0f));
            m_combat.SetAttackMask(0);
            m_combat.SetDefenseMask(0);
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = kDropInDepth;
            m_pAnim->SetOffset(offset);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void ScarabEnemy::UpdateWalk(f32 dt) {
    LaunchFromLilypad();
    m_turnTimer = std::min(m_turnTimer + dt, kTurnTimerCap);
    SetVelocityX(ApplyFacing(m_speed));
    if (!IsOnGround() || !IsWalkTurnDue(kScarabTurn, true)) return;
    // Two turns this close together would have it shiver on the spot: it stops instead.
    if (m_turnTimer <= kTurnStopWindow) {
        SetVelocityX(0.0f);
        ++m_stops;
        return;
    }
    FlipFacing();
    ++m_turns;
    SetVelocityX(ApplyFacing(m_speed));
    if (m_state.GetTimeInState() > kTurnRestartAfter) m_turnTimer = 0.0f;
}

void ScarabEnemy::UpdateDropIn() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 y = GetPosition().y;
    if (!m_pAnim->IsVisible()) m_pAnim->SetVisible(true);
    if (camera) {
        if (!camera->IsAboveView(y, kAttackBackAbove, 1.0f, false)) m_combat.SetAttackMask(1);
        if (!camera->IsAboveView(y, kDefenceBackAbove, 1.0f, false)) m_combat.SetDefenseMask(2);
        // It passes through the level above the view, and is solid again once inside it.
        if (!camera->IsAboveView(y, 0.0f, 1.0f, false)) SetSolid();
    } else {
        SetSolid();
    }
    if (IsOnGround() || GetVelocity().y > 0.0f) m_state.SetState(kState_Walk);
}

void ScarabEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Flipped: {
            if (m_flipCause == kScarabCauseBash && m_pBody && m_pBody->IsTouchingAnyWall()) {
                if (t < kBashBounceWindow) {
                    SetVelocityX(-GetVelocity().x);
                } else {
                    m_state.SetState(kState_Death);
                    break;
                }
            }
            const bool safeGround = m_pBody && (m_pBody->GetGroundCategories() & kSafeGroundCategory) != 0;
            if ((t > kScarabSettleTime && IsOnGround() && !safeGround) || IsBelowCameraBounds() ||
                (!m_challenge && t > kFlipTimeout)) {
                m_state.SetState(kState_Death);
            }
            break;
        }
        case kState_Walk: UpdateWalk(dt); break;
        case kState_Spin:
            if (IsOnGround()) m_state.SetState(kState_Walk);
            break;
        case kState_DropIn: UpdateDropIn(); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void ScarabEnemy::OnExitState() {
    if (m_state.GetPreviousState() == kState_DropIn) {
        SetGravity(kWalkGravity);
        SetSolid();
        m_combat.SetAttackMask(1);
        m_combat.SetDefenseMask(2);
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = kScarabSpriteDepth;
        m_pAnim->SetOffset(offset);
    }
    EnemyEntity::OnExitState();
}

void ScarabEnemy::ScoreTarget(gkEnvTargetPractice& mode) {
    const int32 worth = mode.GetTargetWorth();
    mode.AddScore(m_killer, worth);
    GetEnv()->AddActor(new NumberEffect(GetEnv(), GetPosition() + tbVector3(0.0f, kScoreLift, 0.0f), worth));
}
