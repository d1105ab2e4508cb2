#include "bosses/DoderUvedirTurtle.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/DoderUvedirBoss.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/GroundSpark.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "framework/GameStateTable.h"
#include "math/tbRandom.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using T = DoderUvedirTurtle;

const AttackDef T::kDeflectAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 3, 5, 0.0f, 1.25f, 0x1000, nullptr, 0.0f};
const AttackDef T::kDigAttack = {2.0f, 50.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 1.0f, 0x1000, nullptr, 0.0f};
const AttackDef T::kShellSlamAttack = {2.0f, 40.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 1.0f, 0x1002, nullptr, 0.0f};
const AttackDef T::kFireballAttack = {1.0f, 32.0f, {1.0f, 0.0f, 0.0f}, 2, 2, 0.0f, 0.25f, 0x1002, nullptr, 0.0f};

const T::CommandRow T::kCommands[T::kCommandCount] = {
    {0, kTurtle_Scuttle, kNoState},  // state 26 from the rise
    {1, kTurtle_Stunned, kNoState},
    {2, kTurtle_ScuttleOut, kNoState},
    {3, kTurtle_KnockedOut, kNoState},
    {4, kNoState, kNoState},  // the rider lands on it
    {5, kNoState, kNoState},  // a boost or a kick
    {6, kTurtle_ChargeWindup, kNoState},
    {7, kTurtle_Charge, kNoState},
    {8, kTurtle_Rest, kTurtle_ShellHover},
    {9, kTurtle_Scuttle, kTurtle_ShellRide},
    {10, kTurtle_Dig, kNoState},
    {11, kNoState, kNoState},  // hides in its shell for the rider's strike
    {12, kTurtle_ShellSpin, kNoState},
    {13, kNoState, kNoState},  // keeps its backward direction
    {14, kNoState, kNoState},  // laughs
    {15, kTurtle_ShellRise, kNoState},
    {16, kNoState, kNoState},
    {17, kTurtle_ShellRide, kNoState},
    {18, kNoState, kNoState},  // brakes
};
static_assert(TB_ARRAY_SIZE(T::kCommands) == 19, "a row per command 0 to 18");

namespace {

constexpr uint32 kDoderUvedirTurtleCategory = kPhysCategory_Enemy, kDoderUvedirTurtleMask = kPhysCategory_Level;
constexpr uint32 kDoderUvedirTurtleDefenseMask = 2, kDoderUvedirTurtleAttackMask = 5;
const tbVector3 kDoderUvedirTurtleAnimOffset(0.0f, 0.0f, 2.1f);
constexpr int32 kDoderUvedirTurtleHubState = 117;
constexpr int32 kDoderUvedirTurtleMaxProjectiles = 10, kDoderUvedirTurtleMaxBreakBlocks = 42;
constexpr int32 kHitType_Thrust = 4, kHitType_Scythe = 27;
constexpr uint64 kDoderUvedirTurtleFlag_Special = 0x1000, kDoderUvedirTurtleFlag_FromOrigin = 0x2;
constexpr f32 kScuttleSpeed = 6.25f, kRiddenScuttle = 8.5f, kBoostSpeed = 9.5f, kBoostTime = 0.76666665f;
constexpr f32 kChargeSpeed = 14.0f;
/// Seconds the turtle rests, winds up a charge, stays dazed by a wall (ridden or not),
/// lies trampled and hovers in his shell before the next move.
constexpr f32 kDoderUvedirTurtleRestTime = 2.7f, kDoderUvedirTurtleWindupTime = 0.8f;
constexpr f32 kDoderUvedirTurtleWallDaze = 1.75f, kDoderUvedirTurtleRiddenWallDaze = 1.0333333f;
constexpr f32 kDoderUvedirTurtleTrampledTime = 2.0f, kDoderUvedirTurtleHoverTime = 2.5f;
/// The wind-up stomps once every this many updates.
constexpr int32 kDoderUvedirTurtleStompEvery = 12;
/// How long the dropped shell's hide plays before he scuttles on.
constexpr f32 kDoderUvedirTurtleDropSettle = 0.2f;
/// The rising shell sounds its lift-off at this second and carries its rider from this one.
constexpr f32 kDoderUvedirTurtleLiftoffAt = 1.5f, kDoderUvedirTurtleRiseRideFrom = 1.1f;
/// The exit: a scuttle at the tween's share of this speed, for this long, then the hop away.
constexpr f32 kDoderUvedirTurtleExitSpeed = 16.0f, kDoderUvedirTurtleExitScuttleTime = 0.8f;
constexpr tbVector3 kDoderUvedirTurtleExitHop = {4.0f, 24.0f, 0.0f};
constexpr int32 kWallSpark = 7;
constexpr f32 kSlowMotion = 0.3f;

enum DoderUvedirTurtleSound : int32 {
    kDoderUvedirTurtleSound_PrechargeStomp = 772,
    kDoderUvedirTurtleSound_Charge = 824,
    kDoderUvedirTurtleSound_Fireball = 825,
    kDoderUvedirTurtleSound_Laugh = 826,
    kDoderUvedirTurtleSound_Roar = 771,
    kDoderUvedirTurtleSound_Fire = 271,
    kDoderUvedirTurtleSound_Teleport = 108,
    kDoderUvedirTurtleSound_Impact = 110,
    kDoderUvedirTurtleSound_MeteorBreak = 105,
    kDoderUvedirTurtleSound_Liftoff = 136,
    kDoderUvedirTurtleSound_Spinup = 368,
    kDoderUvedirTurtleSound_LargeJump = 198,
    kDoderUvedirTurtleSound_Flip = 93,
    kDoderUvedirTurtleSound_CatapultFall = 339,
    kDoderUvedirTurtleSound_Bounce = 310,
    kDoderUvedirTurtleSound_DarkWaveHit = 102,
};

}  // namespace

DoderUvedirTurtle::DoderUvedirTurtle(tbEnv* env, const tbVector3& position, const tbVector3& direction,
                                     DoderUvedirBoss* rider)
    : EnemyEntity(env, nullptr, position), m_lightningFlash(this) {
    m_rider.Set(rider);
    SetCullMode(kCull_Never);
    SetPalette(kPaletteIndex);
    const bool hub = tbGameFlow::GetState() == kDoderUvedirTurtleHubState;
    m_animBaseOffset = kDoderUvedirTurtleAnimOffset;
    MakeSprite(hub ? kHubBundle : kBundle, kDoderUvedirTurtleAnimOffset);
    Play("idle", -1);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 1.0f, 0, kDoderUvedirTurtleCategory)) {
        body->SetCollisionFilter(kDoderUvedirTurtleCategory, kDoderUvedirTurtleMask);
        // Its rider stands on the shell and moves with it.
        body->m_pusher = 1;
    }
    m_combat.Init(env, m_pAnim, 1.0f, kDoderUvedirTurtleDefenseMask, kDoderUvedirTurtleAttackMask);
    SetTouchAttack(true);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(kEnemyFlag_NoCrush | kEnemyFlag_HazardProof);
    InitPhysics();
    SetOnGravity(true);
    if (direction.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_scuttleDir = m_rideDir = m_recoilDir = Facing();
    m_state.SetState(kTurtle_Waiting);
}

