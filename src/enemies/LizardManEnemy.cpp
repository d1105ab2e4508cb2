#include "enemies/LizardManEnemy.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/SpakEffect.h"
#include "enemies/LizardManProjectile.h"
#include "enemies/LizardManSword.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef LizardManEnemy::kLizardDownThrustAttack = {1.0f,    40.0f, {1.0f, 0.0f, 0.0f}, 0, 4, 0.0f, 0.25f, 0,
                                                           nullptr, 0.0f};

namespace {

enum Action : int32 { kAction_SwordToss = 19, kAction_Shot = 20, kAction_DownThrust = 21 };

constexpr f32 kLizardManEnemyHealth = 4.0f;
constexpr uint32 kLizardManEnemyDefenseMask = 2, kLizardManEnemyAttackMask = 1, kLizardManEnemyThrustMaskBit = 4;
constexpr uint32 kFlyerCategory = kPhysCategory_Enemy;
constexpr uint32 kSolidMask = kPhysMask_Solid, kClearCategories = kPhysMask_Walls;
constexpr uint32 kLizardManEnemyFlags = 0x800083;
constexpr uint32 kCurve_OutSine = kTweenCurve_OutSine, kCurve_OutCirc = kTweenCurve_OutCirc;

constexpr f32 kHoverAmplitude = 0.4f;
constexpr f32 kFirstCooldown = 0.8f;
constexpr f32 kLizardManEnemyRiseBack = -1.0f, kLizardManEnemyRiseUp = 2.9f, kLizardManEnemyRiseTime = 0.5666667f,
              kLizardManEnemyRiseHold = 0.6333333f;
constexpr f32 kLizardManEnemyBobAmplitude = 4.0f, kLizardManEnemyBobPeriod = 1.5f;
constexpr f32 kRushTime = 0.8f, kRushStart = 1.0f, kRushCooldown = 0.8f, kApproachCooldown = 0.25f;
constexpr f32 kHitBoostTime = 0.5f;
constexpr f32 kLizardManEnemyRushAnimSpeed = 1.5f;
constexpr f32 kDescentTrigger = -3.75f, kDescentSpeed = -5.5f, kLevelOutGap = 0.8f;
constexpr f32 kLizardManEnemyClimbKick = 5.5f, kLizardManEnemyLiftTime = 0.2f, kLizardManEnemyLiftKick = 6.0f,
              kLizardManEnemyHighGap = 4.0f, kLizardManEnemyHighHold = 1.0f / 6.0f;
constexpr f32 kLungeSettle = 0.1333333f;
constexpr f32 kLungeActionCooldown = 2.0f, kLungeCooldown = 5.0f;
constexpr f32 kThrustCooldown = 2.0f, kShotCooldown = 1.25f, kTossCooldown = 1.5f;
constexpr f32 kAimHopSpeed = 10.0f, kAimGravity = -68.0f, kAimAbove = 0.6f, kAimLimit = 3.8f;
constexpr f32 kTossFace = 3.2f, kCatchRange = 1.6f, kCatchBehind = 1.0f, kTossLimit = 4.5f;
constexpr f32 kLizardManEnemyShotBob = 0.9f, kLizardManEnemyRecoilTime = 0.15f, kLizardManEnemyRecoilSpeed = -5.0f;
constexpr int32 kShotBaseSpeed = 14, kShotSpread = 4;
constexpr f32 kLizardManEnemyShotDrop = -8.0f, kLizardManEnemyShotHop = 8.0f, kLizardManEnemyShotGravity = -80.0f;
constexpr f32 kLizardManEnemyThrustRise = 2.0f, kLizardManEnemyThrustRiseTime = 0.3666667f,
              kLizardManEnemyThrustSpeed = -34.0f;
constexpr f32 kThrustEdgeMargin = 1.6f;
constexpr f32 kSparkX = 0.3f, kSparkY = -1.9f;
constexpr int32 kLizardManEnemySparkRow = 1;
constexpr f32 kStuckBack = -1.6f, kStuckUp = 3.2f, kStuckMoveTime = 0.2333333f;
constexpr f32 kLizardManEnemyShakeTime = 0.25f, kLizardManEnemyShake = 0.15f, kLizardManEnemyStuckTime = 1.1666667f;
constexpr f32 kLizardManEnemyThrownBack = -4.8f, kLizardManEnemyThrownUp = 3.2f, kLizardManEnemyThrownTime = 0.4f;
constexpr f32 kLizardManEnemyBounceSpeed = 16.0f, kLizardManEnemyBounceTime = 0.4f;
constexpr f32 kLizardManEnemyRetreatSpeed = 10.0f, kLizardManEnemyRetreatClimb = 10.0f,
              kLizardManEnemyRetreatTime = 0.4f, kLizardManEnemyRetreatAfterThrust = 0.25f;
constexpr f32 kRetreatBob = 0.5f;
constexpr f32 kLungeHold = 0.0666667f, kLungeWindUpTime = 0.3f, kLungeWindUpSpeed = -15.0f,
              kLungeWindUpEase = 0.2166667f;
constexpr f32 kLungeSpeedX = 20.0f, kLungeDropY = -26.0f, kLungeLift = 64.0f, kLungePoseSpeed = 14.0f;
constexpr f32 kLizardManEnemyLungeTime = 1.1666667f;
constexpr f32 kFlyDepth = -0.5f, kSolidDepth = 2.0f;
constexpr f32 kBombSpeed = 16.0f;
constexpr f32 kNoCeiling = 1.0e9f;
enum LizardManEnemySound : int32 {
    kLizardManEnemySound_Toss = 240,
    kLizardManEnemySound_Shot = 249,
    kLizardManEnemySound_Thrust = 109,
    kLizardManEnemySound_Lunge = 243,
    kLizardManEnemySound_Catch = 370,
};

bool InRange(f32 v, f32 lo, f32 hi) { return v >= lo && v <= hi; }

}  // namespace

