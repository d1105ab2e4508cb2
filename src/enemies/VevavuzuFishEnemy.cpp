#include "enemies/VevavuzuFishEnemy.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "enemies/VevavuzuFishSpit.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "versus/VevavuzuZovaBattle.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

VevavuzuFishEnemy::BossListener* VevavuzuFishEnemy::s_liveBoss = nullptr;

namespace {

constexpr f32 kPondFishPi = 3.14159265f;
constexpr f32 kPondFishHalfPi = kPondFishPi * 0.5f;
constexpr uint32 kFishCategory = 16;
constexpr uint32 kFishSlideMask = 0x82C7;
constexpr uint32 kFishOwnFlags = 0x8400;
constexpr f32 kFishDepth = -0.7f, kFishSlideDepth = -0.5f, kFishBattleDepth = 0.2f, kFishStrandedDepth = -5.0f;
const tbVector3 kFishListenerHalf(0.1f, 0.1f, 0.5f);
constexpr f32 kFishSurfaceLift = 0.32f;
constexpr f32 kPondChaseSpeed = 10.0f, kChaseTurnRange = 4.8f, kChaseWallCooldown = 1.5f, kQuickTurnCooldown = 0.1f;
constexpr f32 kFishSpitShake = 20.0f, kFishShakeScale = 0.1f, kFishSpitLift = 1.0f;
constexpr f32 kSlideBoost = 1.5f, kSlideDrag = 10.0f, kSlideFlopBelow = 2.0f;
constexpr f32 kStrandedLife = 5.0f, kStrandedStopRange = 18.4f;
constexpr f32 kBlowUpShake = 7.0f, kBlowUpShakeTime = 0.15f;
constexpr f32 kPondFlopSpeedX = 10.0f, kPondFlopSpeedYMin = 5.0f, kPondFlopSpeedYMax = 25.0f;
constexpr f32 kFlopVolume = 0.75f, kFlopPitchMin = -0.1f, kFlopPitchMax = -0.05f;
constexpr f32 kPoseLevelSpeed = 1.0f;
constexpr f32 kCameraSideRange = 0.2f;
constexpr f32 kHangDebrisX = -1.76f, kHangDebrisY = -0.25f, kHangGemVolume = 0.35f;
constexpr f32 kBattleSplashVolume = 0.8f;
constexpr int32 kExplosionKind = 0;
enum FishSound : int32 {
    kFishSound_SlideSpin = 280,
    kFishSound_Gem = 288,
    kFishSound_Flop = 303,
    kFishSound_SplashOut = 438,
};

f32 FishRandomIn(f32 low, f32 high) { return high > low ? tbRandom::Range(low, high) : low; }

}  // namespace

VevavuzuFishEnemy::VevavuzuFishEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                     const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_flash(this) {
    SetTypeKey(kTypeKey);
    m_initialLeft = facing.x < 0.0f;
    m_fromSpawnPoint = spawnPoint != nullptr;
    m_battle = IsBattleScreen();
    if (spawnPoint && spawnPoint->GetType() == kEndlessZoneType) MakeEndlessFish();
    if (spawnPoint) ReadKeys(*spawnPoint);
    m_leapVelocity = tbPhysicsUtils::ComputeLaunchVelocity(
        position, position + tbVector3(m_distanceX, m_distanceY, 0.0f), kLeapGravity, 0.0f, false);

    const f32 depth = m_battle ? kFishBattleDepth : (m_passThrough ? kFishDepth : kFishSlideDepth);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, depth));
    SetPalette(m_spit ? kSpitPalette : kPalette);
    if (PaletteManager::Exists()) {
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_spit ? kSpitPalette : kPalette, true));
    }
    anim->PlaySequence(m_up ? "upIdle" : "float45", -1, 1.0f, true);
    m_flash.SetTargets(this, anim);
    AddComponent(&m_flash, false);
    if (MakeCharacter(position, nullptr, 0.0f, 5, kFishCategory)) {
        SetBodyFilter(true);
        m_pBody->SetShouldCollide(&VevavuzuFishEnemy::RejectsContactsInLeap);
    }
    m_spriteOffset = anim->GetOffset();
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    m_combat.SetRoundUpDamage(true);
    SetCullModeFromSpawn();
    AddEnemyFlags(kFishOwnFlags | (m_battle ? kEnemyFlag_NoDrops : 0u));
    AddEnemyFlags(kEnemyFlag_HazardProof);
    InitPhysics();
    if (gkEnv* screen = GetScreen()) {
        m_water =
            new (std::nothrow) WaterListener(screen, this, m_pBody, kFishListenerHalf, WaterListener::kOption_Splashes);
        if (m_water) {
            if (m_battle) m_water->SetSplashes(false);
            AddComponent(m_water, true);
        }
    }
    m_surfaceHeight = position.y;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        tbShape room;
        camera->GetBoundsAtPoint(room, position, false);
        m_surfaceHeight = room.GetMin().y + kFishSurfaceLift;
    }
    m_surfaceTop = m_surfaceHeight + kTile;
    m_home = position;
    m_lastPosition = position;
    if (m_initialLeft) FaceLeft();
    m_state.SetState(kFishState_Rise);
}

