#include "guests/PlayerBike.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDefs.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "guests/BikeCourseSpawns.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "guests/VehicleHandOver.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/ProximityDisplacerListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kFlags_Ride = 0x4B0018;
constexpr uint32 kPlayerBikeFlags_Hurt = 0x4B0080;
constexpr uint32 kFlags_Attack = 0x4B0008;
constexpr uint32 kFlags_Jump = 0x4B0000;
constexpr uint32 kFlags_Crash = 0x81000;
constexpr uint32 kPlayerBikeCond_Jump = 0x8;
constexpr uint32 kPlayerBikeCond_Attack = 0x10;
constexpr uint32 kCond_Steer = 0x10000;
constexpr uint32 kCond_Lanes = 0x20000;
constexpr uint32 kPlayerBikeCond_NoTurn = 0x80000;

constexpr int32 kPlayerBikeSession_ShortBlink = 104;
constexpr int32 kPlayerBikeSession_LongBlink = 105;
constexpr int32 kSession_NoFallDeath = 170;

constexpr int32 kAttackType_Hard = 24;
constexpr int32 kAttackType_NoStagger = 21;

constexpr int32 kSound_Refill = 600;
constexpr int32 kSound_RefillChime = 150;
constexpr int32 kPlayerBikeSound_Crash = 346;
constexpr int32 kSound_Attack = 312;
constexpr int32 kPlayerBikeSound_Jump = 237;
constexpr int32 kSound_RampA = 598;
constexpr int32 kSound_RampB = 246;
constexpr int32 kSound_Leave = 339;

/// A spawn point below its flag line stands this much above the floor.
constexpr f32 kUnflaggedDrop = 0.8f;
constexpr f32 kSecondPlayerShift = 2.0f;
/// A life this short still counts as the start of the ride, before any floor test.
constexpr f32 kFloorGrace = 0.5f;
constexpr f32 kHurtSpeed = 15.0f;
constexpr f32 kHardHurtSpeed = 35.0f;
constexpr f32 kHardPushX = 3.5f;
constexpr f32 kHardPushY = 1.25f;
constexpr f32 kPlayerBikeRecoilSpeed = 30.0f;
constexpr f32 kPlayerBikeRecoilTime = 0.2166667f;
constexpr f32 kPlayerBikeRecoilBrake = 120.0f;
constexpr tbVector3 kCrashVelocity{80.0f, 20.0f, 0.0f};
constexpr f32 kCrashGravity = -64.0f;
constexpr f32 kSquishReach = 0.8f;
constexpr f32 kSquishInset = 0.816f;
constexpr f32 kPlayerBikeOffViewMargin = 4.0f;
constexpr f32 kCrashMinTime = 0.35f;
constexpr f32 kRiderDrop = 0.5f;
constexpr f32 kDisplacerHalfHeight = 0.3f;
constexpr f32 kBikePairHeightGap = 3.0f;
constexpr f32 kEndLeaveTime = 0.5f;
constexpr int32 kHandOverState = 64;

/// The bike's own attack, a ram along its facing.
constexpr AttackDef kRamAttack = {1.0f,    8.0f, {1.0f, 2.75f, 0.0f}, 0, AttackDefs::kType_Default, 0.0f, 0.25f, 0,
                                  nullptr, 0.0f};

const char* BikeBundle(int32 playerIndex) {
    const char* path = BodySwap::GetVariantPath(PlayerBike::kGuestRecord, playerIndex);
    return path ? path : PlayerBike::kGuestBundle;
}

f32 PlayerBikeSign(f32 v) { return v > 0.0f ? 1.0f : -1.0f; }

}  // namespace