const LizardManEnemy::PlanRow LizardManEnemy::kAttackPlan[9] = {
    {kAction_Shot, kAction_DownThrust},       {kAction_Shot, kAction_DownThrust},
    {kAction_Shot, kAction_DownThrust},       {kAction_Shot, kAction_DownThrust},
    {kAction_SwordToss, kAction_SwordToss},   {kAction_Shot, kAction_SwordToss},
    {kAction_Shot, kAction_SwordToss},        {kAction_Shot, kAction_SwordToss},
    {kAction_DownThrust, kAction_DownThrust},
};

LizardManEnemy::LizardManEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_state.SetState(kLizardState_Idle);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3());
    if (spawnPoint && spawnPoint->HasProperty("DARK")) {
        m_dark = true;
        SetPalette(kDarkPaletteIndex);
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kDarkPaletteIndex, true));
    }
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 1.0f, 0, kFlyerCategory)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(kFlyerCategory, 0);
    }
    m_combat.Init(env, anim, kLizardManEnemyHealth, kLizardManEnemyDefenseMask, kLizardManEnemyAttackMask);
    m_combat.SetAttackShapeCount(2);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    SetEnemyFlags(kLizardManEnemyFlags);
    m_actionCooldown = kFirstCooldown;
    InitPhysics();
    if (scale.x < 0.0f) FaceLeft();
}

LizardManEnemy::~LizardManEnemy() {
    ReleaseSword();
    RemoveComponent(&m_knockback);
}

LizardManSword* LizardManEnemy::GetSword() const { return static_cast<LizardManSword*>(m_sword.Get()); }

void LizardManEnemy::ReleaseSword() {
    if (LizardManSword* sword = GetSword()) sword->Release();
    m_sword.Set(nullptr);
}

void LizardManEnemy::OnSpawnedBySpawner() {
    if (BattleSpawnerEntry::s_leapIn == 1) {
        FaceTarget(0.0f);
    } else {
        m_state.SetState(kLizardState_Fly);
    }
}