VevavuzuFishEnemy::~VevavuzuFishEnemy() { RemoveComponent(&m_flash); }

void VevavuzuFishEnemy::MakeEndlessFish() {
    m_oneShot = true;
    m_chase = true;
    m_passThrough = true;
    m_distanceY = (f32(tbRandom::Next() % 5u) + 5.5f) * kTile;
    m_removeOnSplash = true;
    m_respawn = false;
    m_searchHalfWidth = 8.0f + 3.2f * tbRandom::Float(1.0f);
    m_searchSpeed = 9.0f + 3.0f * tbRandom::Float(1.0f);
    m_triggerRangeX = 9.6f + 3.2f * tbRandom::Float(1.0f);
    m_maxSwimWait = 1.5f;
}

void VevavuzuFishEnemy::ReadKeys(const tbSpawnPoint& point) {
    if (point.HasProperty("SPIT")) {
        m_distanceX = 0.0f;
        m_distanceY = 4.8f;
        m_up = m_spit = true;
        m_respawn = true;
        m_triggerRangeX = 16.0f;
    }
    if (point.HasProperty("RESPAWN")) m_respawn = false;
    if (point.HasProperty("UP")) {
        m_up = true;
        m_distanceX = 0.0f;
    }
    m_triggerRangeX = point.GetPropertyFloat("TRIGGER_RANGE_X", m_triggerRangeX / kTile) * kTile;
    m_triggerRangeY = point.GetPropertyFloat("TRIGGER_RANGE_Y", m_triggerRangeY / kTile) * kTile;
    if (point.HasProperty("DISTANCE_X")) m_distanceX = point.GetPropertyFloat("DISTANCE_X", 0.0f) * kTile * 0.5f;
    if (point.HasProperty("DISTANCE_Y")) m_distanceY = point.GetPropertyFloat("DISTANCE_Y", 0.0f) * kTile;
    m_searchHalfWidth = point.GetPropertyFloat("SEARCH_X", m_searchHalfWidth / kTile) * kTile;
    m_searchOffsetX = point.GetPropertyFloat("SEARCH_OFFSET_X", m_searchOffsetX / kTile) * kTile;
    m_searchSpeed = point.GetPropertyFloat("SEARCH_SPEED", m_searchSpeed);
    // Each range's minimum key sets both ends; its maximum key then widens it.
    const struct {
        const char* minKey;
        const char* maxKey;
        f32* low;
        f32* high;
    } ranges[] = {{"RESPAWN_WAIT_MIN", "RESPAWN_WAIT_MAX", &m_respawnWaitMin, &m_respawnWaitMax},
                  {"JUMP_WAIT_MIN", "JUMP_WAIT_MAX", &m_jumpWaitMin, &m_jumpWaitMax},
                  {"WAIT_MIN", "WAIT_MAX", &m_waitMin, &m_waitMax}};
    for (const auto& r : ranges) {
        if (point.HasProperty(r.minKey)) *r.low = *r.high = point.GetPropertyFloat(r.minKey, *r.low);
        *r.high = point.GetPropertyFloat(r.maxKey, *r.high);
    }
    if (point.HasProperty("COLLIDE_SLIDE")) m_passThrough = false;
    if (point.HasProperty("ALWAYS_FACE_PLAYER")) m_alwaysFacePlayer = true;
    if (point.HasProperty("TRIGGER_BOTH_SIDES")) m_triggerBothSides = true;
}