PlayerBike::PlayerBike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                       int32 playerIndex)
    : Player(env, spawnPoint, position, 1.0f, BikeBundle(playerIndex), 0, kVehicleMovement, playerIndex) {
    (void)scale;
    m_groundRecordMode = 1;
    m_noDeathDrop = true;
    m_isVehicle = true;
    m_characterId = 0;
    if (m_anim) {
        const int32 palette = HeroTypeDefs::GetPaletteIndex(0, uint32(m_armor), m_playerIndex, true, -1);
        m_flash = new PaletteFlashComponent(m_anim, palette, palette, 4);
        AddComponent(m_flash, true);
    }
    ApplyEquipment();
    AddComponent(&m_shadow, false);
    AddComponent(&m_riderShadow, false);
    m_shadow.Init(this, m_anim, kFloorOffset);
    m_riderShadow.SetVisible(false);
    m_baseHeight = m_anim ? m_anim->GetOffset().y : 0.0f;
    RequestState(kState_Parked);
    ZeroMotion();
    ResetMaxFallSpeed();
}

PlayerBike::~PlayerBike() {
    // The shadows are members: they leave the component list before they go.
    RemoveComponent(&m_shadow);
    RemoveComponent(&m_riderShadow);
}

PlayerBike* PlayerBike::Create(tbEnv* env, tbSpawnPoint* spawnPoint, int32 playerIndex, Player* previous) {
    (void)spawnPoint;
    tbSpawnPoint* point = BikeCourseSpawns::Find(env, BikeCourseSpawns::kBike);
    if (!env || !point) {
        tbLog("PlayerBike: no \"bike\" spawn point; no bike for player %d\n", playerIndex);
        return nullptr;
    }
    tbVector3 at = point->GetPosition();
    if (!point->GetFlag()) at.y -= kUnflaggedDrop;
    if (playerIndex >= 1) at.x -= kSecondPlayerShift;
    PlayerBike* bike = new (std::nothrow) PlayerBike(env, point, at, point->GetCreationVector(), playerIndex);
    if (!bike) return nullptr;
    bike->SetTypeKey(0);
    if (previous) {
        VehicleHandOver::TakeResources(bike, *previous);
    } else {
        bike->RequestState(kState_Start);
    }
    env->AddActor(bike);
    return bike;
}

Player* PlayerBike::GetSuccessor() const { return static_cast<Player*>(m_successor.Get()); }

void PlayerBike::ZeroMotion() {
    if (!m_body) return;
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
}

void PlayerBike::ApplyEquipment() { VehicleHandOver::ApplyVehicleEquipment(this, m_flash); }

// --- Queries ----------------------------------------------------------------------------------

tbVector3 PlayerBike::GetFloorPoint() const { return GetPosition() + tbVector3(0.0f, m_shadow.GetOffset(), 0.0f); }

bool PlayerBike::IsOverFloor(const tbVector3& floorPoint) const {
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* pieces[kFloorScan] = {};
    const uint32 count = env->FindActorsByType(kFloorScan, pieces, BrakkleBikeFloor::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const BrakkleBikeFloor* piece = dynamic_cast<const BrakkleBikeFloor*>(pieces[i]);
        if (piece && piece->Holds(floorPoint.x - kFloorHalfLength, floorPoint.x + kFloorHalfLength, floorPoint.y)) {
            return true;
        }
    }
    return false;
}

f32 PlayerBike::GetHeight() const { return (m_anim ? m_anim->GetOffset().y : 0.0f) - m_baseHeight; }

void PlayerBike::SetSpriteHeight(f32 y) {
    if (!m_anim) return;
    const tbVector3 o = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(o.x, y, o.z));
}

bool PlayerBike::PartnerRides() const {
    if (m_playerIndex > 1) return false;
    const gkEnv* screen = GetScreen();
    const gkEnvPlayer* partner = screen ? screen->GetPlayer(1 - m_playerIndex) : nullptr;
    const Player* other =
        partner ? dynamic_cast<const Player*>(const_cast<gkEnvPlayer*>(partner)->GetActor()) : nullptr;
    return other && other != this && VehicleHandOver::GroundRecordMode(*other) != 0;
}

bool PlayerBike::IgnoreBikePair(ProximityDisplacerListener* self, ProximityDisplacerListener* other) {
    const PlayerBike* a = self ? dynamic_cast<const PlayerBike*>(self->m_entity) : nullptr;
    const PlayerBike* b = other ? dynamic_cast<const PlayerBike*>(other->m_entity) : nullptr;
    if (!a || !b) return false;
    return std::fabs(a->GetHeight() - b->GetHeight()) > kBikePairHeightGap;
}