void LizardManEnemy::OnDamaged(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const tbVector3& knock = attack.GetKnockbackDir();
    if (state == kLizardState_Idle || state == kLizardState_Rise) {
        m_state.SetState(kLizardState_Fly);
    } else if (state == kLizardState_DownThrust || state == kLizardState_Stuck) {
        if (knock.x > 0.0f) {
            FaceLeft();
        } else {
            FaceRight();
        }
        m_state.SetState(kLizardState_StuckHit);
    }
    if (knock.x != 0.0f) m_moveDirection.x = knock.x;
    m_hitBoost = kHitBoostTime;
    EnemyEntity::OnDamaged(attack);
}

void LizardManEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if (!(flags & 1u) || m_state.GetState() != kLizardState_DownThrust) return;
    AddSpark();
    m_state.SetState(kLizardState_ThrustBounce);
}

void LizardManEnemy::AddSpark() {
    if (tbEnv* env = GetEnv()) {
        env->AddActor(new SpakEffect(env, GetPosition() + tbVector3(ApplyFacing(kSparkX), kSparkY, 0.0f),
                                     ApplyFacing(1.0f), kLizardManEnemySparkRow, 0.0f));
    }
}

void LizardManEnemy::SetFilter(uint32 category, uint32 mask) {
    if (m_pBody) m_pBody->SetCollisionFilter(category, mask);
}

void LizardManEnemy::SetAnimDepth(f32 z) {
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = z;
    m_pAnim->SetOffset(offset);
}

f32 LizardManEnemy::ViewCeiling() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return kNoCeiling;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetMax().y - kViewTopGap;
}

void LizardManEnemy::StartMove(const tbVector3& offset, uint32 curve, f32 seconds) {
    m_moveStart = GetPosition();
    m_moveTarget = GetPosition() + offset;
    m_moveTween.Start(curve, seconds);
}

void LizardManEnemy::ApplyMove(bool alsoX) {
    const f32 k = m_moveTween.m_value;
    tbVector3 p = GetPosition();
    if (alsoX) p.x = m_moveStart.x + (m_moveTarget.x - m_moveStart.x) * k;
    p.y = m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * k;
    SetPosition(p);
}

void LizardManEnemy::RecoveryMove() {
    m_moveTween.Update(m_state.GetDeltaTime());
    ApplyMove(true);
    if (m_pAnim->GetLoopsRemaining() == 0) {
        m_state.SetState(kLizardState_Retreat);
        SetVelocity(tbVector3());
    }
}

tbVector3 LizardManEnemy::ProjectilePoint() const {
    return GetPosition() + m_pAnim->GetOffset() + m_pAnim->GetNodePosition("projectile");
}

void LizardManEnemy::SpawnDeathBomb() {
    if (!s_deathBomb) {
        static bool s_told = false;
        tbLogOnce(s_told, "LizardManEnemy: no bomb maker is installed; the dark lizard man leaves none\n");
        return;
    }
    tbActor* bomb = s_deathBomb(GetEnv(), GetPosition(), tbVector3(0.0f, kBombSpeed, 0.0f));
    if (bomb && GetEnv()) GetEnv()->AddActor(bomb);
}

void LizardManEnemy::UpdateActionPlan() {
    const f32 dt = GetDeltaTime();
    if (m_state.GetState() != kLizardState_Idle && m_lungeCooldown > 0.0f) m_lungeCooldown -= dt;
    m_actionTimer -= dt;
    if (m_actionTimer > 0.0f) return;
    const PlanRow& row = kAttackPlan[m_actionIndex];
    m_nextAction = (row.action == kAction_Shot && m_shotCount >= kMaxShotsInRow) ? row.afterTwoShots : row.action;
    m_actionTimer = kPlanStep;
    m_actionIndex = m_actionIndex >= 8 ? 0 : m_actionIndex + 1;
}

bool LizardManEnemy::ShouldTurnCourse(f32 dx) const {
    const f32 dir = m_moveDirection.x;
    const bool flownPast = (dir > 0.0f && dx > kTurnDistance) || (dir < 0.0f && dx < -kTurnDistance);
    if (flownPast && m_hitBoost <= 0.0f) return true;
    if (m_pBody && m_pBody->IsBlockedHorizontally(dir)) return true;
    return IsPastScreenEdge(dir, 0.0f);
}