VevavuzuFishEnemy::LeapPose VevavuzuFishEnemy::LeapPoseFor(bool up, bool fromSpawnPoint, f32 vy, bool facingRight) {
    LeapPose pose{"float45", kPondFishHalfPi};
    if (up) {
        pose = {fromSpawnPoint ? "upIdle" : "float90", kPondFishPi};
    } else if (std::fabs(vy) < kPoseLevelSpeed) {
        pose = {"float", 0.0f};
    }
    if (!(vy < 0.0f)) pose.angle = 0.0f;
    if (facingRight) pose.angle = -pose.angle;
    return pose;
}

void VevavuzuFishEnemy::QueueLeap(f32 leapInX, const tbVector3& velocity, int32 count, f32 hangTime) {
    m_state.SetState(kFishState_Hidden);
    m_leapInX = leapInX;
    m_bossVelocity = velocity;
    m_leapCount = count;
    m_bossHangTime = hangTime;
    m_leaping = false;
    m_queuedDelay = 0.0f;
    m_combat.SetMasks(0, 0);
    m_respawn = false;
}

void VevavuzuFishEnemy::CountDownLeap() {
    if (m_leapCount > 0) --m_leapCount;
    if (m_leapCount != 0) return;
    m_bossDelay = m_queuedDelay;
    if (m_bossDelay <= 0.0f) LaunchBossLeap();
    m_leapCount = -1;
    m_hangTime = m_bossHangTime;
}

void VevavuzuFishEnemy::LaunchBossLeap() {
    SetPosition(tbVector3(m_leapInX, GetPosition().y, GetPosition().z));
    SetVelocity(m_bossVelocity);
    SetGravity(kBossGravity);
    m_leaping = true;
    m_countdownLeap = true;
    m_state.SetState(kFishState_BossLeap, true);
}

tbVector3 VevavuzuFishEnemy::GetGravity() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->m_acceleration : tbVector3();
}

void VevavuzuFishEnemy::SetStranded(f32 firstWait) {
    m_stranded = true;
    m_waitTimer = firstWait;
    m_respawn = false;
    SetPalette(kStrandedPalette);
    if (m_pAnim) {
        if (PaletteManager::Exists()) {
            m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kStrandedPalette, true));
        }
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = kFishStrandedDepth;
        m_pAnim->SetOffset(offset);
        m_spriteOffset = offset;
    }
}

bool VevavuzuFishEnemy::RejectsContactsInLeap(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other,
                                              const tbVector3& normal) {
    (void)normal;
    const auto* fish = dynamic_cast<const VevavuzuFishEnemy*>(self ? self->GetOwner() : nullptr);
    return !(fish && other && fish->GetState() == kFishState_Leap);
}

bool VevavuzuFishEnemy::IsRowboatWithin(f32 rangeX, f32 rangeY) const {
    tbEnv* env = GetEnv();
    if (!env) return false;
    constexpr uint32 kMostBoats = 8;
    tbActor* boats[kMostBoats];
    const uint32 count = env->FindActorsByType(kMostBoats, boats, kRowboatTypeKey);
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < count; ++i) {
        const tbVector3 d = boats[i]->GetPosition() - at;
        if (std::fabs(d.x) < rangeX && std::fabs(d.y) < rangeY) return true;
    }
    return false;
}

bool VevavuzuFishEnemy::IsInWater() const { return m_water && m_water->IsInWater(); }

bool VevavuzuFishEnemy::IsTargetInTrigger() {
    if (!GetTarget()) return false;
    const tbVector3 d = GetTargetPosition() - GetPosition();
    if (m_triggerRangeX != 0.0f && std::fabs(d.x) > m_triggerRangeX) return false;
    if (!m_triggerBothSides && !m_up && !IsFacingTarget()) return false;
    return m_triggerRangeY == 0.0f || std::fabs(d.y) <= m_triggerRangeY;
}

void VevavuzuFishEnemy::SetBodyFilter(bool on) {
    if (m_pBody) m_pBody->SetCollisionFilter(on ? kFishCategory : 0u, on && !m_passThrough ? kFishSlideMask : 0u);
}