DoderUvedirTurtle::~DoderUvedirTurtle() {
    RemoveComponent(&m_lightningFlash);
    // A slow motion of the hop must never outlive the turtle.
    if (m_slowMotion && GetEnv()) GetEnv()->SetSlowMotion(1.0f);
}

DoderUvedirBoss* DoderUvedirTurtle::GetRider() const { return static_cast<DoderUvedirBoss*>(m_rider.Get()); }

// --- Small helpers -------------------------------------------------------------------------------

void DoderUvedirTurtle::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool DoderUvedirTurtle::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

bool DoderUvedirTurtle::Ended(const char* name) const { return m_pAnim && m_pAnim->HasFinished(name); }

void DoderUvedirTurtle::Sound(int32 event) { PlaySound(event); }

void DoderUvedirTurtle::SetOnGravity(bool on) { SetGravity(on ? kGravityY : 0.0f); }

void DoderUvedirTurtle::SetFilter(uint32 category, uint32 mask) {
    if (m_pBody) m_pBody->SetCollisionFilter(category, mask);
}

void DoderUvedirTurtle::MoveX(f32 speed) {
    if (m_pBody) m_pBody->AddMovementX(speed);
}

void DoderUvedirTurtle::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void DoderUvedirTurtle::ApplyJitter(f32 scale) {
    if (!m_pAnim) return;
    const tbVector3& o = m_shake.GetOffset();
    m_pAnim->SetOffset(m_animBaseOffset + tbVector3(o.x * scale, o.y * scale, 0.0f));
}

