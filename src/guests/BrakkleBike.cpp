#include "guests/BrakkleBike.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "guests/BikeCourseSpawns.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "guests/BrakkleRappel.h"
#include "guests/GuestSectionPlayers.h"
#include "guests/GuestSteering.h"
#include "guests/PlayerBike.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

BrakkleBike* BrakkleBike::s_instance = nullptr;

namespace {

constexpr tbVector3 kBrakkleBikeSpriteOffset(0.0f, 0.0f, 2.0f);

// Damage, force, knock-back, sub-kind, type, invulnerability, timeout, flags.
constexpr AttackDef kBrakkleBikeRide = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kBrakkleBikeSwipe = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 5, 24, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kBrakkleBikeDriveBy = {1.0f, 25.0f, {0.5f, 2.0f, 0.0f}, 5, 24, 0.0f, 0.25f, 0, nullptr, 0.0f};

enum BrakkleBikeSound : int32 {
    kBrakkleBikeSound_Essence = 597,
    kBrakkleBikeSound_Beaten = 837,
    kBrakkleBikeSound_RampJump = 598,
    kBrakkleBikeSound_Jump = 198,
    kBrakkleBikeSound_DriveBy = 599,
    kBrakkleBikeSound_Swipe = 604,
    kBrakkleBikeSound_SwipeWhoosh = 602,
    kBrakkleBikeSound_Landed = 601,
};
constexpr int32 kBrakkleBikeDuelMusic = 590;

constexpr f32 kBrakkleBikeSteerTolerance = 0.8f;
constexpr f32 kBrakkleBikeReachX = 11.2f, kBrakkleBikeReachY = 2.4f;
constexpr f32 kBrakkleBikeBobLift = 0.32f;
constexpr uint32 kBrakkleBikeBobCurve = 18;
constexpr f32 kBrakkleBikeAsideX = 27.2f;
constexpr f32 kBrakkleBikeDuelX = 12.8f;
constexpr f32 kBrakkleBikeDriveByMargin = 2.4f;
constexpr f32 kBrakkleBikeRampStep = 3.2f, kBrakkleBikeRampLead = 16.0f;

}  // namespace

BrakkleBike::BrakkleBike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : GuestHeroEnemy(env, spawnPoint, position, {kTypeKey, kBundle, "idle", kBrakkleBikeSpriteOffset, kFloorOffset}) {
    m_state.SetState(kState_Wait);
    FaceRight();
    m_baseHeight = GetSpriteOffsetY();
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    m_duel = ((spawnPoint && spawnPoint->GetKeptValue(1) >= 1.0f) || challenge) ? 1 : 0;
    if (spawnPoint && challenge) GuestSectionPlayers::SetControl(env, false);
    if (s_instance) tbLog("BrakkleBike: a second guest bike replaces the first as the reachable one\n");
    s_instance = this;
}

BrakkleBike::~BrakkleBike() {
    if (s_instance == this) s_instance = nullptr;
}

BrakkleBike* BrakkleBike::Create(tbEnv* env) {
    tbSpawnPoint* point = BikeCourseSpawns::Find(env, BikeCourseSpawns::kBike);
    if (!env || !point) {
        tbLog("BrakkleBike: no \"bike\" spawn point; no guest bike\n");
        return nullptr;
    }
    tbVector3 at = point->GetPosition() + tbVector3(kSpawnOffsetX, kSpawnOffsetY, 0.0f);
    if (!point->GetFlag()) at.y -= kUnflaggedDrop;
    BrakkleBike* bike = new (std::nothrow) BrakkleBike(env, point, at);
    if (bike) env->AddActor(bike);
    return bike;
}

f32 BrakkleBike::GetDepthAt(tbEnv* env, f32 x, f32 y, f32 z) {
    (void)x, (void)z;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return 3.0f;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 height = 2.0f * view.GetHalfExtentsRef().y;
    if (height <= 0.0f) return 3.0f;
    f32 t = (view.GetMax().y - y) / height;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return 1.0f + 4.0f * (1.0f - t);
}

f32 BrakkleBike::JumpSpeedFor(f32 landingX, f32 x, f32 scroll, f32 rise) {
    if (landingX == 0.0f || scroll == 0.0f || landingX <= x) return kPlainJumpSpeed;
    const f32 time = (landingX - x) / std::fabs(scroll);
    return tbPhysicsUtils::SpeedForDistance(time, kJumpGravity, rise);
}