void VevavuzuFishEnemy::Arm() { m_combat.SetMasks(2, 1); }

void VevavuzuFishEnemy::ResetForState() {
    SetGravity(0.0f);
    if (m_pAnim) m_pAnim->SetAngle(0.0f);
    SetBodyFilter(true);
    Arm();
    m_combat.SetAttackEnabled(true);
}

void VevavuzuFishEnemy::SetLandingTimers() {
    m_respawnTimer = FishRandomIn(m_waitMin, m_waitMax);
    m_waitTimer = FishRandomIn(m_jumpWaitMin, m_jumpWaitMax);
}

void VevavuzuFishEnemy::Update(float dt) {
    if (gkEnv* screen = GetScreen()) {
        const gkEnvBattle* battle = screen->IsModeBattle() ? screen->GetBattleManager() : nullptr;
        if (battle && battle->IsSlotInactive(-1) && GetState() != kState_Death) m_state.SetState(kState_Death);
    }
    m_turnCooldown = m_turnCooldown > dt ? m_turnCooldown - dt : 0.0f;
    if (m_armDelay > 0.0f) {
        m_armDelay -= dt;
        if (m_armDelay <= 0.0f) Arm();
    }
    EnemyEntity::Update(dt);
    m_lastPosition = GetPosition();
    m_lastVelocity = GetVelocity();
}

void VevavuzuFishEnemy::OnKilled(const AttackData& attack) {
    if (m_battle && VevavuzuZovaBattle::s_instance)
        VevavuzuZovaBattle::s_instance->OnFishKilled(attack.GetPlayerIndex());
    EnemyEntity::OnKilled(attack);
}

void VevavuzuFishEnemy::BlowUp() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->AddShake(kBlowUpShake, kBlowUpShakeTime);
    }
    m_combat.SetDead(true);
    if (tbEnv* env = GetEnv()) env->AddActor(new Explosion(env, ExplosionDef(GetPosition(), kExplosionKind)));
    SetFlag(kFlag_DestroyPending);
}

void VevavuzuFishEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_stranded && !m_combat.IsDead()) BlowUp();
    EnemyEntity::OnAttackLanded(target, flags);
}