void DoderUvedirTurtle::SetAttack(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

bool DoderUvedirTurtle::IsShellState(int32 state) {
    switch (state) {
        case kTurtle_ShellRide:
        case kTurtle_ShellLaunch:
        case kTurtle_ShellHover:
        case kTurtle_ShellMoveTo:
        case kTurtle_ShellDrop:
        case kTurtle_ShellRise: return true;
        default: return false;
    }
}

bool DoderUvedirTurtle::IsInShell() const {
    const int32 s = GetState();
    if (s == kTurtle_ShellThrown) return !Playing("idle");
    return IsShellState(s);
}

bool DoderUvedirTurtle::CanCarry() const {
    switch (GetState()) {
        case kTurtle_ShellRide: return m_riseTween.IsDone();
        case kTurtle_Fireball:
        case kTurtle_WallHit:
        case kTurtle_Dig:
        case kTurtle_ShellSpin:
        case kTurtle_ShellThrown:
        case kTurtle_ShellLaunch: return false;
        default: return true;
    }
}

f32 DoderUvedirTurtle::GetSpinTime() const {
    const int32 s = GetState();
    return (s == kTurtle_Scuttle || s == kTurtle_ShellRide) ? m_state.GetTimeInState() : -1.0f;
}

void DoderUvedirTurtle::GetStandingPoint(tbVector3* out) const {
    if (!out) return;
    *out = GetPosition();
    if (m_pAnim) *out += m_pAnim->GetOffset() + m_pAnim->GetNodePosition("standingPoint");
}

// --- Commands and orders -------------------------------------------------------------------------

void DoderUvedirTurtle::Command(int32 command) {
    const int32 s = GetState();
    if (command < 0 || command >= kCommandCount) return;
    switch (command) {
        case 0: m_state.SetState(s == kTurtle_ShellRise ? kTurtle_ShellRide : kTurtle_Scuttle); return;
        case 4:
            if (s == kTurtle_Waiting || !IsShellState(s)) Play("jumpedOn", 1);
            return;
        case 5:
            if (s == kTurtle_Scuttle) {
                if (Playing("getHit")) Play("scuttle", -1, 2.0f);
                m_boostTimer = kBoostTime;
                if (std::fabs(GetCameraPosition().x - GetPosition().x) >= 12.8f) {
                    FaceScreenCenter();
                    m_scuttleDir = Facing();
                } else {
                    const bool rightOfTarget = GetTarget() && GetPosition().x > GetTargetPosition().x;
                    m_scuttleDir = rightOfTarget ? 1.0f : -1.0f;
                }
            } else if (s == kTurtle_ShellRide || s == kTurtle_ShellMoveTo ||
                       (s == kTurtle_ShellHover && m_hoverFrom == kTurtle_ShellSlam)) {
                m_kicked = true;
                m_rideDir = Backward();
                m_boostTimer = 0.0f;
                m_recoilTween.Start(kTweenCurve_InSine, 0.56666666f);
            }
            return;
        case 11:
            if (Playing("scuttle")) m_recoilDir = 0.0f;
            Play("shellHide", 4);
            return;
        case 13:
            if (s == kTurtle_Scuttle) {
                m_scuttleDir = Backward();
            } else {
                m_savedDir = Backward();
            }
            return;
        case 14:
            Play("laugh", -1);
            Sound(kDoderUvedirTurtleSound_Laugh);
            return;
        case 18:
            m_braking = true;
            m_brakeTime = 0.0f;
            return;
        default: break;
    }
    const CommandRow& row = kCommands[command];
    if (row.state == kNoState) return;
    const int32 next = (row.shellState != kNoState && IsShellState(s)) ? row.shellState : row.state;
    m_state.SetState(next);
}

void DoderUvedirTurtle::GoTo(const tbVector3& point) {
    m_goToPoint = point;
    m_state.SetState(kTurtle_ScuttleIn);
}

void DoderUvedirTurtle::MoveTo(const tbVector3& point, f32 speed) {
    m_riseStart = GetPosition();
    m_riseTarget = point;
    m_arrived = false;
    m_moveSpeed = speed;
    m_arrivalTime = 0.0f;
    m_state.SetState(kTurtle_ShellMoveTo, true);
}

// --- Hits ----------------------------------------------------------------------------------------

uint32 DoderUvedirTurtle::GetHitFlags(const AttackData& attack) {
    if (GetState() == kTurtle_Stunned) return 0;
    const bool special = (attack.GetFlags() & kDoderUvedirTurtleFlag_Special) != 0;
    if (special && attack.GetType() == 0) return 2;
    if (special && attack.GetType() == 2) return 0;
    return attack.GetType() == kHitType_Scythe ? 0x42 : 0x4A;
}

void DoderUvedirTurtle::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void DoderUvedirTurtle::OnInvulnerabilityHit(const AttackData& attack) {
    const int32 s = GetState();
    const bool special = (attack.GetFlags() & kDoderUvedirTurtleFlag_Special) != 0;
    if (special && attack.GetType() == 0) return;
    const bool shell = IsInShell();
    if (special && attack.GetType() == kHitType_Thrust) {
        if (s == kTurtle_ShellDrop) {
            if (IsOnGround()) m_state.SetState(kTurtle_Fireball);
        } else if (s == kTurtle_ShellThrown) {
            m_state.SetState(IsOnGround() ? kTurtle_Fireball : (shell ? kTurtle_ShellLaunch : kTurtle_Fireball));
        } else {
            m_state.SetState(shell ? kTurtle_ShellLaunch : kTurtle_Fireball);
        }
        return;
    }
    const bool kickable = s == kTurtle_Rest || s == kTurtle_Scuttle || s == kTurtle_ShellRide ||
                          s == kTurtle_ShellMoveTo || (s == kTurtle_ShellHover && m_hoverFrom == kTurtle_ShellSlam);
    if (kickable) {
        m_kicked = true;
        if (m_boostTimer <= 0.0f) {
            const tbVector3 origin = attack.GetOrigin();
            if (shell) {
                m_recoilDir = origin.x > GetPosition().x ? -1.0f : 1.0f;
                m_rideDir = m_recoilDir;
                m_boostTimer = 0.0f;
                m_recoilTween.Start(kTweenCurve_InSine, 0.56666666f);
            } else {
                const bool fromRight = (attack.GetFlags() & kDoderUvedirTurtleFlag_FromOrigin)
                                           ? origin.x > GetPosition().x
                                           : attack.GetKnockbackDir().x < 0.0f;
                if (fromRight) m_recoilDir = -m_recoilDir;
                m_recoilTween.Start(kTweenCurve_InSine, 0.13333334f);
                Play("getHit", 1);
            }
        }
    }
    if (attack.GetType() == kHitType_Scythe) {
        // One swing must not strike both the shell and the knight riding it.
        if (DoderUvedirBoss* rider = GetRider()) {
            if (shell) rider->GetCombat().AddDamageTimeout(attack.GetTimeoutEntry(), 0.0f);
        }
        Sound(kDoderUvedirTurtleSound_Bounce);
    }
}

// --- Shared motion -------------------------------------------------------------------------------

void DoderUvedirTurtle::UpdateRecoil(f32 dt) {
    m_recoilTween.Update(dt);
    MoveX((1.0f - m_recoilTween.m_value) * m_recoilDir * 9.5f);
}

void DoderUvedirTurtle::UpdateRide(f32 dt, bool move, bool bob) {
    m_rideTime += dt;
    tbVector3 v = GetVelocity();
    if (move) {
        if (!m_recoilTween.IsDone()) {
            m_recoilTween.Update(dt);
            v.x = ((1.0f - m_recoilTween.m_value) * 12.0f + 19.0f) * m_rideDir;
            if (m_pBody && m_pBody->IsTouchingWall(m_rideDir < 0.0f)) m_rideDir = -m_rideDir;
        } else {
            const f32 dx = GetPosition().x - GetCameraPosition().x;
            if (dx > 10.88f) m_rideDir = -1.0f;
            if (dx < -10.88f) m_rideDir = 1.0f;
            v.x += m_rideDir * 40.0f * dt;
            if (v.x > 19.0f) v.x = 19.0f;
            if (v.x < -19.0f) v.x = -19.0f;
        }
    }
    if (bob) v.y = std::sin(2.0f * m_rideTime) * 3.0f * 1.42f;
    if (m_braking) {
        m_brakeTime += dt;
        if (m_brakeTime > 3.0f) m_brakeTime = 3.0f;
        const f32 k = 1.0f - m_brakeTime * 0.25f;
        v.x *= k;
        v.y *= k;
    }
    SetVelocity(v);
}

void DoderUvedirTurtle::UpdateRise(bool twice) {
    const f32 dt = m_state.GetDeltaTime();
    m_riseTween.Update(dt);
    if (twice && !m_riseTween.IsDone()) m_riseTween.Update(dt);
    tbVector3 p = GetPosition();
    const f32 y = m_riseStart.y + (m_riseTarget.y - m_riseStart.y) * m_riseTween.m_value;
    if (dt <= 0.0f) {
        p.y = y;
        SetPosition(p);
        if (m_pBody) m_pBody->SetPosition(p);
    } else {
        SetVelocityY((y - p.y) / dt);
    }
}

bool DoderUvedirTurtle::ScanForDeflect() {
    if (m_deflectCooldown > 0.0f || !GetEnv()) return false;
    tbActor* found[kDoderUvedirTurtleMaxProjectiles] = {};
    const uint32 n = GetEnv()->FindActorsByType(kDoderUvedirTurtleMaxProjectiles, found, Projectile::kTypeKey);
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < n; ++i) {
        auto* shot = static_cast<Projectile*>(found[i]);
        const tbVector3 d = shot->GetPosition() - at;
        if (std::fabs(d.y) > 1.6f) continue;
        const f32 ahead = ApplyFacing(d.x);
        if (ahead < 4.8f || ahead > 6.4f) continue;
        const f32 vx = shot->GetPhysics() ? shot->GetPhysics()->GetLinearVelocity().x : 0.0f;
        if (IsFacingLeft() ? vx <= 0.0f : vx >= 0.0f) continue;
        m_state.SetState(kTurtle_Deflect);
        if (++m_deflectCount > 3) m_deflectCooldown = 3.0f;
        return true;
    }
    return false;
}

void DoderUvedirTurtle::ShootFireball() {
    Sound(kDoderUvedirTurtleSound_Fireball);
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = "fireball";
    params.attackMask = 5;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.hitSound = kDoderUvedirTurtleSound_DarkWaveHit;
    params.lifetime = 60.0f;
    params.flags = 0x419;
    params.endFlags = 0;
    params.attack = kFireballAttack;
    const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(3.5f), -1.2f, 0.0f);
    auto* shot = new (std::nothrow) Projectile(GetEnv(), at, tbVector3(ApplyFacing(22.0f), 0.0f, 0.0f), params);
    if (shot && GetEnv()) GetEnv()->AddActor(shot);
}