bool LizardManEnemy::EnterFlightState(int32 state, int32 previous) {
    switch (state) {
        case kLizardState_Idle:
            m_pAnim->PlaySequence("idle", -1, 0.5f, true);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            m_moveStart = GetPosition();
            break;
        case kLizardState_Rise:
            m_pAnim->PlaySequence("idle", -1, 1.5f, true);
            FaceTarget(0.0f);
            StartMove(MakeFacingVector(kLizardManEnemyRiseBack, kLizardManEnemyRiseUp), kCurve_OutCirc,
                      kLizardManEnemyRiseTime);
            SetCullMode(kCull_OnAreaChange);
            break;
        case kLizardState_Fly:
            m_pAnim->PlaySequence("idle", -1, 1.0f, true);
            SetFilter(0, 0);
            SetAnimDepth(kFlyDepth);
            m_hitBoost = m_highTime = m_liftTime = 0.0f;
            m_diveMode = 0;
            if (previous == kLizardState_Rise) {
                FaceTarget(0.0f);
                m_moveDirection = MakeFacingVector(1.0f, 0.0f);
            } else if (previous == kLizardState_Shoot) {
                m_diveMode = 1;
                m_highTime = kLizardManEnemyHighHold;
            }
            break;
        case kLizardState_TossAim:
            m_pAnim->PlaySequence("idle", 1, 1.5f, true);
            m_pAnim->SetFrame(1);
            SetVelocity(tbVector3(0.0f, kAimHopSpeed, 0.0f));
            SetGravity(kAimGravity);
            m_moveTarget = GetPosition();
            m_moveTarget.y = GetTargetPosition().y + kAimAbove;
            break;
        case kLizardState_Retreat:
            m_pAnim->PlaySequence("idle", -1, 1.5f);
            m_bobPhase = 0.0f;
            break;
        default: return false;
    }
    return true;
}

bool LizardManEnemy::EnterAttackState(int32 state) {
    switch (state) {
        case kLizardState_SwordToss:
            m_pAnim->PlaySequence("swordToss", 1, 1.0f);
            m_swordThrown = 0;
            m_moveStart = GetPosition();
            PlaySound(kLizardManEnemySound_Toss);
            FaceTarget(kTossFace);
            break;
        case kLizardState_Shoot:
            m_pAnim->PlaySequence("shootIntro", 1, 1.0f);
            SetVelocity(tbVector3());
            m_moveTween.Start(kCurve_OutCirc, kLizardManEnemyRecoilTime);
            m_bobPhase = kLizardManEnemyShotBob;
            break;
        case kLizardState_DownThrust: {
            m_pAnim->PlaySequence("downThrustIntro", 1, 1.0f);
            StartMove(tbVector3(0.0f, kLizardManEnemyThrustRise, 0.0f), kCurve_OutSine, kLizardManEnemyThrustRiseTime);
            SetVelocity(tbVector3());
            AttackDef attack = kLizardDownThrustAttack;
            attack.m_pAttacker = this;
            m_combat.SetAttack(attack);
            m_combat.AddAttackMask(kLizardManEnemyThrustMaskBit);
            PlaySound(kLizardManEnemySound_Thrust);
            break;
        }
        case kLizardState_Stuck:
            m_pAnim->PlaySequence("stuck", -1, 1.0f);
            m_savedAnimOffset = m_pAnim->GetOffset();
            StartMove(MakeFacingVector(kStuckBack, kStuckUp), kCurve_OutSine, kStuckMoveTime);
            break;
        case kLizardState_StuckHit:
            StartMove(MakeFacingVector(kLizardManEnemyThrownBack, kLizardManEnemyThrownUp), kCurve_OutSine,
                      kLizardManEnemyThrownTime);
            m_pAnim->SetOffset(m_savedAnimOffset);
            m_pAnim->PlaySequence("stuckRecover", 1, 1.0f);
            SetAnimDepth(kFlyDepth);
            SetFilter(0, 0);
            break;
        case kLizardState_ThrustBounce:
            m_pAnim->PlaySequence("downThrust", -1, 1.0f);
            SetVelocityY(kLizardManEnemyBounceSpeed);
            SetAnimDepth(kFlyDepth);
            SetFilter(0, 0);
            break;
        case kLizardState_SwordLunge:
            m_pAnim->PlaySequence("swordLungeIntro", 1, 1.0f);
            SetVelocity(tbVector3());
            m_lungeHold = kLungeHold;
            m_bobPhase = 0.0f;
            FaceTarget(0.0f);
            break;
        default: return false;
    }
    return true;
}