void VevavuzuFishEnemy::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    if (state == kState_Death || (state >= kFishState_Swim && state <= kFishState_Flop)) ResetForState();
    switch (state) {
        case kState_Death:
            EnemyEntity::OnEnterState();
            if (m_respawn) {
                m_respawnTimer = FishRandomIn(m_respawnWaitMin, m_respawnWaitMax);
                m_waitTimer = FishRandomIn(m_jumpWaitMin, m_jumpWaitMax);
                m_combat.RefillHealth();
                m_combat.SetDead(false);
                m_state.SetState(kFishState_Rise);
            }
            break;
        case kFishState_Swim: m_pAnim->PlaySequence(m_up ? "upIdle" : "float45", -1, 1.0f, true); break;
        case kFishState_Rise: EnterRise(previous); break;
        case kFishState_Leap:
            m_pAnim->PlaySequence(m_up ? "floatFront" : "float45", -1, 1.0f, true);
            PlaySound(kFishSound_SplashOut, m_battle ? kBattleSplashVolume : -1.0f);
            SetVelocity(ApplyFacingToVector(m_leapVelocity));
            SetGravity(kLeapGravity);
            break;
        case kFishState_Spit:
            m_pAnim->PlaySequence("spit", -1, 1.0f, true);
            m_spriteOffset = m_pAnim->GetOffset();
            m_shake.SetMagnitude(kFishSpitShake);
            m_shake.SetDuration(kSpitAt);
            m_spat = false;
            break;
        case kFishState_Fall:
            if (m_stranded) {
                m_passThrough = false;
                SetBodyFilter(true);
            }
            SetGravity(kLeapGravity);
            break;
        case kFishState_Slide:
            m_pAnim->PlaySequence("slide", -1, 1.0f, true);
            if (previous == kFishState_Fall) {
                SetVelocityX(GetVelocity().x * kSlideBoost);
                PlaySound(kFishSound_SlideSpin);
            }
            SetGravity(kLeapGravity);
            break;
        case kFishState_Flop: {
            const tbVector3 v(tbRandom::Range(-kPondFlopSpeedX, kPondFlopSpeedX),
                              tbRandom::Range(kPondFlopSpeedYMin, kPondFlopSpeedYMax), 0.0f);
            SetVelocity(v);
            TurnToward(v.x);
            SetGravity(kFlopGravity);
            PlaySoundPitched(kFishSound_Flop, kFlopVolume, 1.0f + tbRandom::Range(kFlopPitchMin, kFlopPitchMax));
            break;
        }
        case kFishState_BossLeap:
            m_pAnim->SetVisible(true);
            if (!m_leaping) m_wasLeaping = false;
            m_leaping = true;
            m_combat.SetAttackMask(0);
            if (m_countdownLeap) {
                const tbVector3 at = GetPosition();
                SetPosition(tbVector3(at.x, m_surfaceHeight, at.z));
                m_countdownLeap = false;
            }
            SetBodyFilter(false);
            break;
        case kFishState_Hang: EnterHang(); break;
        case kFishState_Hidden:
            m_pAnim->SetVisible(false);
            m_leaping = false;
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            SetBodyFilter(false);
            m_combat.SetMasks(0, 0);
            m_hangTime = 0.0f;
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

// It rises from below its home to just above it, or is there at once when it swam in; it faces
// the target, or its first side.
void VevavuzuFishEnemy::EnterRise(int32 previous) {
    m_pAnim->SetVisible(true);
    m_pAnim->PlaySequence(m_up ? "upIdle" : "float45", -1, 1.0f, true);
    m_combat.SetMasks(0, 0);
    if (previous == kFishState_Swim) m_home.x = GetPosition().x;
    m_riseStart = m_home - tbVector3(0.0f, kRiseBelow, 0.0f);
    m_riseEnd = m_home + tbVector3(0.0f, kRiseAbove, 0.0f);
    m_rise.m_begin = 0.0f;
    m_rise.m_change = 1.0f;
    m_rise.Start(1, kRiseTime);
    if (previous == kFishState_Swim) {
        m_rise.m_progress = 1.0f;
        m_rise.m_value = 1.0f;
    } else {
        SetPosition(m_riseStart);
    }
    m_combat.RefillHealth();
    if (m_alwaysFacePlayer || m_chase) {
        FaceTarget(0.0f);
    } else if (m_initialLeft) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

// At the top of a boss leap it hangs; one that spits there stops dead, spitting a piece and telling
// the boss.
void VevavuzuFishEnemy::EnterHang() {
    m_pAnim->SetVisible(true);
    m_leaping = false;
    m_pAnim->PlaySequence("jump", -1, 0.0f, true);
    m_pAnim->SetFrame(1);
    if (m_spitAtApex) {
        if (tbEnv* env = GetEnv()) {
            const tbVector3 at = GetPosition() + MakeFacingVector(kHangDebrisX, kHangDebrisY);
            if (DebrisEffect* piece = DebrisEffect::SpawnRisingPiece(env, at, 0.0f)) {
                if (tbAnimComponent* pieceAnim = piece->GetAnim()) {
                    pieceAnim->SetOverridePalette(m_pAnim->GetOverridePalette());
                }
            }
        }
        if (s_liveBoss) s_liveBoss->OnFishSpat(this);
        m_storedVelocity = GetVelocity();
        SetVelocity(tbVector3());
        PlaySound(kFishSound_Gem, kHangGemVolume);
    }
    // Held still at the top: the velocity is zeroed every update and nothing may pull it.
    SetGravity(0.0f);
    SetBodyFilter(false);
}

void VevavuzuFishEnemy::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kFishState_Rise: Arm(); break;
        case kFishState_Spit: m_pAnim->SetOffset(m_spriteOffset); break;
        case kFishState_Hidden:
            m_pAnim->SetVisible(true);
            m_armDelay = kArmDelay;
            break;
        default: EnemyEntity::OnExitState(); break;
    }
}

void VevavuzuFishEnemy::ApplyLeapPose() {
    const LeapPose pose = LeapPoseFor(m_up, m_fromSpawnPoint, GetVelocity().y, IsFacingRight());
    m_pAnim->PlaySequence(pose.sequence, -1, 1.0f, false);
    m_pAnim->SetAngle(pose.angle);
}