void DoderUvedirTurtle::UpdateScuttle(f32 dt) {
    if (Playing("jumpedOn")) {
        if (Ended("jumpedOn")) Play("scuttle", -1, 1.0f, true);
        return;
    }
    if (Playing("getHit") || Playing("shellHide")) {
        UpdateRecoil(dt);
        if (Ended("getHit") || Ended("shellHide")) {
            const bool forward = !m_ridden || m_scuttleDir == Facing();
            Play("scuttle", -1, forward ? 1.0f : -1.0f, true);
        }
        return;
    }
    const f32 toTarget = GetTarget() ? GetTargetPosition().x - GetPosition().x : 0.0f;
    if (m_ridden) {
        const f32 t = m_state.GetTimeInState();
        MoveX(m_scuttleDir * kRiddenScuttle + (m_boostTimer > 0.0f ? m_scuttleDir * kBoostSpeed : 0.0f));
        m_turnTimer += dt;
        m_boostTimer -= dt;
        if (m_turnBlock > 0.0f) {
            m_turnBlock -= t;
        } else if (m_turnTimer >= 0.2f) {
            if ((IsFacingLeft() && toTarget > 4.8f) || (!IsFacingLeft() && toTarget < -4.8f)) {
                FlipFacing();
                m_turnTimer = 0.0f;
            }
            bool reverse = false;
            if (t >= 1.2f) {
                const bool atTarget = (m_scuttleDir > 0.0f) == (toTarget > 0.0f);
                reverse = (atTarget && std::fabs(toTarget) < 5.2f) || (!atTarget && std::fabs(toTarget) > 17.6f);
            } else {
                reverse = m_pBody && m_pBody->IsTouchingWall(m_scuttleDir < 0.0f);
            }
            if (reverse) {
                m_turnBlock = 1.0f;
                m_scuttleDir = -m_scuttleDir;
                m_turnTimer = m_boostTimer = 0.0f;
            }
        }
        // The walk runs backwards whenever it leads away from where the turtle looks.
        const f32 speed = m_scuttleDir == Facing() ? 1.0f : -1.0f;
        if (Playing("scuttle") && (speed < 0.0f) != m_scuttleBackward) {
            m_scuttleBackward = speed < 0.0f;
            Play("scuttle", -1, speed, true);
        }
        return;
    }
    m_boostTimer = 0.0f;
    if (ScanForDeflect()) return;
    const bool facingTarget = (toTarget < 0.0f) == IsFacingLeft();
    if (IsTouchingWallAhead() || (!facingTarget && std::fabs(toTarget) >= 16.4f)) FlipFacing();
    if (m_chargesAllowed) {
        m_chargeCooldown -= dt;
        if (facingTarget && std::fabs(toTarget) >= 8.0f && m_chargeCooldown <= 0.0f && GetTarget()) {
            m_chargeCooldown = 5.0f;
            m_state.SetState(kTurtle_Dig);
            return;
        }
    }
    MoveX(Facing() * kScuttleSpeed);
}

// --- States --------------------------------------------------------------------------------------

void DoderUvedirTurtle::OnEnterState() {
    const int32 s = GetState();
    m_kicked = false;
    EnterState(s, m_state.GetPreviousState());
}

bool DoderUvedirTurtle::EnterFightState(int32 s, int32 previous) {
    switch (s) {
        case kTurtle_Idle:
            Play("idle", -1);
            SetVelocityX(0.0f);
            break;
        case kTurtle_Rest:
            Play("idle", -1);
            SetVelocityX(0.0f);
            break;
        case kTurtle_Scuttle: EnterScuttle(previous); break;
        case kTurtle_Fireball: EnterFireball(previous); break;
        case kTurtle_Deflect:
            Play("deflect", 1);
            SetAttack(kDeflectAttack);
            break;
        case kTurtle_ChargeWindup:
            Play("chargeAntic", -1, 1.0f, true);
            m_updates = 0;
            break;
        case kTurtle_Charge:
            Play("scuttle", -1, 2.0f, true);
            Sound(kDoderUvedirTurtleSound_Charge);
            break;
        case kTurtle_WallHit:
            Play("wallHit", 1);
            SetVelocity(tbVector3(Backward() * 2.0f, 10.0f, 0.0f));
            SetOnGravity(true);
            Shake(6.0f, 0.5f);
            Sound(kDoderUvedirTurtleSound_Impact);
            m_boostTimer = 0.0f;
            break;
        case kTurtle_Dig:
            Play("chargeAntic", -1, 1.0f, true);
            m_moveTween.Start(kTweenCurve_InSine, 0.4f);
            m_recoilDir = Facing();
            m_updates = 0;
            break;
        case kTurtle_Trampled:
            Play("jumpedOn", 1);
            SetVelocityX(0.0f);
            SetOnGravity(true);
            break;
        case kTurtle_Stunned:
            m_combat.SetAttackEnabled(false);
            Play("getHit", -1);
            SetVelocity(tbVector3());
            break;
        case kTurtle_KnockedOut: EnterKnockedOut(); break;
        default: return false;
    }
    return true;
}

bool DoderUvedirTurtle::EnterShellState(int32 s, int32 previous) {
    switch (s) {
        case kTurtle_ShellSpin: EnterShellSpin(); break;
        case kTurtle_ShellRide: EnterShellRide(previous); break;
        case kTurtle_ShellThrown: EnterShellThrown(); break;
        case kTurtle_ShellLaunch:
        case kTurtle_ShellSlam: EnterShellLaunch(s); break;
        case kTurtle_ShellHover:
            m_hoverFrom = previous;
            SetVelocity(tbVector3());
            SetOnGravity(false);
            if (Playing("shellSpin") && previous != kTurtle_ShellSlam && m_pAnim) m_pAnim->SetSpeed(2.0f);
            break;
        case kTurtle_ShellMoveTo: Play("shellSpin", -1); break;
        case kTurtle_ShellDrop:
            SetOnGravity(true);
            SetVelocityY(9.0f);
            break;
        case kTurtle_ShellRise: EnterShellRise(); break;
        default: return false;
    }
    return true;
}