void LizardManEnemy::OnEnterState() {
    m_combat.SetAttackMask(kLizardManEnemyAttackMask);
    SetTouchAttack(false);
    const int32 previous = m_state.GetPreviousState();
    const int32 state = m_state.GetState();
    if (EnterFlightState(state, previous) || EnterAttackState(state)) return;
    switch (state) {
        case kState_Death:
            m_pAnim->SetSpeed(0.0f);
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            EnemyEntity::OnEnterState();
            ReleaseSword();
            if (m_dark) SpawnDeathBomb();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void LizardManEnemy::OnExitState() {
    // Exit runs once the component has switched: the state being left is the previous one.
    if (m_state.GetPreviousState() == kLizardState_Shoot) SetGravity(0.0f);
    EnemyEntity::OnExitState();
}

void LizardManEnemy::UpdateState() {
    UpdateActionPlan();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kLizardState_Idle: {
            tbVector3 p = GetPosition();
            p.y = m_moveStart.y + kHoverAmplitude * std::sin(kPi * t);
            SetPosition(p);
            if (IsAnyPlayerNear(kWakeRange)) m_state.SetState(kLizardState_Rise);
            break;
        }
        case kLizardState_Rise:
            ApplyMove(true);
            m_moveTween.Update(dt);
            if (m_moveTween.IsDone() && t >= kLizardManEnemyRiseHold) m_state.SetState(kLizardState_Fly);
            break;
        case kLizardState_Fly: UpdateFlight(dt); break;
        case kLizardState_TossAim: {
            if (m_pAnim->GetLoopsRemaining() == 0) m_pAnim->SetFrame(1);
            m_moveTarget.y = std::min(m_moveTarget.y, GetTargetPosition().y + kAimAbove);
            if (t > kAimLimit || m_moveTarget.y > GetPosition().y) {
                SetGravity(0.0f);
                SetVelocity(tbVector3());
                m_state.SetState(kLizardState_SwordToss);
            }
            break;
        }
        case kLizardState_SwordToss: UpdateSwordToss(t); break;
        case kLizardState_Shoot: UpdateShoot(dt); break;
        case kLizardState_DownThrust: UpdateDownThrust(dt); break;
        case kLizardState_Stuck: UpdateStuck(t); break;
        case kLizardState_StuckHit: RecoveryMove(); break;
        case kLizardState_ThrustBounce:
            SetVelocityY(kLizardManEnemyBounceSpeed * (1.0f - m_state.GetProgress(kLizardManEnemyBounceTime, 0.0f)));
            if (t > kLizardManEnemyBounceTime) m_state.SetState(kLizardState_Fly);
            break;
        case kLizardState_Retreat: UpdateRetreat(t); break;
        case kLizardState_SwordLunge: UpdateSwordLunge(t, dt); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void LizardManEnemy::UpdateSwordToss(f32 t) {
    if (m_swordThrown == 0 && m_pAnim->HasNode("projectile")) {
        m_swordThrown = 1;
        auto* sword =
            new LizardManSword(GetEnv(), this, ProjectilePoint(), MakeFacingVector(1.0f, 0.0f), int32(m_uPalette));
        m_sword.Set(sword);
        GetEnv()->AddActor(sword);
    }
    tbVector3 p = GetPosition();
    p.y = m_moveStart.y + kHoverAmplitude * std::sin(kPi * t);
    SetPosition(p);
    bool caught = t >= kTossLimit;
    if (!caught && m_pAnim->GetLoopsRemaining() == 0) {
        const LizardManSword* sword = GetSword();
        caught = !sword || tbVector3::Distance(sword->GetPosition(), GetPosition()) <= kCatchRange ||
                 (IsFacingLeft() ? sword->GetPosition().x > GetPosition().x + kCatchBehind
                                 : sword->GetPosition().x < GetPosition().x - kCatchBehind);
    }
    if (caught) {
        if (LizardManSword* sword = GetSword()) sword->SetFlag(kFlag_DestroyPending);
        m_sword.Set(nullptr);
        m_moveDirection.x = ApplyFacing(-1.0f);
        m_state.SetState(kLizardState_Retreat);
        PlaySound(kLizardManEnemySound_Catch);
    }
}

void LizardManEnemy::UpdateShoot(f32 dt) {
    const bool wasDone = m_moveTween.IsDone();
    if (m_pAnim->GetLoopsRemaining() == 0) {
        if (m_pAnim->IsPlaying("shootIntro")) {
            m_pAnim->PlaySequence("shoot", 1, 1.0f);
            const int32 r = int32(tbRandom::Next() % uint32(kShotSpread));
            auto* ball = new LizardManProjectile(GetEnv(), nullptr, ProjectilePoint(), MakeFacingVector(1.0f, 0.0f),
                                                 int32(m_uPalette));
            ball->Launch(ApplyFacing(f32(kShotBaseSpeed + r)), kLizardManEnemyShotDrop, 0.0f);
            GetEnv()->AddActor(ball);
            PlaySound(kLizardManEnemySound_Shot);
            SetVelocityY(kLizardManEnemyShotHop);
            SetGravity(kLizardManEnemyShotGravity);
        } else {
            m_state.SetState(kLizardState_Fly);
        }
    }
    if (m_pAnim->IsPlaying("shoot") && !wasDone) {
        m_moveTween.Update(dt);
        SetVelocityX(ApplyFacing(kLizardManEnemyRecoilSpeed));
    }
}

void LizardManEnemy::UpdateDownThrust(f32 dt) {
    if (m_pBody && m_pBody->GetMaskBits() == 0) {
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 half = m_pBody->GetHalfExtents();
        if (world &&
            !world->QueryShape(tbShape(GetPosition(), half.x, half.y, half.z), kClearCategories, 0, false, 0)) {
            SetAnimDepth(kSolidDepth);
            SetFilter(0, kSolidMask);
        }
    }
    if (m_pAnim->IsPlaying("downThrust")) {
        SetVelocityY(kLizardManEnemyThrustSpeed);
        if (IsOnGround()) {
            AddSpark();
            m_state.SetState(kLizardState_Stuck);
        }
        if (IsPastScreenEdgeY(GetVelocity().y, kThrustEdgeMargin)) {
            m_state.SetState(kLizardState_Retreat);
            SetVelocity(tbVector3());
        }
    } else {
        m_moveTween.Update(dt);
        ApplyMove(false);
        if (m_pAnim->GetLoopsRemaining() == 0) m_pAnim->PlaySequence("downThrust", -1, 1.0f);
    }
}

void LizardManEnemy::UpdateStuck(f32 t) {
    if (t < kLizardManEnemyShakeTime && m_pAnim->IsPlaying("stuck")) {
        tbVector3 offset = m_pAnim->GetOffset();
        offset.x = tbRandom::Range(-kLizardManEnemyShake, kLizardManEnemyShake);
        m_pAnim->SetOffset(offset);
    }
    if (t >= kLizardManEnemyStuckTime && !m_pAnim->IsPlaying("stuckRecover")) {
        m_pAnim->PlaySequence("stuckRecover", 1, 1.0f);
        m_pAnim->SetOffset(m_savedAnimOffset);
        SetAnimDepth(kFlyDepth);
        SetFilter(0, 0);
    }
    if (m_pAnim->IsPlaying("stuckRecover")) RecoveryMove();
}

void LizardManEnemy::UpdateRetreat(f32 t) {
    const f32 dx = GetVectorFromTarget().x;
    if (ShouldTurnCourse(dx)) m_moveDirection.x = -m_moveDirection.x;
    SetVelocity(tbVector3(m_moveDirection.x * kLizardManEnemyRetreatSpeed,
                          GetPosition().y < ViewCeiling() ? kLizardManEnemyRetreatClimb : 0.0f, 0.0f));
    const f32 limit = m_state.GetPreviousState() == kLizardState_DownThrust ? kLizardManEnemyRetreatAfterThrust
                                                                            : kLizardManEnemyRetreatTime;
    if (t > limit) {
        m_state.SetState(kLizardState_Fly);
        m_bobPhase = kRetreatBob;
    }
}

void LizardManEnemy::UpdateSwordLunge(f32 t, f32 dt) {
    if (m_pAnim->IsPlaying("swordLungeIntro")) {
        if (m_pAnim->GetLoopsRemaining() == 0) {
            SetVelocity(tbVector3(ApplyFacing(kLungeSpeedX), kLungeDropY, 0.0f));
            m_pAnim->PlaySequence("swordLungeDown", -1, 1.0f);
            PlaySound(kLizardManEnemySound_Lunge);
        } else if (t < kLungeWindUpTime) {
            SetVelocityX(ApplyFacing(kLungeWindUpSpeed * (1.0f - m_state.GetProgress(kLungeWindUpEase, 0.0f))));
        } else {
            SetVelocityX(0.0f);
        }
        return;
    }
    tbVector3 v = GetVelocity();
    v.x = ApplyFacing(kLungeSpeedX);
    v.y += kLungeLift * dt;
    const char* pose = v.y < -kLungePoseSpeed  ? "swordLungeDown"
                       : v.y > kLungePoseSpeed ? "swordLungeUp"
                                               : "swordLunge";
    if (!m_pAnim->IsPlaying(pose)) m_pAnim->PlaySequence(pose, -1, 1.0f);
    if (v.y >= 0.0f && m_lungeHold > 0.0f) {
        m_lungeHold -= dt;
        v.y = 0.0f;
    }
    v.y = std::min(v.y, kLungeMaxY);
    SetVelocity(v);
    if (t > kLizardManEnemyLungeTime) {
        m_moveDirection.x = ApplyFacing(1.0f);
        m_state.SetState(kLizardState_Fly);
    }
}

void LizardManEnemy::TurnInFlight() {
    if (m_pAnim->IsPlaying("turn")) {
        if (m_pAnim->GetLoopsRemaining() == 0) {
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            FlipFacing();
        }
    } else if (!IsFacingTarget()) {
        m_pAnim->PlaySequence("turn", 1, 1.0f);
    }
}

void LizardManEnemy::UpdateRush(f32 dt, f32 dx) {
    if (ShouldTurnCourse(dx)) {
        m_moveDirection.x = -m_moveDirection.x;
        m_rushTime = 0.0f;
    }
    const f32 dir = m_moveDirection.x;
    const bool towardNear = (dir > 0.0f && dx < -kRushNear) || (dir < 0.0f && dx > kRushNear);
    const bool towardFar = (dir > 0.0f && dx < -kRushFar) || (dir < 0.0f && dx > kRushFar);
    if (m_rushTime > 0.0f) {
        if (towardNear) {
            m_rushTime = kRushTime;
            m_actionCooldown = std::max(m_actionCooldown, kRushCooldown);
        }
    } else if (towardFar) {
        m_rushTime -= dt;
        if (m_rushTime <= kRushWait) m_rushTime = kRushStart;
        m_actionCooldown = std::max(m_actionCooldown, kApproachCooldown);
    } else {
        m_rushTime = 0.0f;
    }
}

f32 LizardManEnemy::FlightSpeed(f32 dt) {
    f32 speed = kFlySpeed;
    if (m_hitBoost > 0.0f) {
        m_hitBoost -= dt;
        speed = kHitSpeed;
    } else if (m_rushTime > 0.0f) {
        m_rushTime -= dt;
        speed = kRushSpeed;
        m_pAnim->SetSpeed(kLizardManEnemyRushAnimSpeed);
    } else {
        m_pAnim->SetSpeed(1.0f);
    }
    return speed;
}

f32 LizardManEnemy::FlightHeight() {
    const tbVector3 target = GetTargetPosition();
    f32 h = target.y + kHeightAbove;
    if (m_state.GetPreviousState() == kLizardState_Shoot) {
        if (gkEnvPlayer* player = GetTarget()) {
            const tbVector3& respawn = player->GetRespawnPoint();
            if (tbVector3::Distance(respawn, target) <= kRespawnRange) h = respawn.y + kRespawnHeight;
        }
    }
    return std::min(h, ViewCeiling());
}

f32 LizardManEnemy::DiveRise(f32 dt, f32 e, f32 rise) {
    if (m_diveMode == 1 || m_diveMode == 2) {
        if (rise <= kDescentTrigger) {
            rise = kDescentSpeed;
            m_diveMode = 2;
        }
        if (e < kLevelOutGap) m_diveMode = 0;
    }
    if (m_diveMode == 0) {
        if (e <= 0.0f) {
            rise += kLizardManEnemyClimbKick;
            m_highTime = 0.0f;
            m_liftTime = kLizardManEnemyLiftTime;
        } else {
            if (m_liftTime > 0.0f) {
                m_liftTime -= dt;
                rise += kLizardManEnemyLiftKick * m_liftTime / kLizardManEnemyLiftTime;
            }
            if (e >= kLizardManEnemyHighGap && rise >= 0.0f) {
                m_highTime += dt;
                if (m_highTime >= kLizardManEnemyHighHold) {
                    m_diveMode = 1;
                    rise = 0.0f;
                }
            } else {
                m_highTime = 0.0f;
            }
        }
    }
    return rise;
}

void LizardManEnemy::StartFlightAttack(f32 adx) {
    bool attacked = false;
    if (m_nextAction == kAction_DownThrust && adx <= kThrustRangeX) {
        m_state.SetState(kLizardState_DownThrust);
        m_shotCount = 0;
        m_actionCooldown = kThrustCooldown;
        attacked = true;
    } else if (m_nextAction == kAction_Shot && adx > kShotRangeX) {
        m_state.SetState(kLizardState_Shoot);
        ++m_shotCount;
        m_actionCooldown = kShotCooldown;
        attacked = true;
    } else if (m_nextAction == kAction_SwordToss && adx > kShotRangeX) {
        m_state.SetState(kLizardState_TossAim);
        m_shotCount = 0;
        m_actionCooldown = kTossCooldown;
        attacked = true;
    }
    if (attacked) m_rushTime = m_hitBoost = m_actionTimer = 0.0f;
}

void LizardManEnemy::UpdateFlight(f32 dt) {
    if (m_actionCooldown > 0.0f) m_actionCooldown -= dt;
    const tbVector3 fromTarget = GetVectorFromTarget();
    const f32 dx = fromTarget.x, dy = fromTarget.y;
    TurnInFlight();
    UpdateRush(dt, dx);
    const f32 dir = m_moveDirection.x;
    const f32 speed = FlightSpeed(dt);
    tbVector3 v(dir * speed, 0.0f, 0.0f);
    if (m_diveMode == 0) {
        m_bobPhase += dt;
    } else if (m_diveMode == 1) {
        m_bobPhase += 2.0f * dt;
    }
    v.y = kLizardManEnemyBobAmplitude * std::sin(2.0f * kPi * m_bobPhase / kLizardManEnemyBobPeriod);
    const f32 h = FlightHeight();
    const f32 e = GetPosition().y - h;
    v.y = DiveRise(dt, e, v.y);
    SetVelocity(v);
    const f32 adx = std::fabs(dx), ady = std::fabs(dy);
    if (m_lungeCooldown <= 0.0f && m_state.GetTimeInState() >= kLungeSettle && IsTargetOnGround() &&
        InRange(adx, kLungeMinX, kLungeMaxX) && InRange(ady, kLungeMinY, kLungeMaxY)) {
        m_state.SetState(kLizardState_SwordLunge);
        m_rushTime = m_hitBoost = m_actionTimer = 0.0f;
        m_actionCooldown = kLungeActionCooldown;
        m_lungeCooldown = kLungeCooldown;
    }
    if (m_actionCooldown > 0.0f || m_state.IsStatePending()) return;
    StartFlightAttack(adx);
}