void VevavuzuFishEnemy::ApplyJumpPose() {
    if (!m_leaping) {
        SetGravity(0.0f);
        m_wasLeaping = false;
        return;
    }
    SetGravity(kBossGravity);
    if (!m_wasLeaping) m_pAnim->PlaySequence("jump", -1, 0.0f, true);
    m_wasLeaping = true;
    const tbVector3 v = GetVelocity();
    if (m_hangTime > 0.0f && !m_spitAtApex) {
        const f32 cameraX = GetCameraPosition().x;
        const f32 dx = GetPosition().x - cameraX;
        // Away from the camera's x: right when it is about straight below it.
        if (std::fabs(dx) <= kCameraSideRange || dx > 0.0f) {
            FaceRight();
        } else {
            FaceLeft();
        }
        const f32 turn = (v.y < 0.0f ? -kPondFishHalfPi : kPondFishHalfPi) * (IsFacingLeft() ? -1.0f : 1.0f);
        m_pAnim->SetAngle(turn);
        m_pAnim->SetFrame(1);
        return;
    }
    TurnToward(-v.x);
    m_pAnim->SetAngle(0.0f);
    m_pAnim->SetFrame(v.y >= kPoseLevelSpeed ? 2 : (std::fabs(v.y) < kPoseLevelSpeed ? 1 : 0));
}

void VevavuzuFishEnemy::UpdateSwim(f32 dt) {
    m_waitTimer = m_waitTimer > dt ? m_waitTimer - dt : 0.0f;
    const bool inRange = IsTargetInTrigger();
    if (!m_stranded) {
        if (m_chase) {
            SetVelocityX(ApplyFacing(kPondChaseSpeed));
            if (m_turnCooldown <= 0.0f) FaceTarget(kChaseTurnRange);
            if (IsTouchingWallAhead() && m_turnCooldown <= 0.0f) {
                FlipFacing();
                m_turnCooldown = kChaseWallCooldown;
            }
        } else if (m_searchHalfWidth != 0.0f) {
            SetVelocityX(ApplyFacing(m_searchSpeed));
            const f32 centre = m_home.x + m_searchOffsetX;
            const f32 x = GetPosition().x;
            const bool past = IsFacingRight() ? x > centre + m_searchHalfWidth : x < centre - m_searchHalfWidth;
            if (m_turnCooldown <= 0.0f && (past || IsTouchingWallAhead())) {
                FlipFacing();
                m_turnCooldown = kQuickTurnCooldown;
            }
        }
    }
    const bool waited = m_maxSwimWait > 0.0f && m_state.GetTimeInState() >= m_maxSwimWait;
    if (m_stranded ? m_waitTimer <= 0.0f : ((inRange && m_waitTimer <= 0.0f) || waited)) {
        m_state.SetState(kFishState_Leap);
    }
    if (IsRowboatWithin(kBoatRangeX, kBoatRangeY)) m_state.SetState(kFishState_Rise);
}

void VevavuzuFishEnemy::UpdateRise(f32 dt) {
    if (IsRowboatWithin(kBoatSinkRange, kBoatRangeY)) {
        m_rise.Update(-dt);
        if (m_state.GetPreviousState() == kFishState_Swim && !IsRowboatWithin(kBoatLeaveRange, kBoatRangeY)) {
            m_state.SetState(kFishState_Leap);
        }
        if (m_alwaysFacePlayer) FaceTarget(0.0f);
    } else {
        m_respawnTimer = m_respawnTimer > dt ? m_respawnTimer - dt : 0.0f;
        if (m_respawnTimer <= 0.0f) {
            Arm();
            m_rise.Update(dt);
        }
        if (m_alwaysFacePlayer) FaceTarget(0.0f);
    }
    SetVelocity(tbVector3());
    SetPosition(m_riseStart + (m_riseEnd - m_riseStart) * m_rise.m_value);
    if (m_rise.IsDone() && m_respawnTimer <= 0.0f && !IsRowboatWithin(kBoatSinkRange, kBoatRangeY)) {
        m_state.SetState(kFishState_Swim);
    }
}