bool DoderUvedirTurtle::EnterEntranceState(int32 s) {
    switch (s) {
        case kTurtle_Waiting: Play("idle", -1); break;
        case kTurtle_ScuttleIn:
            Play("scuttle", -1, 2.0f, true);
            SetOnGravity(false);
            SetFilter(0, 0);
            FaceTowardX(m_goToPoint.x);
            m_moveTween.Start(kTweenCurve_OutSine, 0.6333333f);
            m_waitTime = 0.0f;
            break;
        case kTurtle_ScuttleOut:
        case kTurtle_ExitScuttle:
            Play("scuttle", -1, 2.0f, true);
            if (s == kTurtle_ExitScuttle) SetVelocity(tbVector3());
            SetOnGravity(false);
            SetFilter(0, 0);
            FaceRight();
            m_moveTween.Start(kTweenCurve_InSine, 0.4f);
            if (s == kTurtle_ScuttleOut) m_leftScreen = false;
            break;
        case kTurtle_HopRise:
            FaceLeft();
            Play("jumpFWDRise", -1);
            SetOnGravity(true);
            SetVelocity(tbVector3(Facing() * 12.0f, 28.0f, 0.0f));
            Sound(kDoderUvedirTurtleSound_MeteorBreak);
            Sound(kDoderUvedirTurtleSound_Impact);
            break;
        case kTurtle_HopFall: Play("jumpFWDFall", -1); break;
        case kTurtle_HopLand:
            Play("jumpFWDLand", 2);
            SetVelocityX(Facing() * 4.0f);
            Shake(3.0f, 0.2f);
            Sound(kDoderUvedirTurtleSound_Roar);
            break;
        case kTurtle_ExitHop:
            Play("hopIntro", 1);
            SetVelocity(tbVector3(4.0f, 0.0f, 0.0f));
            SetGravity(0.0f);
            break;
        default: return false;
    }
    return true;
}

void DoderUvedirTurtle::EnterState(int32 s, int32 previous) {
    if (EnterFightState(s, previous) || EnterShellState(s, previous) || EnterEntranceState(s)) return;
    EnemyEntity::OnEnterState();
}

void DoderUvedirTurtle::EnterScuttle(int32 previous) {
    if (previous == kTurtle_WallHit) FaceScreenCenter();
    Play("scuttle", -1, 1.0f, true);
    m_scuttleBackward = false;
    m_scuttleDir = Facing();
    if (m_savedDir != 0.0f) {
        m_scuttleDir = m_savedDir;
        m_savedDir = 0.0f;
    }
    m_turnTimer = 0.0f;
    SetOnGravity(true);
}

void DoderUvedirTurtle::EnterFireball(int32 previous) {
    FaceTarget(4.8f);
    m_shotsLeft = 1;
    if (previous == kTurtle_ShellThrown) SetVelocityX(0.0f);
    const bool fromShell = previous == kTurtle_ShellSpin || previous == kTurtle_ShellThrown;
    if (fromShell && (Playing("shell") || Playing("shellSpin"))) {
        Play("shellHide", 1);
    } else {
        Play("fireBallShoot", 1);
    }
}

void DoderUvedirTurtle::EnterShellSpin() {
    m_recoilDir = Facing();
    SetOnGravity(true);
    if (Playing("shellHide")) {
        Play("shellSpin", -1);
    } else if (!Playing("shellSpin")) {
        Play("shellHide", 1);
    }
    m_recoilTween.Start(kTweenCurve_OutSine, 3.0f);
    Sound(kDoderUvedirTurtleSound_Liftoff);
    Sound(kDoderUvedirTurtleSound_Charge);
}

void DoderUvedirTurtle::EnterShellRide(int32 previous) {
    m_braking = false;
    if (!IsShellState(previous) || previous == kTurtle_ShellRise) {
        m_recoilTween.Start(kTweenCurve_InOutSine, 2.0f);
        SetOnGravity(false);
        SetVelocity(tbVector3());
        m_rideDir = Facing();
        m_riseTween.Start(kTweenCurve_OutCirc, 3.0f);
        m_rideTime = 0.0f;
    }
    m_riseStart = GetPosition();
    m_riseTarget = tbVector3(GetPosition().x, GetCameraPosition().y + 1.6f, GetPosition().z);
    m_recoilTween.m_progress = 1.0f;
    m_chargeCooldown = 1.0f;
    if (Playing("shellSpin")) {
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
    } else {
        Play("shellHide", 1);
    }
}

void DoderUvedirTurtle::EnterShellThrown() {
    SetOnGravity(false);
    SetVelocityY(0.0f);
    m_recoilTween.Start(kTweenCurve_OutSine, 1.0f);
    Sound(kDoderUvedirTurtleSound_Spinup);
    if (Playing("shellSpin")) {
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
    } else {
        Play("shellHide", 1);
    }
}

void DoderUvedirTurtle::EnterShellLaunch(int32 s) {
    m_recoilTween.Start(kTweenCurve_InOutSine, 2.0f);
    SetOnGravity(false);
    SetVelocity(s == kTurtle_ShellSlam ? tbVector3(0.0f, -34.0f, 0.0f) : tbVector3());
    m_shake.SetMagnitude(45.0f);
    m_shake.SetDuration(1.0f / 15.0f);
    Play("shellBack", -1, 0.0f, true);
    SetAttack(kShellSlamAttack);
    m_rideTime = s == kTurtle_ShellLaunch ? 1.0f : 0.0f;
    if (s == kTurtle_ShellLaunch) m_fallTimer = -1.0f;
    if (s == kTurtle_ShellSlam) m_braking = false;
    m_wasOnGround = IsOnGround();
}

void DoderUvedirTurtle::EnterShellRise() {
    Play("shellHide", 1);
    m_riseTween.Start(kTweenCurve_OutSine, 3.5f);
    m_riseStart = GetPosition();
    m_riseTarget = tbVector3(GetPosition().x, GetCameraPosition().y, GetPosition().z);
    m_recoilTween.m_progress = 1.0f;
    SetOnGravity(false);
    m_rideTime = 0.0f;
    m_rideDir = 0.0f;
}

void DoderUvedirTurtle::EnterKnockedOut() {
    Play("jumpFWDRise", 1);
    SetVelocity(tbVector3(0.0f, 21.0f, 0.0f));
    SetFilter(0, 0);
    SetCullMode(kCull_Never);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = tbVector3(0.0f, -32.0f, 0.0f);
    FlipFacing();
    m_shake.SetMagnitude(30.0f);
    m_shake.SetDuration(1.0f / 6.0f);
    m_flipped = false;
}

void DoderUvedirTurtle::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_deflectCooldown != 0.0f) {
        m_deflectCooldown -= dt;
        if (m_deflectCooldown <= 0.0f) {
            m_deflectCooldown = 0.0f;
            m_deflectCount = 0;
        }
    }
    Step(GetState(), dt, m_state.GetTimeInState());
}