// --- Helpers -------------------------------------------------------------------------------------

f32 BrakkleBike::GetSpriteOffsetY() const { return m_pAnim ? m_pAnim->GetOffset().y : m_baseHeight; }

void BrakkleBike::SetSpriteOffsetY(f32 y) {
    if (!m_pAnim) return;
    tbVector3 offset = m_pAnim->GetOffset();
    offset.y = y;
    m_pAnim->SetOffset(offset);
}

f32 BrakkleBike::GetHeightAboveBase() const { return GetSpriteOffsetY() - m_baseHeight; }

f32 BrakkleBike::CameraX() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetPosition().x : GetPosition().x;
}

bool BrakkleBike::IsOverFloor() const {
    tbEnv* env = GetEnv();
    if (!env) return false;
    const f32 x0 = GetPosition().x - kShadowReach, x1 = GetPosition().x + kShadowReach;
    const f32 y = GetPosition().y + m_bandOffset;
    tbActor* pieces[BrakkleBikeManager::kMaxPieces] = {};
    const uint32 n = env->FindActorsByType(BrakkleBikeManager::kMaxPieces, pieces, BrakkleBikeFloor::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        const auto* piece = static_cast<const BrakkleBikeFloor*>(pieces[i]);
        if (piece->GetPosition().x > x1) break;
        if (piece->Holds(x0, x1, y)) return true;
    }
    return false;
}

bool BrakkleBike::AreAllPlayersLanded() const {
    const gkEnv* screen = GetScreen();
    if (!screen || screen->GetActiveCount() == 0) return false;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
        const auto* bike = dynamic_cast<const PlayerBike*>(screen->GetActivePlayer(i));
        if (!bike || !bike->IsRiding()) return false;
    }
    return true;
}

void BrakkleBike::UpdateBob(f32 dt) {
    if (!m_bobOn) {
        m_bobWasOn = 0;
        return;
    }
    if (m_bob.IsDone() || !m_bobWasOn) {
        m_bob.Start(kBrakkleBikeBobCurve, 0.5f);
        m_bobUp = m_bobUp ? 0 : 1;
        m_bobFrom = GetSpriteOffsetY();
        m_bobTo = m_baseHeight + (m_bobUp ? kBrakkleBikeBobLift : 0.0f);
    }
    m_bobWasOn = 1;
    m_bob.Update(dt);
    SetSpriteOffsetY(m_bobFrom + (m_bobTo - m_bobFrom) * m_bob.m_value);
}

void BrakkleBike::Steer(f32 dt) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    tbVector3 v = body->GetVelocity();
    const tbVector3 at = GetPosition();
    if (at.x > m_chase.x + kBrakkleBikeSteerTolerance) {
        v.x = GuestSteering::Approach(v.x, -30.0f, 17.0f, dt);
    } else if (at.x < m_chase.x - kBrakkleBikeSteerTolerance) {
        // A struck rider does not speed up again until it has slowed below 17.
        if (!m_boost || v.x < 17.0f) {
            v.x = GuestSteering::Approach(v.x, 30.0f, 17.0f, dt);
            m_boost = 0;
        }
    } else {
        v.x = GuestSteering::Brake(v.x, 25.0f, dt);
    }
    if (at.y > m_chase.y + kBrakkleBikeSteerTolerance) {
        v.y = GuestSteering::Approach(v.y, -20.0f, 3.0f, dt);
    } else if (at.y < m_chase.y - kBrakkleBikeSteerTolerance) {
        v.y = GuestSteering::Approach(v.y, 20.0f, 3.0f, dt);
    } else {
        v.y = GuestSteering::Brake(v.y, 35.0f, dt);
    }
    body->m_acceleration = tbVector3();
    body->SetVelocity(v);
}

void BrakkleBike::Retarget(f32 dt) {
    m_retargetTimer -= dt;
    if (m_retargetTimer > 0.0f) return;
    m_chase = GetTargetPosition() + tbVector3(tbRandom::Range(-5.0f, 5.0f), tbRandom::Range(-3.0f, 3.0f), 0.0f);
    m_retargetTimer = tbRandom::Range(0.5f, 1.5f);
}