void VevavuzuFishEnemy::UpdateSlide(f32 dt) {
    (void)dt;
    if (m_stranded) {
        if (m_state.GetTimeInState() > kStrandedLife) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
        if (!m_combat.IsDead() && IsTouchingWallAhead()) {
            BlowUp();
            return;
        }
        if (std::fabs(GetPosition().x - GetCameraPosition().x) >= kStrandedStopRange && IsOnGround()) {
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            SetGravity(0.0f);
            SetVelocityY(0.0f);
            SetCullMode(kCull_OutsideActive);
        }
        return;
    }
    if (IsTouchingWallAhead() && m_turnCooldown <= 0.0f) {
        FlipFacing();
        m_turnCooldown = kQuickTurnCooldown;
        SetVelocityX(-GetVelocity().x);
    }
    ApplyDrag(kSlideDrag, 0.0f);
    if (!IsOnGround()) {
        m_state.SetState(kFishState_Fall);
    } else if (std::fabs(GetVelocity().x) < kSlideFlopBelow) {
        m_state.SetState(kFishState_Flop);
    }
}

void VevavuzuFishEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kFishState_Swim: UpdateSwim(dt); break;
        case kFishState_Rise: UpdateRise(dt); break;
        case kFishState_Leap:
            ApplyLeapPose();
            if (GetVelocity().y <= 0.0f) m_state.SetState(m_spit ? kFishState_Spit : kFishState_Fall);
            break;
        case kFishState_Spit:
            m_shake.Update(dt);
            m_pAnim->SetOffset(t < kSpitAt ? m_spriteOffset + m_shake.GetOffset() * kFishShakeScale : m_spriteOffset);
            if (!m_spat && m_state.PassedTime(kSpitAt)) {
                m_spat = true;
                if (tbEnv* env = GetEnv()) {
                    const tbVector3 from = GetPosition() + tbVector3(0.0f, kFishSpitLift, 0.0f);
                    const tbVector3 at = GetTarget() ? GetTargetPosition() : from;
                    env->AddActor(new VevavuzuFishSpit(env, from, at, 0, 0, 0.0f));
                }
            }
            if (m_state.PassedTime(kSpitEnd)) m_state.SetState(kFishState_Fall);
            break;
        case kFishState_Fall:
            ApplyLeapPose();
            if (IsInWater()) {
                SetLandingTimers();
                if (m_removeOnSplash) {
                    SetFlag(kFlag_DestroyPending);
                } else {
                    m_state.SetState(kFishState_Rise);
                }
            } else if (IsOnGround()) {
                m_state.SetState(kFishState_Slide);
            }
            break;
        case kFishState_Slide: UpdateSlide(dt); break;
        case kFishState_Flop:
            if (IsInWater()) {
                SetLandingTimers();
                m_state.SetState(IsOnGround() ? kFishState_Slide : kFishState_Rise);
            } else if (IsOnGround() && GetVelocity().y <= 0.0f) {
                m_state.SetState(kFishState_Slide);
            }
            break;
        case kFishState_BossLeap: {
            if (m_state.PassedTime(kArmDelay)) m_combat.SetAttackMask(1);
            const f32 vy = GetVelocity().y;
            if (m_hangTime > 0.0f && m_lastVelocity.y > 0.0f && vy <= 0.0f) {
                m_state.SetState(kFishState_Hang);
            } else if (vy < 0.0f && GetPosition().y < m_surfaceHeight) {
                const tbVector3 at = GetPosition();
                SetPosition(tbVector3(at.x, m_surfaceHeight, at.z));
                m_state.SetState(kFishState_Hidden);
                if (m_oneShot) SetFlag(kFlag_DestroyPending);
            }
            ApplyJumpPose();
            break;
        }
        case kFishState_Hang:
            SetVelocity(tbVector3());
            if (t >= m_hangTime) {
                if (m_spitAtApex) {
                    SetGravity(kBossGravity);
                    SetVelocity(tbVector3(-m_storedVelocity.x, 0.0f, 0.0f));
                }
                m_state.SetState(kFishState_BossLeap);
            }
            break;
        case kFishState_Hidden:
            if (m_bossDelay > 0.0f) {
                m_bossDelay -= dt;
                if (m_bossDelay <= 0.0f) {
                    m_bossDelay = 0.0f;
                    m_queuedDelay = 0.0f;
                    LaunchBossLeap();
                    m_hangTime = m_bossHangTime;
                }
            }
            ApplyJumpPose();
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