// --- Combat -------------------------------------------------------------------------------------

uint32 PlayerBike::ComputeHitFlags(const AttackData& attack) {
    tbActor* attacker = attack.GetAttacker();
    const int32 type = attacker ? attacker->GetTypeKey() : 0;
    const BrakkleBikeObject* obstacle =
        type == BrakkleBikeObject::kTypeKey ? dynamic_cast<const BrakkleBikeObject*>(attacker) : nullptr;
    if (obstacle) {
        const int32 kind = obstacle->GetKind();
        const f32 height = GetHeight();
        if ((kind == BrakkleBikeObject::kKind_FloatingDomino || kind == BrakkleBikeObject::kKind_FloatingRamp) &&
            m_state.GetState() != kState_Jump) {
            const_cast<BrakkleBikeObject*>(obstacle)->SetPassedUnder(true);
            return 0;
        }
        if ((kind == BrakkleBikeObject::kKind_ShortDomino || kind == BrakkleBikeObject::kKind_WideDomino) &&
            height > kClearLow)
            return 0;
        if (kind == BrakkleBikeObject::kKind_TallDomino && height > kClearHigh) return 0;
    } else if (type == BrakkleBike::kTypeKey) {
        if (const BrakkleBike* guest = dynamic_cast<const BrakkleBike*>(attacker)) {
            if (std::fabs(GetHeight() - guest->GetHeightAboveBase()) > kClearHigh) return 0;
        }
    }
    if (attack.IsFromPlayer() && attack.GetOrigin().x > GetPosition().x) return 0;

    // The lanes: the bike's floor line and the obstacle's must overlap.
    const f32 floorY = GetFloorPoint().y;
    f32 otherY = attacker ? attacker->GetPosition().y : attack.GetOrigin().y;
    f32 otherHalf = 0.0f;
    if (obstacle) otherHalf = obstacle->GetBandHalfHeight();
    if (const BrakkleBike* guest = dynamic_cast<const BrakkleBike*>(attacker)) {
        otherY += guest->GetOffsetY();
        otherHalf = guest->GetHalfHeight();
    }
    if (attacker && (obstacle || type == BrakkleBike::kTypeKey) &&
        std::fabs(floorY - otherY) > m_laneHalfHeight + otherHalf) {
        return 0;
    }
    if (obstacle) {
        const int32 kind = obstacle->GetKind();
        if (kind == BrakkleBikeObject::kKind_Ramp || kind == BrakkleBikeObject::kKind_FloatingRamp) {
            m_jumpTarget = obstacle->GetPosition().x + kRampLead + kRampStep * (obstacle->GetParamB() + 1.0f);
            RequestState(kState_RampJump);
            return 0;
        }
        if (kind == BrakkleBikeObject::kKind_GoalPost) {
            m_courseCounter = 3;
            PlaySound(kSound_Refill);
            PlaySound(kSound_RefillChime);
            m_combat.RefillHealth();
            return 0;
        }
    }
    return Player::ComputeHitFlags(attack);
}

void PlayerBike::OnDamaged(const AttackData& attack) {
    const tbVector3 v = GetHurtKnockVelocity();
    f32 x = -std::fabs(v.x), y = v.y;
    m_hardHit = 0;
    if (attack.GetType() == kAttackType_Hard) {
        m_hardHit = 1;
        x = v.x * kHardPushX;
        y = v.y * kHardPushY;
    }
    if (attack.GetOrigin().x < GetPosition().x) x = -x;
    if (attack.GetOrigin().y < GetPosition().y) y = -y;
    SetVelocity(tbVector3(x, y, v.z));
    if (attack.GetType() != kAttackType_NoStagger) {
        m_invulnBlinkTime = 1.0f / 60.0f;
        RequestState(attack.IsFromPlayer() ? kPlayerState_Stagger : kPlayerState_Hurt, true);
    }
    SetHurtLaunchVelocity(GetBodyVelocity());
}