void DoderUvedirTurtle::Step(int32 s, f32 dt, f32 t) {
    switch (s) {
        case kTurtle_Idle:
        case kTurtle_Waiting:
            if (Ended("jumpedOn")) Play("idle", -1);
            break;
        case kTurtle_Rest: StepRest(dt, t); break;
        case kTurtle_Scuttle: UpdateScuttle(dt); break;
        case kTurtle_Fireball: StepFireball(dt); break;
        case kTurtle_Deflect:
            if (Ended("deflect")) m_state.SetState(kTurtle_Scuttle);
            break;
        case kTurtle_ChargeWindup: StepChargeWindup(t); break;
        case kTurtle_Charge:
            MoveX(Facing() * kChargeSpeed);
            if (IsTouchingWallAhead()) m_state.SetState(kTurtle_WallHit);
            break;
        case kTurtle_WallHit: StepWallHit(t); break;
        case kTurtle_Dig: StepDig(dt, t); break;
        case kTurtle_Trampled:
            if (t >= kDoderUvedirTurtleTrampledTime) m_state.SetState(kTurtle_Scuttle);
            break;
        case kTurtle_ShellSpin: StepShellSpin(dt, t); break;
        case kTurtle_ShellRide: StepShellRide(dt); break;
        case kTurtle_ShellThrown: StepShellThrown(dt, t); break;
        case kTurtle_ShellLaunch:
        case kTurtle_ShellSlam: StepShellLaunch(s, dt); break;
        case kTurtle_ShellHover:
            if (m_kicked) UpdateRide(dt, true, true);
            if (t >= kDoderUvedirTurtleHoverTime) m_state.SetState(m_ridden ? kTurtle_ShellRide : kTurtle_ShellDrop);
            break;
        case kTurtle_ShellMoveTo: StepShellMoveTo(dt, t); break;
        case kTurtle_ShellDrop: StepShellDrop(); break;
        case kTurtle_ScuttleIn: StepScuttleIn(dt); break;
        case kTurtle_ShellRise: StepShellRise(dt, t); break;
        case kTurtle_ScuttleOut: StepScuttleOut(dt); break;
        case kTurtle_HopRise: StepHopRise(t); break;
        case kTurtle_HopFall:
            if (IsOnGround()) m_state.SetState(kTurtle_HopLand);
            break;
        case kTurtle_HopLand:
            if (Ended("jumpFWDLand")) {
                SetVelocityX(0.0f);
                Play("idle", -1);
            }
            break;
        case kTurtle_ExitScuttle: StepExitScuttle(dt); break;
        case kTurtle_ExitHop: StepExitHop(); break;
        case kTurtle_Stunned: break;
        case kTurtle_KnockedOut: StepKnockedOut(dt, t); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void DoderUvedirTurtle::StepRest(f32 dt, f32 t) {
    if (Playing("getHit")) {
        UpdateRecoil(dt);
        if (Ended("getHit")) Play("idle", -1);
    }
    if (Ended("shellHide")) Play("idle", -1);
    if (t >= kDoderUvedirTurtleRestTime) m_state.SetState(kTurtle_Scuttle);
}

void DoderUvedirTurtle::StepChargeWindup(f32 t) {
    if (m_updates++ % kDoderUvedirTurtleStompEvery == 0) Sound(kDoderUvedirTurtleSound_PrechargeStomp);
    if (t > kDoderUvedirTurtleWindupTime) m_state.SetState(kTurtle_Charge);
}

// A rider shortens the daze after a charge into a wall.
void DoderUvedirTurtle::StepWallHit(f32 t) {
    if (IsOnGround()) SetVelocityX(0.0f);
    if (t >= (m_ridden ? kDoderUvedirTurtleRiddenWallDaze : kDoderUvedirTurtleWallDaze))
        m_state.SetState(kTurtle_Scuttle);
}

void DoderUvedirTurtle::StepShellRide(f32 dt) {
    SetVelocityY(0.0f);
    const bool risen = m_riseTween.IsDone();
    if (!risen) UpdateRise(true);
    UpdateRide(dt, true, risen);
    if (Ended("shellHide")) Play("shellSpin", -1);
}

void DoderUvedirTurtle::StepShellDrop() {
    if (!IsOnGround()) return;
    if (!Playing("shellHide")) Play("shellHide", 1);
    if (m_pAnim && m_pAnim->GetPlayTime() >= kDoderUvedirTurtleDropSettle) m_state.SetState(kTurtle_Scuttle);
}

void DoderUvedirTurtle::StepShellRise(f32 dt, f32 t) {
    if (m_state.PassedTime(kDoderUvedirTurtleLiftoffAt)) Sound(kDoderUvedirTurtleSound_Liftoff);
    const bool risen = m_riseTween.IsDone();
    UpdateRise(false);
    if (t >= kDoderUvedirTurtleRiseRideFrom) UpdateRide(dt, true, risen);
    if (Ended("shellHide")) Play("shellSpin", -1);
}

void DoderUvedirTurtle::StepExitScuttle(f32 dt) {
    m_moveTween.Update(dt);
    MoveX(Facing() * m_moveTween.m_value * kDoderUvedirTurtleExitSpeed);
    if (m_state.PassedTime(kDoderUvedirTurtleExitScuttleTime)) {
        Sound(kDoderUvedirTurtleSound_LargeJump);
        Sound(kDoderUvedirTurtleSound_Roar);
        m_state.SetState(kTurtle_ExitHop);
    }
}

void DoderUvedirTurtle::StepExitHop() {
    if (!Ended("hopIntro")) return;
    SetVelocity(kDoderUvedirTurtleExitHop);
    SetOnGravity(true);
    SetFilter(0, 0);
    Play("hop", -1);
}

void DoderUvedirTurtle::StepFireball(f32 dt) {
    const int32 from = m_state.GetPreviousState();
    if (from == kTurtle_ShellSpin || from == kTurtle_Dig || (from == kTurtle_ShellThrown && Playing("shellHide"))) {
        m_recoilTween.Update(dt);
        MoveX((1.0f - m_recoilTween.m_value) * m_recoilDir * 10.0f);
    }
    if (Ended("shellHide")) Play("fireBallShoot", 1);
    if (m_pAnim && Playing("fireBallShoot") && m_shotsLeft > 0) {
        const int32 next = m_pAnim->PeekFrameAfter(dt);
        if (next != m_pAnim->GetFrame() && m_pAnim->GetBoolNode("projectile", false, next)) {
            Sound(kDoderUvedirTurtleSound_Fire);
            ShootFireball();
            --m_shotsLeft;
        }
    }
    if (Ended("fireBallShoot")) m_state.SetState(kTurtle_Scuttle);
}

void DoderUvedirTurtle::StepDig(f32 dt, f32 t) {
    if (t < 0.8f && m_updates++ % 12 == 0) Sound(kDoderUvedirTurtleSound_PrechargeStomp);
    if (m_state.PassedTime(0.8f)) {
        Play("scuttle", -1, 2.0f, true);
        Sound(kDoderUvedirTurtleSound_Charge);
    }
    if (Playing("scuttle")) {
        MoveX(Facing() * kChargeSpeed);
        if (IsTouchingWallAhead()) {
            m_state.SetState(kTurtle_WallHit);
            return;
        }
        if (IsFacingTarget() && IsTargetInRangeX(6.4f, false) && IsTargetInRangeY(3.2f)) {
            SetAttack(kDigAttack);
            Play("dig", 1, 1.0f, true);
        }
    } else if (Playing("dig")) {
        m_moveTween.Update(dt);
        MoveX(Facing() * (1.0f - m_moveTween.m_value) * kChargeSpeed);
        if (Ended("dig")) m_state.SetState(kTurtle_Scuttle);
    }
}

void DoderUvedirTurtle::StepShellSpin(f32 dt, f32 t) {
    if (m_pAnim && Playing("shellSpin")) m_pAnim->SetSpeed(1.0f - m_state.GetProgress(9.0f, 0.0f));
    if (Ended("shellHide")) Play(t < 9.0f ? "shellSpin" : "idle", -1);
    if (m_state.PassedTime(9.1f) || m_ridden) {
        FaceTarget(3.2f);
        if (!Playing("shellHide")) Play("shellHide", 1);
    }
    if (t > 6.0f) m_recoilTween.Update(dt);
    if (m_pBody && m_pBody->IsTouchingWall(m_recoilDir < 0.0f)) {
        Shake(5.0f, 0.4f);
        m_recoilDir = -m_recoilDir;
        SetVelocityY(8.0f);
        auto* spark = new (std::nothrow) SpakEffect(
            GetEnv(), GetPosition() + tbVector3(m_recoilDir * -2.2f, 0.4f, 0.0f), m_recoilDir, kWallSpark, 0.0f);
        if (spark && GetEnv()) GetEnv()->AddActor(spark);
        Sound(kDoderUvedirTurtleSound_PrechargeStomp);
    }
    MoveX((1.0f - m_recoilTween.m_value) * m_recoilDir * 16.0f);
    const bool hidLong = Playing("shellHide") && m_pAnim && m_pAnim->GetPlayTime() > 0.6f;
    if (t >= 9.7f || (m_ridden && hidLong)) m_state.SetState(kTurtle_Scuttle);
}

void DoderUvedirTurtle::StepShellThrown(f32 dt, f32 t) {
    if (m_state.PassedTime(1.1f)) Sound(kDoderUvedirTurtleSound_Teleport);
    if (t <= 1.1f) {
        const bool low = GetPosition().y < GetCameraPosition().y + 1.6f;
        SetVelocity(tbVector3(Facing() * (1.0f - m_state.GetProgress(1.0f, 0.0f)) * -1.5f,
                              (1.0f - m_state.GetProgress(0.85f, 0.0f)) * (low ? 5.0f : 4.0f), 0.0f));
        if (m_pAnim) m_pAnim->SetSpeed(1.0f + 2.0f * m_state.GetProgress(1.0f, 0.0f));
    } else {
        if (t >= 4.5f) m_recoilTween.Update(dt);
        tbVector3 v(Facing() * (1.0f - m_recoilTween.m_value) * 35.0f, -4.0f, 0.0f);
        if (m_pBody && m_pBody->IsTouchingWall(IsFacingLeft())) {
            Shake(5.0f, 0.5f);
            FlipFacing();
            Sound(kDoderUvedirTurtleSound_Impact);
        }
        SetVelocity(v);
        if (IsOnGround()) SetOnGravity(true);
        if (m_pAnim) m_pAnim->SetSpeed(3.0f - 2.0f * m_recoilTween.m_value);
        if (m_recoilTween.IsDone() && Playing("shellSpin")) {
            FaceScreenCenter();
            Play("shellHide", 1);
        }
    }
    if (Ended("shellHide")) Play("jumpedOn", 1);
    if (Ended("jumpedOn")) Play("idle", -1);
    if (Playing("idle") && t > 1.1f) m_state.SetState(kTurtle_Scuttle);
}

void DoderUvedirTurtle::StepShellLaunch(int32 s, f32 dt) {
    const bool launch = s == kTurtle_ShellLaunch;
    const bool shaking = m_shake.GetTimeLeft() > 0.0f;
    const bool ground = IsOnGround();
    if (shaking) {
        SetVelocityY(-32.0f);
    } else {
        SetVelocityY(launch ? 22.0f : 24.0f);
        if (Playing("shellBack") && m_pAnim) {
            Play("shellSpin", -1, launch ? 2.0f : 1.0f, true);
            m_pAnim->SetFrame(7);
        }
    }
    if (launch) {
        if (m_fallTimer > -1.0f) m_fallTimer += dt;
        if (m_ridden) {
            m_rideDir = GetPosition().x >= GetCameraPosition().x ? 1.0f : -1.0f;
            m_state.SetState(kTurtle_ShellRide);
        } else if (m_fallTimer >= 0.45f && GetPosition().y > GetCameraPosition().y + 3.2f) {
            m_state.SetState(kTurtle_ShellDrop);
        }
    } else if (!shaking && GetPosition().y >= GetCameraPosition().y - 2.4f) {
        m_rideDir = GetPosition().x >= GetCameraPosition().x ? 1.0f : -1.0f;
        m_state.SetState(kTurtle_ShellHover);
    }
    if (ground && (launch || shaking)) {
        SetTouchAttack(true);
        m_shake.Update(dt);
        ApplyJitter(0.2f);
        if (launch) m_fallTimer = 0.0f;
        if (!m_wasOnGround) {
            Shake(10.0f, 0.2f);
            if (launch) {
                const int32 id = m_combat.GetAttackData().GetId();
                for (int32 side = -1; side <= 1; side += 2) {
                    auto* spark = new (std::nothrow) GroundSpark(
                        GetEnv(), GetPosition() + tbVector3(1.4f * f32(side), -1.5f, 0.0f), f32(side), id, 1, -1);
                    if (spark && GetEnv()) GetEnv()->AddActor(spark);
                }
            }
            Sound(kDoderUvedirTurtleSound_Impact);
        }
    }
    m_wasOnGround = ground;
}

void DoderUvedirTurtle::StepShellMoveTo(f32 dt, f32 t) {
    if (!m_kicked || t < 1.2f) {
        const f32 x = GetPosition().x;
        const bool right = m_riseTarget.x > m_riseStart.x;
        const bool there = right ? x >= m_riseTarget.x : x <= m_riseTarget.x;
        if (!there) {
            SetVelocityX(right ? m_moveSpeed : -m_moveSpeed);
        } else {
            SetVelocityX(0.0f);
            m_arrived = true;
        }
    } else {
        m_arrived = true;
    }
    if (m_arrived) m_arrivalTime += dt;
    UpdateRide(dt, m_kicked, true);
}

void DoderUvedirTurtle::StepScuttleIn(f32 dt) {
    if (m_state.PassedTime(0.3f)) {
        tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) {
            const tbShape& box = camera->GetBoundsOverride();
            const tbVector3 c = box.GetCenterRef();
            auto* burst = new (std::nothrow) AnimEffect(GetEnv(), tbVector3(box.GetMax().x - 1.6f, c.y - 4.8f, c.z),
                                                        kWallBurstBundle, "wall", 0, true);
            if (burst) {
                burst->SetAnimOffset(0.0f, 0.0f);
                burst->SetDepth(1.9f);
                GetEnv()->AddActor(burst);
            }
        }
        Shake(5.0f, 0.5f);
        Sound(kDoderUvedirTurtleSound_MeteorBreak);
    }
    if (m_state.PassedTime(1.766667f)) Sound(kDoderUvedirTurtleSound_Roar);
    const f32 x = GetPosition().x;
    const bool there = IsFacingLeft() ? x - 1.6f <= m_goToPoint.x : x + 1.6f >= m_goToPoint.x;
    if (!there && !Playing("jumpedOn")) {
        MoveX(Facing() * (1.0f - m_moveTween.m_value) * 16.0f);
    } else {
        if (!Playing("jumpedOn")) Play("jumpedOn", -1);
        m_moveTween.Update(dt);
        if (m_moveTween.IsDone()) m_waitTime += dt;
        if (m_waitTime >= 0.2f) m_state.SetState(kTurtle_Waiting);
    }
}

void DoderUvedirTurtle::StepScuttleOut(f32 dt) {
    m_moveTween.Update(dt);
    MoveX(Facing() * m_moveTween.m_value * 16.0f);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!m_leftScreen && camera && camera->IsRightOfView(GetPosition().x, -3.36f, 1.0f, false)) {
        m_leftScreen = true;
        Shake(12.0f, 0.5f);
        Sound(kDoderUvedirTurtleSound_Impact);
        tbActor* blocks[kDoderUvedirTurtleMaxBreakBlocks] = {};
        const uint32 n = GetEnv()->FindActorsByType(kDoderUvedirTurtleMaxBreakBlocks, blocks, BreakBlock::kTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            blocks[i]->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
            static_cast<BreakBlock*>(blocks[i])->Hit(tbRandom::Range(0.0f, 10.0f), tbRandom::Range(0.0f, 15.0f), 0.0f);
        }
    }
    if (m_state.PassedTime(1.1f)) Sound(kDoderUvedirTurtleSound_Roar);
}