void BrakkleBike::StayOnScreen(f32 dt) {
    const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    if (course && GuestSectionPlayers::AreAllOut(GetEnv())) {
        SetPosition(GetPosition() + tbVector3(std::fabs(course->GetTargetSpeed()) * dt, 0.0f, 0.0f));
        return;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape bounds;
    camera->GetBoundsAtPoint(bounds, GetPosition(), false);
    const f32 half = m_pBody ? m_pBody->GetHalfExtents().x : 0.0f;
    tbVector3 at = GetPosition();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    tbVector3 v = body ? body->GetVelocity() : tbVector3();
    if (at.x < bounds.GetMin().x + half) {
        at.x = bounds.GetMin().x + half;
        if (v.x < 0.0f) v.x = 0.0f;
    } else if (at.x > bounds.GetMax().x - half) {
        at.x = bounds.GetMax().x - half;
        if (v.x > 0.0f) v.x = 0.0f;
    } else {
        return;
    }
    SetPosition(at);
    if (body) body->SetVelocity(v);
}

bool BrakkleBike::TestObstacles() {
    BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    if (!course || GetState() != kState_Ride) return true;
    const f32 y = GetPosition().y + m_bandOffset;
    if (const auto* ramp = dynamic_cast<const BrakkleBikeObject*>(course->GetLastFloatingRamp())) {
        if (GetPosition().x >= ramp->GetPosition().x) {
            m_landingX =
                ramp->GetPosition().x + (ramp->GetParamB() + 1.0f) * kBrakkleBikeRampStep + kBrakkleBikeRampLead;
            course->ForgetObstacles();
            m_state.SetState(kState_Jump, true);
            return false;
        }
    }
    if (const auto* ground = dynamic_cast<const BrakkleBikeObject*>(course->GetLastGroundObstacle())) {
        const f32 gy = ground->GetPosition().y, reach = ground->GetBandHalfHeight() + m_bandHalfHeight;
        if (std::fabs(y - gy) <= reach) {
            course->ForgetObstacles();
            m_landingX = 0.0f;
            m_state.SetState(kState_Jump, true);
            return false;
        }
    }
    return true;
}

void BrakkleBike::StartJump(bool toLanding) {
    m_jumpGravity = kJumpGravity;
    const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    const f32 scroll = course ? course->GetScrollSpeed() : 0.0f;
    const f32 landing = toLanding ? m_landingX : 0.0f;
    m_jumpSpeed = JumpSpeedFor(landing, GetPosition().x, scroll, m_baseHeight - GetSpriteOffsetY());
    if (m_jumpSpeed != kPlainJumpSpeed) PlaySound(kBrakkleBikeSound_RampJump);
    m_chase = GetPosition() - tbVector3(7.5f, 0.0f, 0.0f);
    PlaySound(kBrakkleBikeSound_Jump);
    m_bobOn = 0;
}

void BrakkleBike::FollowLerp(tbTween& tween, f32 dt) {
    tween.Update(dt);
    SetPosition(m_lerpStart + (m_lerpEnd - m_lerpStart) * tween.m_value);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 BrakkleBike::GetHitFlags(const AttackData& attack) {
    const int32 state = GetState();
    if (m_defeated || state == kState_Farewell) return 0;
    if (state >= kState_DriveByRight && state <= kState_LeapByLeft) return attack.GetType() == 2 ? 0x400Au : 0x4Au;
    if (!m_scripted && attack.IsFromPlayer() && attack.GetPlayerIndex() == 0) {
        const gkEnv* screen = GetScreen();
        const auto* bike = screen ? dynamic_cast<const PlayerBike*>(screen->GetPlayer(0)) : nullptr;
        if (bike) {
            const f32 theirs = bike->GetFloorPoint().y, mine = GetPosition().y + m_bandOffset;
            if (std::fabs(theirs - mine) > bike->GetLaneHalfHeight() + 0.9f + m_bandHalfHeight) return 0;
        }
    }
    return GuestSteering::LightenHitFlags(EnemyEntity::GetHitFlags(attack));
}

void BrakkleBike::OnDamaged(const AttackData& attack) {
    m_boost = 1;
    if (!m_scripted) {
        SetVelocity(tbVector3(30.0f * GuestSteering::ThrowSide(attack, GetPosition().x), 20.0f, 0.0f));
        PushFromHit(attack);
        if (!m_retreated && m_combat.GetHealthFraction() <= 0.5f) {
            m_retreated = 1;
            m_state.SetState(kState_RideAhead, true);
        }
    }
    EnemyEntity::OnDamaged(attack);
}

void BrakkleBike::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (GetState() == kState_Swipe) {
        if (m_pAnim && m_pAnim->GetFrameCount() > 3) m_pAnim->SetFrame(3);
        PlaySound(kBrakkleBikeSound_Landed);
    }
}

// --- States --------------------------------------------------------------------------------------

void BrakkleBike::Update(float dt) {
    const f32 step = dt * GetTimeScale();
    if (m_attackCooldown > 0.0f) m_attackCooldown -= step;
    if (m_jumpCooldown > 0.0f) m_jumpCooldown -= step;
    if (m_pAnim)
        m_pAnim->GetRenderObject().m_drawDepth =
            GetDepthAt(GetEnv(), GetPosition().x, GetPosition().y + m_bandOffset, GetPosition().z);
    if (m_shadow.IsVisible() != IsOverFloor() && GetState() != kState_Beaten && GetState() != kState_Gone &&
        GetState() != kState_Defeat && !(GetState() >= kState_DriveByRight && GetState() <= kState_Farewell))
        m_shadow.SetVisible(!m_shadow.IsVisible());
    UpdateBob(step);
    EnemyEntity::Update(dt);
    // The jump lifts the sprite only, half the gravity on each side of the step.
    if (m_jumpSpeed != 0.0f || m_jumpGravity != 0.0f) {
        m_jumpSpeed += m_jumpGravity * step * 0.5f;
        SetSpriteOffsetY(GetSpriteOffsetY() + m_jumpSpeed * step);
        m_jumpSpeed += m_jumpGravity * step * 0.5f;
    }
}

void BrakkleBike::OnEnterState() {
    m_jumpSpeed = 0.0f;
    m_jumpGravity = 0.0f;
    m_bobOn = 1;
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 cameraX = CameraX(), halfW = ViewHalfWidth();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (GetState()) {
        case kState_Ride:
            Play("idle");
            m_combat.SetAttack(kBrakkleBikeRide);
            m_retargetTimer = 0.0f;
            break;
        case kState_Defeat: EnterDefeat(screen, body); break;
        case kState_DuelIntro: EnterDuelIntro(cameraX); break;
        case kState_DuelStart: EnterDuelStart(screen, camera); break;
        case kState_Beaten:
            TriggerDeathFlash(false);
            if (SuppressesDrops()) SetArenaDeathValues();
            break;
        case kState_Swipe:
            Play("attack", 1, 1.0f, true);
            m_combat.SetAttack(kBrakkleBikeSwipe);
            break;
        case kState_Jump: StartJump(m_landingX != 0.0f); break;
        case kState_RideAhead:
            Play("idle");
            m_lerpStart = GetPosition();
            m_lerpEnd = tbVector3(cameraX + kBrakkleBikeAsideX, GetPosition().y, GetPosition().z);
            m_ride.Start(0, 1.0f);
            break;
        case kState_Aside: {
            m_retreated = 1;
            Play("idle");
            const f32 side = GetPosition().x >= cameraX ? 1.0f : -1.0f;
            SetPosition(tbVector3(cameraX + side * kBrakkleBikeAsideX, GetPosition().y, GetPosition().z));
            SetVelocity(tbVector3());
            break;
        }
        case kState_DuelRideIn: EnterDuelRideIn(cameraX); break;
        case kState_DriveByRight:
        case kState_DriveByLeft:
        case kState_LeapByRight:
        case kState_LeapByLeft: EnterDriveBy(cameraX, halfW, body); break;
        case kState_Farewell: EnterFarewell(cameraX, halfW, body); break;
        case kState_Dismount: EnterDismount(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BrakkleBike::EnterDefeat(gkEnv* screen, tbPhysicsCharacterBox2D* body) {
    SpawnEssence();
    if (m_sound) m_sound->StopAll(false);
    Play("zareDead");
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + tbVector3(0.0f, GetSpriteOffsetY() - 0.5f, 0.0f));
    m_combat.SetDead(true);
    m_defeated = 1;
    m_combat.SetAttackMask(0);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    TriggerDeathFlash(true);
    PlaySound(kBrakkleBikeSound_Essence);
    PlaySound(kBrakkleBikeSound_Beaten);
    if (body) {
        body->SetCollisionFilter(0, 0);
        body->SetVelocity(tbVector3(40.0f, 30.0f, 0.0f));
    }
    SetGravity(-64.0f);
}

void BrakkleBike::EnterDuelIntro(f32 cameraX) {
    GuestSectionPlayers::SetControl(GetEnv(), false);
    Play("idle");
    m_combat.SetMasks(kDefenceMask, kAttackMask);
    if (m_pAnim) m_pAnim->SetVisible(true);
    m_shadow.SetVisible(true);
    m_lerpStart = GetPosition() + tbVector3(IsFacingRight() ? 20.8f : -20.8f, 0.0f, 0.0f);
    m_lerpEnd = tbVector3(cameraX + 9.6f, m_home.y, GetPosition().z);
    m_ride.Start(1, m_longIntro ? 2.8f : 1.8f);
    m_combat.RefillHealth();
    m_musicPlayed = 0;
}

void BrakkleBike::EnterDuelStart(gkEnv* screen, tbGameCamera* camera) {
    GuestSectionPlayers::SetControl(GetEnv(), true);
    g_sessionManager.SetBossFightFlags(false, false);
    GuestSteering::SetHealthRate(GetEnv(), 1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    if (m_pAnim) m_pAnim->LockFrames();
    if (camera && screen && screen->GetActivePlayer(0)) {
        tbShape bounds;
        const tbActor* first = dynamic_cast<const tbActor*>(screen->GetActivePlayer(0));
        camera->GetBoundsAtPoint(bounds, first ? first->GetPosition() : GetPosition(), true);
        camera->SetBoundsOverride(bounds);
        m_home.x = bounds.GetCenterRef().x;
    }
    m_combat.SetMasks(kDefenceMask, kAttackMask);
    m_state.SetState(kState_Ride);
}

void BrakkleBike::EnterDuelRideIn(f32 cameraX) {
    Play("idle");
    if (m_pAnim) m_pAnim->SetVisible(true);
    m_shadow.SetVisible(true);
    SetSpriteOffsetY(m_baseHeight);
    const f32 side = GetPosition().x >= cameraX ? 1.0f : -1.0f;
    m_lerpStart = GetPosition();
    m_lerpEnd = tbVector3(cameraX + side * kBrakkleBikeDuelX, m_home.y, GetPosition().z);
    m_ride.Start(1, 1.5f);
    m_combat.RefillHealth();
    GuestSteering::FollowHealth(GetEnv(), this, -1.0f);
    SetVelocity(tbVector3());
    m_combat.SetMasks(kDefenceMask, kAttackMask);
}

void BrakkleBike::EnterDriveBy(f32 cameraX, f32 halfW, tbPhysicsCharacterBox2D* body) {
    const bool fromRight = GetState() == kState_DriveByRight || GetState() == kState_LeapByRight;
    const bool leap = GetState() == kState_LeapByRight || GetState() == kState_LeapByLeft;
    m_combat.SetAttack(kBrakkleBikeDriveBy);
    if (body) body->SetCollisionFilter(0, 0);
    SetGravity(0.0f);
    m_shadow.SetVisible(false);
    tbVector3 at(cameraX + (fromRight ? 1.0f : -1.0f) * (halfW + kBrakkleBikeDriveByMargin), GetPosition().y,
                 GetPosition().z);
    if (fromRight) {
        FaceLeft();
    } else {
        FaceRight();
    }
    if (leap) {
        PlaySound(kBrakkleBikeSound_RampJump);
        Play("jumpRise", 1, 1.0f, true);
        if (m_pAnim && m_pAnim->GetFrameCount() > 1) m_pAnim->SetFrame(1);
        m_lerpEnd = at - tbVector3(0.0f, 1.2f, 0.0f);
        at.y += 6.4f;
        m_ride.Start(40, 0.25f);
        m_riseDone = 0;
    } else {
        PlaySound(kBrakkleBikeSound_DriveBy);
        Play("idle");
        at.y -= 1.2f;
    }
    SetPosition(at);
}

void BrakkleBike::EnterFarewell(f32 cameraX, f32 halfW, tbPhysicsCharacterBox2D* body) {
    if (body) body->SetCollisionFilter(0, 0);
    SetGravity(0.0f);
    Play("idle");
    m_shadow.SetVisible(false);
    tbVector3 at(cameraX - halfW - kBrakkleBikeDriveByMargin, GetPosition().y, GetPosition().z);
    FaceRight();
    m_combat.SetDefenseMask(0);
    m_combat.SetAttackEnabled(false);
    m_lerpEnd = at - tbVector3(0.0f, 1.2f, 0.0f);
    at.y += 8.8f;
    SetPosition(at);
    Play("jumpRise", 1, 1.0f, true);
    if (m_pAnim && m_pAnim->GetFrameCount() > 1) m_pAnim->SetFrame(1);
    PlaySound(kBrakkleBikeSound_Jump);
}

void BrakkleBike::EnterDismount() {
    Play("bikeAlone");
    const tbVector3 at = GetPosition();
    if (BrakkleRappel* guest = BrakkleRappel::Create(GetEnv(), at, false)) {
        guest->SetMode(BrakkleRappel::kState_LeaveHop, 0, BrakkleRappel::kHero_Grobble);
        guest->LeaveTo(at - tbVector3(1.6f, 0.0f, 0.0f), BrakkleRappel::kHero_Grobble);
    }
    FaceTarget(0.0f);
}

void BrakkleBike::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    const gkEnv* screen = GetScreen();
    switch (GetState()) {
        case kState_Ride: UpdateRide(dt); break;
        case kState_Defeat:
            m_shadow.SetVisible(false);
            if (IsDeathFinished(-1)) m_state.SetState(kState_Beaten);
            break;
        case kState_Wait:
            if (AreAllPlayersLanded() && t >= (m_longIntro ? 5.0f : 0.2f)) m_state.SetState(kState_DuelIntro);
            break;
        case kState_DuelIntro: UpdateDuelIntro(t, dt); break;
        case kState_Beaten:
            m_shadow.SetVisible(false);
            if (t >= 9.0f) m_state.SetState(kState_Gone);
            break;
        case kState_Gone: m_shadow.SetVisible(false); break;
        case kState_Swipe: UpdateSwipe(dt); break;
        case kState_Jump: UpdateJump(dt); break;
        case kState_RideAhead:
            FollowLerp(m_ride, dt);
            if (m_ride.IsDone()) m_state.SetState(kState_Aside);
            break;
        case kState_Aside: SetVelocity(tbVector3()); break;
        case kState_DuelRideIn:
            FollowLerp(m_ride, dt);
            GuestSteering::SetHealthRate(GetEnv(), 0.4f);
            if (screen && screen->IsModeChallenge()) {
                if (t >= 2.0f) {
                    GuestSectionPlayers::SetControl(GetEnv(), true);
                    m_state.SetState(kState_Ride);
                }
            } else if (m_ride.IsDone()) {
                m_state.SetState(kState_Ride);
            }
            break;
        case kState_DriveByRight:
        case kState_DriveByLeft:
        case kState_LeapByRight:
        case kState_LeapByLeft: UpdateDriveBy(t, dt, body); break;
        case kState_Farewell: UpdateFarewell(t, dt, body); break;
        case kState_Dismount:
            SetPosition(GetPosition() + tbVector3(16.0f * dt, 0.0f, 0.0f));
            if (body) body->SetVelocity(tbVector3());
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

// It rides after its target, jumping when the way is clear while it faces away and swiping when in
// reach.
void BrakkleBike::UpdateRide(f32 dt) {
    Retarget(dt);
    StayOnScreen(dt);
    Steer(dt);
    const bool free = TestObstacles();
    if (GetState() != kState_Ride || m_state.IsStatePending()) return;
    if (free && m_jumpCooldown <= 0.0f && !IsFacingTarget()) {
        m_jumpCooldown = tbRandom::Range(1.5f, 5.0f);
        m_landingX = 0.0f;
        m_state.SetState(kState_Jump, true);
    } else if (m_attackCooldown <= 0.0f && IsFacingTarget() &&
               IsTargetInRangeXY(kBrakkleBikeReachX, kBrakkleBikeReachY)) {
        m_attackCooldown = tbRandom::Range(0.5f, 1.5f);
        m_state.SetState(kState_Swipe);
    }
}

void BrakkleBike::UpdateDuelIntro(f32 t, f32 dt) {
    GuestSectionPlayers::SetControl(GetEnv(), false);
    FollowLerp(m_ride, dt);
    if (!m_musicPlayed && t >= (m_longIntro ? 1.8f : 0.1f)) {
        m_musicPlayed = 1;
        if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kBrakkleBikeDuelMusic);
    }
    if (m_state.PassedTime(0.5f)) GuestSteering::FollowHealth(GetEnv(), this, 0.4f);
    if (t >= (m_longIntro ? 2.9f : 1.9f)) m_state.SetState(kState_DuelStart);
}

void BrakkleBike::UpdateSwipe(f32 dt) {
    if (m_pAnim && m_pAnim->GetFrame() == 1 && m_pAnim->GetFrameElapsed() <= dt) {
        PlaySound(kBrakkleBikeSound_Swipe);
        PlaySound(kBrakkleBikeSound_SwipeWhoosh);
    }
    Retarget(dt);
    StayOnScreen(dt);
    BrakeBody(10.0f, 10.0f, dt);
    TestObstacles();
    if (GetState() == kState_Swipe && (!m_pAnim || m_pAnim->HasFinished("attack"))) m_state.SetState(kState_Ride);
}

// It steers while it rises and brakes once it has a landing spot, and rides on when its sprite is
// back on its lane.
void BrakkleBike::UpdateJump(f32 dt) {
    StayOnScreen(dt);
    if (m_landingX == 0.0f) {
        Steer(dt);
    } else {
        BrakeBody(10.0f, 10.0f, dt);
    }
    if (m_jumpSpeed <= 0.0f && GetSpriteOffsetY() <= m_baseHeight) {
        SetSpriteOffsetY(m_baseHeight);
        m_jumpSpeed = 0.0f;
        m_jumpGravity = 0.0f;
        m_landingX = 0.0f;
        m_state.SetState(kState_Ride);
    }
}

// A bike sent across the arena speeds up as it drives by, or leaps in and drops to its lane; it is
// gone once off the view.
void BrakkleBike::UpdateDriveBy(f32 t, f32 dt, tbPhysicsCharacterBox2D* body) {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    tbVector3 at = GetPosition();
    if (GetState() == kState_LeapByRight || GetState() == kState_LeapByLeft) {
        at.x += 34.0f * facing * dt;
        if (!m_riseDone) {
            if (t >= 0.1f && m_pAnim && m_pAnim->IsPlaying("jumpRise")) m_ride.Update(dt);
            if (at.y <= m_lerpEnd.y) {
                at.y = m_lerpEnd.y;
                m_riseDone = 1;
                Play("idle");
                PlaySound(kBrakkleBikeSound_DriveBy);
            } else {
                at.y -= 20.0f * m_ride.m_value * dt;
            }
        }
    } else {
        const f32 progress = t < 0.6f ? t / 0.6f : 1.0f;
        at.x += (14.0f + 40.0f * progress) * facing * dt;
    }
    SetPosition(at);
    if (body) body->SetVelocity(tbVector3());
    if (t >= 2.0f && !IsOnScreen(0.0f)) SetFlag(kFlag_DestroyPending);
}

// It drops to its lane, slows as it rides on and turns toward the view's centre, then the guest dismounts.
void BrakkleBike::UpdateFarewell(f32 t, f32 dt, tbPhysicsCharacterBox2D* body) {
    tbVector3 at = GetPosition();
    if (at.y > m_lerpEnd.y) {
        at.y = std::fmax(m_lerpEnd.y, at.y - 20.0f * dt);
    } else if (m_pAnim && !m_pAnim->IsPlaying("idle")) {
        Play("idle");
    }
    if (t >= 0.2f) FaceScreenCenter();
    if (t < 1.2f) at.x += (16.0f + 30.0f * (1.0f - t / 1.2f)) * dt;
    SetPosition(at);
    if (body) body->SetVelocity(tbVector3());
    if (t >= 1.2f) m_state.SetState(kState_Dismount);
}