void PlayerBike::OnAttackLanded(CombatCore* target, uint32 flags) {
    const f32 back = IsFacingRight() ? -1.0f : 1.0f;
    m_knockback.Start(kPlayerBikeRecoilSpeed * back, kPlayerBikeRecoilTime, kPlayerBikeRecoilBrake * back);
    m_speedX = 0.0f;
    Player::OnAttackLanded(target, flags);
}

// --- Input --------------------------------------------------------------------------------------

void PlayerBike::ProcessInput(f32 dt) {
    // The bike reads its buttons in its own movement step, after the state update; the player
    // base's jump, attack and run requests would take it off its course.
    (void)dt;
}

// --- States -------------------------------------------------------------------------------------

void PlayerBike::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    m_riding = 0;
    switch (state) {
        case kPlayerState_Hurt:
        case kPlayerState_Stagger: EnterBikeHurt(state, from); return;
        case kPlayerState_DeathFall: EnterBikeCrash(); return;
        case kPlayerState_DeathDown: EnterBikeDeathDown(); return;
        case kPlayerState_DeathPit: EnterBikePitDeath(); return;
        case kPlayerState_Respawn: EnterBikeRespawn(); return;
        case kState_Ride: EnterBikeRide(); return;
        case kState_Parked:
            Player::OnEnterState();
            m_flags.SetFlagWord(0);
            PlayAnim("bikeAlone", -1, 1.0f, 1);
            ZeroMotion();
            m_cameraTracked = false;
            return;
        case kState_Start: EnterBikeStart(); return;
        case kState_Attack: EnterBikeAttack(); return;
        case kState_Jump:
        case kState_RampJump:
            Player::OnEnterState();
            EnterJump(state == kState_RampJump);
            return;
        case kState_EndOfCourse: EnterEndOfCourse(); return;
        case kState_RespawnAbove:
            Player::OnEnterState();
            m_flags.SetFlagWord(kFlags_Ride);
            m_riding = 1;
            RespawnAboveCamera();
            return;
        default: Player::OnEnterState(); return;
    }
}

void PlayerBike::EnterBikeHurt(int32 state, int32 from) {
    m_enteredFromState = from;
    m_flags.SetFlagWord(kPlayerBikeFlags_Hurt);
    if (from != kPlayerState_HurtJolt) PlayHurtFeedback(state == kPlayerState_Hurt, false);
    if (state == kPlayerState_Hurt) {
        m_invulnBlinkTime = 1.0f;
        if (g_sessionManager.IsFlagSet(kPlayerBikeSession_ShortBlink)) m_invulnBlinkTime = 0.8f;
        if (g_sessionManager.IsFlagSet(kPlayerBikeSession_LongBlink)) m_invulnBlinkTime = 2.0f;
    }
    const tbVector3 v = GetBodyVelocity();
    m_speedX = (m_hardHit ? kHardHurtSpeed : kHurtSpeed) * PlayerBikeSign(v.x);
    tbVector3 next(0.0f, v.y, v.z);
    if (IsOverFloor(GetFloorPoint())) next.y = 0.0f;
    SetVelocity(next);
    if (!IsFacingRight()) FlipFacing();
    m_blinkPhase = 1.0f / 30.0f;
}

void PlayerBike::EnterBikeCrash() {
    Player::OnEnterState();
    const tbVector3 at =
        GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3()) - tbVector3(0.0f, kRiderDrop, 0.0f);
    DebrisEffect* rider = new (std::nothrow) DebrisEffect(GetEnv(), tbVector3(at.x, at.y, GetPosition().z), tbVector3(),
                                                          DebrisEffect::kAnim_BikeWreck, nullptr);
    if (rider && GetEnv()) {
        GetEnv()->AddActor(rider);
        if (m_shadow.IsVisible()) {
            m_riderShadow.Init(rider, m_anim, kFloorOffset);
            m_riderShadow.SetFixedHeight(GetFloorPoint().y);
            m_riderShadow.SetVisible(true);
        }
    }
    SetVelocity(kCrashVelocity);
    SetBodyGravity(kCrashGravity);
    if (m_body) m_body->SetCollisionFilter(0, 0);
    PlayAnim("gkHurtle", -1, 1.0f, 1);
    PlaySound(kPlayerBikeSound_Crash);
}