void DoderUvedirTurtle::StepHopRise(f32 t) {
    tbEnv* env = GetEnv();
    if (env && m_state.PassedTime(0.1f)) {
        env->SetSlowMotion(kSlowMotion);
        m_slowMotion = true;
    }
    if (env && m_slowMotion && t > 0.7f * env->GetTimeScale()) {
        env->SetSlowMotion(1.0f);
        m_slowMotion = false;
    }
    if (GetVelocity().y < -0.5f) m_state.SetState(kTurtle_HopFall);
}

void DoderUvedirTurtle::StepKnockedOut(f32 dt, f32 t) {
    MoveX(Backward() * 3.0f * (1.0f - m_state.GetProgress(1.0f, 0.0f)));
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!m_flipped && body && body->GetVelocity().y <= 0.0f) {
        body->SetVelocity(tbVector3());
        body->m_acceleration = tbVector3();
    }
    if (m_state.PassedTime(1.0f)) Sound(kDoderUvedirTurtleSound_Roar);
    if (t >= 1.0f && !m_flipped) {
        m_shake.Update(dt);
        ApplyJitter(0.2f);
        if (m_shake.GetTimeLeft() <= 0.0f) {
            m_flipped = true;
            FlipVertical();
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_animBaseOffset.x, m_animBaseOffset.y, -4.5f));
            tbVector3 p = GetPosition() + tbVector3(0.0f, 5.2f, 0.0f);
            SetPosition(p);
            if (m_pBody) m_pBody->SetPosition(p);
            SetFilter(0, 0);
            if (body) {
                body->m_acceleration = tbVector3(0.0f, -38.4f, 0.0f);
                body->SetVelocity(tbVector3(0.0f, 8.0f, 0.0f));
            }
            Sound(kDoderUvedirTurtleSound_Flip);
        }
    }
    if (m_state.PassedTime(2.75f)) Sound(kDoderUvedirTurtleSound_CatapultFall);
}