void PlayerBike::EnterBikeDeathDown() {
    Player::OnEnterState();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    // Right of the view's centre it drops back facing right, left of it forward facing left.
    const bool rightOfCentre = camera && GetPosition().x > camera->GetPosition().x;
    if (rightOfCentre != IsFacingRight()) FlipFacing();
    SetVelocity(tbVector3(rightOfCentre ? -10.0f : 10.0f, 20.0f, 0.0f));
}

void PlayerBike::EnterBikePitDeath() {
    Player::OnEnterState();
    if (GetEnv()) DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    PlayAnim("gkHurtle", -1, 1.0f, 1);
    EndInvulnerability();
    m_flags.SetFlagWord(kFlags_Crash);
    m_combat.SetHealth(0.0f);
    if (m_body) m_body->SetCollisionFilter(0, 0);
    SetVelocity(kCrashVelocity);
    SetBodyGravity(kCrashGravity);
    m_knockback.Start(0.0f, 0.0f, 0.0f);
}

void PlayerBike::EnterBikeRespawn() {
    if (PartnerRides()) {
        Player::OnEnterState();
        PlayAnim("idle", -1, 1.0f, 1);
        ZeroMotion();
        m_shadow.SetVisible(true);
        SetSpriteHeight(m_baseHeight);
        m_bobToggle = 0;
        m_wasRiding = 0;
        return;
    }
    Deactivate();
    m_cameraTracked = false;
    m_successor.Set(VehicleHandOver::ToFirstHero(this, GetPosition(), kPlayerState_Respawn, true));
}

void PlayerBike::EnterBikeRide() {
    Player::OnEnterState();
    m_flags.SetFlagWord(kFlags_Ride);
    PlayAnim("idle", -1, 1.0f, 1);
    ZeroMotion();
    m_heightSpeed = m_heightGravity = 0.0f;
    m_riding = 1;
    m_displacer.m_halfExtents.y = kDisplacerHalfHeight;
    m_displacer.m_ignore = &IgnoreBikePair;
}

void PlayerBike::EnterBikeStart() {
    Player::OnEnterState();
    PlayAnim("idle", -1, 1.0f, 1);
    ZeroMotion();
    RequestState(kState_Ride);
    m_cameraTracked = true;
    m_combat.RefillHealth();
    if (!(GetScreen() && GetScreen()->IsModeChallenge())) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPlayersHaveControl(true);
    }
}

void PlayerBike::EnterBikeAttack() {
    Player::OnEnterState();
    m_flags.SetFlagWord(kFlags_Attack);
    PlayAnim("attack", 1, 1.0f, 1);
    ResetAttackMask();
    SetupCombatCore(kRamAttack, false);
    m_combat.GetAttackData().RemoveFlags(0xC);
    PlaySound(kSound_Attack);
}

void PlayerBike::EnterEndOfCourse() {
    Player::OnEnterState();
    m_flags.SetFlagWord(0);
    PlayAnim("bikeAlone", -1, 1.0f, 1);
    ZeroMotion();
    const tbVector3 at = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
    Player* hero = VehicleHandOver::ToFirstHero(this, at, kHandOverState, false);
    if (!hero) return;
    m_successor.Set(hero);
    Deactivate();
    m_cameraTracked = true;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape room, view;
        camera->GetBoundsAtPoint(room, GetPosition(), true);
        camera->GetViewBounds(view);
        const f32 top = view.GetMax().y, bottom = room.GetMin().y;
        tbVector3 centre = room.GetCenterRef(), half = room.GetHalfExtentsRef();
        centre.y = (top + bottom) * 0.5f;
        half.y = (top - bottom) * 0.5f;
        camera->SetBoundsOverride(tbShape(centre, half.x, half.y, half.z));
        camera->SetUseBoundsOverride(true);
    }
    PlaySound(kPlayerBikeSound_Crash);
}

void PlayerBike::EnterJump(bool ramp) {
    const int32 from = m_state.GetPreviousState();
    if (ramp) {
        PlaySound(kSound_RampA);
        PlaySound(kSound_RampB);
    }
    m_flags.SetFlagWord(kFlags_Jump);
    PlayAnim("jumpRise", -1, 1.0f, 1);
    ZeroMotion();
    m_heightGravity = kJumpGravity;
    if (from != kPlayerState_Hurt) {
        m_heightSpeed = kJumpSpeed;
        if (!ramp) SetSpriteHeight(m_baseHeight);
    }
    if (ramp) {
        const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
        const f32 speed = course ? std::fabs(course->GetEffectiveSpeed()) : 0.0f;
        const f32 now = m_anim ? m_anim->GetOffset().y : 0.0f;
        if (speed > 0.0f) {
            const f32 time = (m_jumpTarget - GetPosition().x) / speed;
            m_heightSpeed = tbPhysicsUtils::SpeedForDistance(time, m_heightGravity, m_baseHeight - now);
        } else {
            tbLog("PlayerBike: no course speed to time a ramp leap by; a plain jump instead\n");
        }
    } else {
        PlaySound(kPlayerBikeSound_Jump);
    }
}

bool PlayerBike::IsFallDeathAllowed() {
    const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    const BrakkleBike* guest = BrakkleBike::GetInstance();
    if (course && course->GetTrackedObject() && guest && guest->IsDefeatOver()) m_noFallDeath = 1;
    if (g_sessionManager.IsFlagSet(kSession_NoFallDeath)) return false;
    return m_noFallDeath == 0;
}

void PlayerBike::FallOffCourse(bool refreshJump) {
    if (IsFallDeathAllowed()) {
        FallOutOfLevel(false);
        return;
    }
    if (refreshJump) SetSpriteHeight(m_baseHeight);
    m_heightSpeed = kJumpSpeed;
    m_invulnBlinkTime = 1.0f;
    RequestState(kState_Jump, true);
}

void PlayerBike::UpdateFloor(bool clearJumpFlag) {
    if (GetAliveTime() <= kFloorGrace) return;
    if (!IsOverFloor(GetFloorPoint())) {
        if (clearJumpFlag) m_flags.ClearFlags(kPlayerBikeCond_Jump);
        m_riding = 0;
        m_shadow.SetVisible(false);
        m_heightGravity = kFallGravity;
        if (GetHeight() <= -kFallDepth) FallOffCourse(false);
        return;
    }
    m_flags.SetFlags(kPlayerBikeCond_Jump);
    m_riding = 1;
    m_heightGravity = 0.0f;
}

void PlayerBike::UpdateJump() {
    if (m_heightSpeed >= 0.0f || GetHeight() > 0.0f) return;
    if (IsOverFloor(GetFloorPoint())) {
        SetSpriteHeight(m_baseHeight);
        m_heightSpeed = m_heightGravity = 0.0f;
        RequestState(kState_Ride);
        return;
    }
    m_shadow.SetVisible(false);
    if (GetHeight() <= -kFallDepth) FallOffCourse(true);
}

void PlayerBike::SquishAtRightEdge() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !camera->IsUsingBoundsOverride()) return;
    const f32 edge = camera->GetBoundsOverride().GetMax().x;
    if (edge - GetPosition().x > kSquishReach) return;
    if (m_anim && !m_anim->IsPlaying("gkSquish")) PlayAnim("gkSquish", -1, 1.0f, 1);
    m_speedX = 0.0f;
    SetPosition(tbVector3(edge - kSquishInset, GetPosition().y, GetPosition().z), false);
}