void DoderUvedirTurtle::OnExitState() {
    // The state component has already switched when it reports the exit: the state left is the
    // previous one, the state entered the current one.
    const int32 s = m_state.GetPreviousState();
    const int32 next = GetState();
    const bool leavingShell = IsShellState(s) || (s == kTurtle_ShellThrown && Playing("idle"));
    if (leavingShell && !IsShellState(next) && next != kTurtle_ShellRise) SetOnGravity(true);
    if (s == kTurtle_ShellThrown) SetVelocityX(0.0f);
    if ((s == kTurtle_ShellLaunch || s == kTurtle_ShellSlam || s == kTurtle_KnockedOut) && m_pAnim) {
        m_pAnim->SetOffset(m_animBaseOffset);
    }
    if (s == kTurtle_Deflect || s == kTurtle_Dig || s == kTurtle_ShellLaunch || s == kTurtle_ShellSlam)
        SetTouchAttack(true);
    if (s == kTurtle_ScuttleIn || s == kTurtle_ScuttleOut) {
        SetOnGravity(true);
        SetFilter(kDoderUvedirTurtleCategory, kDoderUvedirTurtleMask);
    }
    // The hop's slow motion ends with the hop, however it is left.
    if (s == kTurtle_HopRise && m_slowMotion) {
        if (GetEnv()) GetEnv()->SetSlowMotion(1.0f);
        m_slowMotion = false;
    }
    EnemyEntity::OnExitState();
}