void PlayerBike::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (m_courseCounter > 0) --m_courseCounter;
    IsFallDeathAllowed();
    m_shadow.SetVisible(IsOverFloor(GetFloorPoint()) && !IsInDeathState());

    switch (state) {
        case kPlayerState_Hurt:
        case kPlayerState_Stagger: {
            if (GetAliveTime() > kFloorGrace && !IsOverFloor(GetFloorPoint())) {
                m_shadow.SetVisible(false);
                if (IsFallDeathAllowed()) {
                    FallOutOfLevel(false);
                    break;
                }
            }
            const int32 from = GetEnteredFromState();
            RequestState((from == kState_Jump || from == kState_RampJump) ? kState_Jump : kState_Ride);
            break;
        }
        case kPlayerState_DeathFall: {
            SquishAtRightEdge();
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && camera->IsBelowView(GetPosition().y, kPlayerBikeOffViewMargin, 1.0f, false) &&
                t > kCrashMinTime) {
                RequestState(kPlayerState_DeathDown);
            }
            break;
        }
        case kPlayerState_DeathDown: RequestState(kPlayerState_Dead); break;
        case kPlayerState_DeathPit: {
            SquishAtRightEdge();
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 p = GetPosition();
            const bool offScreen = !camera || !camera->IsPointOnScreen(p.x, p.y, p.z, kPlayerBikeOffViewMargin, false);
            if (offScreen && m_anim && m_anim->IsPlaying("gkSquish")) RequestState(kPlayerState_Dead);
            break;
        }
        case kPlayerState_Respawn:
            if (!IsActive()) break;
            Player::UpdateState();
            ZeroMotion();
            ApplyEquipment();
            if (!m_state.IsStatePending()) RequestState(kState_Ride);
            break;
        case kState_Ride: UpdateFloor(true); break;
        case kState_Attack:
            UpdateFloor(false);
            if (m_anim && m_anim->HasFinished("attack")) RequestState(kState_Ride);
            break;
        case kState_Jump:
        case kState_RampJump: UpdateJump(); break;
        case kState_EndOfCourse: {
            if (!GetSuccessor()) break;
            const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
            if (!course) {
                static bool s_told = false;
                tbLogOnce(s_told, "PlayerBike: the course ended without a course manager; the bike stands\n");
            }
            const f32 speed = course ? course->GetScrollSpeed() : 0.0f;
            SetPosition(GetPosition() + tbVector3(speed * dt, 0.0f, 0.0f), false);
            if (t >= kEndLeaveTime && !IsDestroyPending()) {
                PlaySound(kSound_Leave);
                SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        case kState_RespawnAbove:
            if (GetHeight() <= 0.0f) PlayAnim("idle", -1, 1.0f, 1);
            break;
        case kState_Parked:
        case kState_Start: break;
        default: Player::UpdateState(); break;
    }

    UpdateAutoRampJump();
    UpdateMovement(dt);
}

void PlayerBike::OnExitState() { Player::OnExitState(); }

void PlayerBike::UpdateAutoRampJump() {
    const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    const BrakkleBike* guest = BrakkleBike::GetInstance();
    const BrakkleBikeObject* obstacle =
        course ? dynamic_cast<const BrakkleBikeObject*>(course->GetTrackedObject()) : nullptr;
    if (!obstacle || obstacle == m_jumpedObstacle.Get() || !guest || !guest->IsDefeatOver() || !IsActive()) return;
    if (!obstacle->IsScrolling() || GetPosition().x < obstacle->GetPosition().x) return;
    m_jumpTarget = obstacle->GetPosition().x + kRampLead + kRampStep * (obstacle->GetParamB() + 1.0f);
    m_jumpedObstacle.Set(const_cast<BrakkleBikeObject*>(obstacle));
    RequestState(kState_RampJump);
}

void PlayerBike::UpdateBob(f32 dt) {
    if (!m_anim) return;
    if (m_riding) {
        if (m_bobTween.IsDone() || !m_wasRiding) {
            m_bobTween.Start(kBobCurve, kBobTime);
            m_bobStart = m_anim->GetOffset().y;
            m_bobTarget = m_bobToggle ? m_baseHeight : m_baseHeight + kBobHeight;
            m_bobToggle = m_bobToggle ? 0 : 1;
        }
        m_bobTween.Update(dt);
        SetSpriteHeight(m_bobStart + (m_bobTarget - m_bobStart) * m_bobTween.m_value);
    }
    m_wasRiding = m_riding;
}

void PlayerBike::HoldToLanes(f32 lowest, f32 highest, f32 dt) {
    if (!m_body || dt <= 0.0f) return;
    // Only the move past a bound is stopped, so a bike set down outside the lanes is not snapped.
    const f32 floorY = GetFloorPoint().y;
    tbVector3 v = GetBodyVelocity();
    const f32 up = floorY >= highest ? 0.0f : (highest - floorY) / dt;
    const f32 down = floorY <= lowest ? 0.0f : (lowest - floorY) / dt;
    if ((v.y > 0.0f && v.y >= up) || (v.y < 0.0f && v.y <= down)) {
        v.y = v.y > 0.0f ? up : down;
        SetVelocity(v);
        SetBodyGravity(0.0f);
    }
}

void PlayerBike::UpdateMovement(f32 dt) {
    // The draw depth follows the bike's place on the slanted floor.
    if (m_anim) {
        const tbVector3 floor = GetFloorPoint();
        m_anim->GetRenderObject().m_drawDepth = BrakkleBike::GetDepthAt(GetEnv(), floor.x, floor.y, floor.z) - 0.01f;
    }
    UpdateBob(dt);
    if (!m_body) return;
    if (m_flags.HasAnyFlag(kCond_Steer)) {
        const bool noTurn = m_flags.HasAnyFlag(kPlayerBikeCond_NoTurn);
        if (IsHoldingLeft()) {
            if (!noTurn && IsFacingRight()) FlipFacing();
            AccelerateX(-kRunAccel, kRunMax, true);
        } else if (IsHoldingRight() || m_state.GetState() == kState_RespawnAbove) {
            if (!noTurn && !IsFacingRight()) FlipFacing();
            AccelerateX(kRunAccel, kRunMax, true);
        } else {
            SlowDown(kRunBrake, 0.0f);
        }
        m_body->AddMovementX(m_speedX);
    }
    if (m_flags.HasAnyFlag(kCond_Lanes)) {
        // The course's top and bottom lanes bound the steering: a held key brings the bike to the
        // outer lane and keeps it there, on the road, rather than driving it off the road's edge.
        const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
        const f32 floorY = GetFloorPoint().y;
        const f32 lowest = course ? course->GetLaneY(BrakkleBikeManager::kLane_Bottom) : floorY;
        const f32 highest = course ? course->GetLaneY(BrakkleBikeManager::kLane_Top) : floorY;
        const bool atTop = course && floorY >= highest, atBottom = course && floorY <= lowest;
        if (IsHoldingUp() && !atTop) {
            AccelerateX(kLaneAccel, kLaneMax, false);
        } else if (IsHoldingDown() && !atBottom) {
            AccelerateX(-kLaneAccel, kLaneMax, false);
        } else {
            SlowDown(0.0f, kLaneBrake);
        }
        if (course) HoldToLanes(lowest, highest, dt);
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) {
            tbShape room;
            camera->GetBoundsAtPoint(room, GetPosition(), false);
            const tbVector3 p = GetPosition();
            const f32 lo = room.GetMin().x, hi = room.GetMax().x;
            if (room.GetHalfExtentsRef().x > 0.0f && (p.x < lo || p.x > hi)) {
                SetPosition(tbVector3(p.x < lo ? lo : hi, p.y, p.z), false);
                m_speedX = 0.0f;
            }
        }
    }
    m_jumpBuffer = IsJumpPressed() ? kPressFrames : (m_jumpBuffer > 0 ? m_jumpBuffer - 1 : 0);
    m_attackBuffer = IsAttackPressed() ? kPressFrames : (m_attackBuffer > 0 ? m_attackBuffer - 1 : 0);
    if (m_flags.HasAnyFlag(kPlayerBikeCond_Attack) && m_attackBuffer > 0) {
        m_attackBuffer = 0;
        RequestState(kState_Attack);
    } else if (m_flags.HasAnyFlag(kPlayerBikeCond_Jump) && m_jumpBuffer > 0) {
        m_jumpBuffer = 0;
        RequestState(kState_Jump);
    }
    // Half the height step before the move and half after keeps the arc exact.
    const f32 half = m_heightGravity * dt * 0.5f;
    m_heightSpeed += half;
    if (m_anim) SetSpriteHeight(m_anim->GetOffset().y + m_heightSpeed * dt);
    m_heightSpeed += half;
}
