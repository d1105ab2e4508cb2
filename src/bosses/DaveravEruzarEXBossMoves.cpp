// The mirror boss's moves: running, jumping, wall climbs, slashes, the dash slash with its
// targeting, the blink slash, the curios, the shadow copy, the summon and the knockback.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "combat/AttackData.h"
#include "combat/CombatEnv.h"
#include "combat/CombatShape.h"
#include "combat/DefenseShape.h"
#include "core/tbList.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimTrailComponent.h"
#include "effects/ShadowRuzezeComponent.h"
#include "enemies/Projectile.h"
#include "framework/MotionRules.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DevedidSkeletonSummon.h"
#include "heroes/FairyFollower.h"
#include "heroes/ReboundStone.h"
#include "heroes/ScytheWheel.h"
#include "heroes/ThrowingSickle.h"
#include "math/tbRandom.h"
#include "math/tbShapeOrientedBox.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/KnockbackComponent.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kMoveGravity = -96.0f, kMoveRunGravity = -144.0f, kMoveRunSpeed = 11.0f, kMoveJumpSpeed = 29.0f;
constexpr f32 kMoveWallDecay = 6.5f, kMoveFriction = 57.5f, kMoveItemFriction = 30.0f, kMoveItemCap = 16.5f;
constexpr f32 kMoveSkidTime = 0.13333334f, kMoveTrailOff = 0.13333334f;
constexpr f32 kMoveSlashJumpWindow = 1.0f / 15.0f;
constexpr f32 kMoveDashBase = 12.0f, kMoveDashSpan = 24.0f, kMoveDashCarry = 12.5f;
constexpr f32 kMoveRecover = 0.6f;
constexpr f32 kMoveShadowPose = 0.3f, kMoveShadowEnd = 0.4f;
constexpr int32 kMoveShadowPalette = 361, kMoveShadowPairA = 439, kMoveShadowPairB = 440;
constexpr int32 kMoveSickleFastFlag = 179, kMoveTouchFastFlag = 181;
constexpr uint32 kMoveSummonBlock = 0x8287, kMoveWallCategories = 0x8285, kMoveLedgeCategories = 0x10800;
constexpr uint32 kMoveUpRays = 5, kMoveDownRays = 0x11A07;
constexpr f32 kMoveGlowWide = 2.24f;
/// The curios strike heroes and what the heroes field.
constexpr uint32 kMoveCurioMask = 5;
constexpr int32 kMoveClimbLedgeFrame = 6, kMoveClimbTopFrame = 7;
constexpr f32 kMoveClimbLookAbove = 3.2f;
const tbVector3 kMoveWallKickSize(0.6f, 0.6f, 0.5f);
/// Near a floor, a target standing low on it is aimed down. The floor's height is measured
/// from the boss (within 4.0 above its own y), not as a world height, which would make the rule
/// depend on where the level happens to lie.
constexpr f32 kMoveNearFloorHeight = 4.0f, kMoveNearFloorTop = 3.45f;
constexpr uint32 kMoveTargetDefence = 0x1 | 0x4;

enum DaveravEruzarEXBossMoveSound : int32 {
    kMoveSound_Jump = 806,
    kMoveSound_Spin = 808,
    kMoveSound_Slash = 809,
    kMoveSound_DashLand = 831,
    kMoveSound_Hurt = 306,
    kMoveSound_Wall = 370,
    kMoveSound_WallOff = 198,
    kMoveSound_Target = 226,
    kMoveSound_Dash = 327,
    kMoveSound_Blink = 394,
    kMoveSound_Stone = 109,
    kMoveSound_Wheel = 315,
    kMoveSound_TouchCharge = 786,
    kMoveSound_TouchCharge2 = 457,
    kMoveSound_Touch = 787,
    kMoveSound_Touch2 = 222,
    kMoveSound_ShadowNew = 211,
    kMoveSound_ShadowRenew = 212,
};

/// Switches an effect sprite to `bundle` when the data has it; a missing effect leaves it blank.
void MoveLoadEffect(tbAnimComponent* anim, const char* bundle) {
    if (anim && tbFileReader::IsAvailable(bundle)) anim->SetAnimResource(bundle);
}

bool MoveIsZero(const tbVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

f32 MoveDistance(const tbVector3& a, const tbVector3& b) {
    const tbVector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

void MoveShowGlow(tbAnimComponent* anim, const char* loop, const char* intro, bool changed, const tbVector3& at,
                  const tbVector3& owner) {
    if (!anim) return;
    anim->SetVisible(true);
    anim->SetOffset(tbVector3(at.x - owner.x, at.y - owner.y, anim->GetOffset().z));
    if (changed && anim->HasSequence(intro)) {
        anim->PlaySequence(intro, 1, 1.0f, true);
    } else if (!anim->IsPlaying(intro) || anim->HasFinished(intro)) {
        anim->PlaySequence(loop, -1, 1.0f);
    }
}

}  // namespace

// --- Shared move helpers ---------------------------------------------------------------------------

void DaveravEruzarEXBoss::ClearWallValues() {
    m_wallSpeed = 0.0f;
    m_wallSpeedTime = 0.0f;
    m_wallLock = 0.0f;
}

void DaveravEruzarEXBoss::AirControl(f32 dt) {
    m_wallSpeedTime += dt;
    if (m_wallSpeed > 0.0f) {
        m_wallSpeed = std::fmax(0.0f, m_wallSpeed - kMoveWallDecay * dt);
    } else if (m_wallSpeed < 0.0f) {
        m_wallSpeed = std::fmin(0.0f, m_wallSpeed + kMoveWallDecay * dt);
    }
    if (std::fabs(m_wallSpeed) > kMoveRunSpeed || m_wallLock > 0.0f) {
        if (m_pBody) m_pBody->SetMovement(tbVector3(m_wallSpeed * dt, 0.0f, 0.0f));
        EnemyEntity::SetVelocityX(m_wallSpeed);
    } else {
        m_wallSpeed = 0.0f;
        if (!m_arrived) EnemyEntity::SetVelocityX(FacingSign() * kMoveRunSpeed);
    }
}

void DaveravEruzarEXBoss::Land() {
    Sound(kMoveSound_Jump);
    m_airShadowUsed = false;
    m_climbCount = 0;
    ClearWallValues();
    ReturnToIdleOrFall();
}

void DaveravEruzarEXBoss::DismissShadow() {
    if (!m_shadow) return;
    ShadowRuzezeComponent* shadow = m_shadow;
    // Forgotten first, so no state reads a copy that is being deleted.
    m_shadow = nullptr;
    m_shadowEndTimer = 0.0f;
    RemoveComponent(shadow);
    delete shadow;
}

void DaveravEruzarEXBoss::ServeShadowEnd(f32 dt) {
    if (!m_shadow) return;
    if (m_shadowEndTimer > 0.0f) {
        m_shadowEndTimer -= dt;
        if (m_shadowEndTimer <= 0.0f) DismissShadow();
        return;
    }
    if (GetState() == kState_Shadow) return;
    // The copy asks to end when its time is out or it has switched itself off.
    const bool ends = !m_shadow->IsEnabled() || (m_shadow->GetLifeLeft() < 0.0f);
    if (ends) {
        m_shadow->SetMode(ShadowRuzezeComponent::kMode_GoingBack);
        m_shadowEndTimer = kMoveShadowEnd;
    }
}

void DaveravEruzarEXBoss::StartItemUse(bool fromJump) {
    const bool air = !IsOnGround();
    m_moveFlags.SetFlagWord(MoveWordFor(GetState(), air, fromJump, m_wallSpeed != 0.0f));
    if (!air) EnemyEntity::SetVelocityX(0.0f);
    const int32 state = GetState();
    const bool summon = state == kState_Summon || state == kState_Dismiss;
    const f32 speed = (state == kState_Sickle && g_sessionManager.IsFlagSet(kMoveSickleFastFlag)) ? 2.0f
                      : state == kState_Dismiss                                                   ? 1.5f
                                                                                                  : 1.0f;
    if (summon) {
        Play(air ? "summonAir" : "summon", 1, speed, true);
    } else {
        Play(air ? "useItemAir" : "useItem", 1, speed, true);
    }
    m_projectileSpawned = false;
}

void DaveravEruzarEXBoss::UpdateItemEnding(f32 dt) {
    const int32 state = GetState();
    const bool summon = state == kState_Summon || state == kState_Dismiss;
    const char* groundName = summon ? "summon" : "useItem";
    const char* airName = summon ? "summonAir" : "useItemAir";
    if (IsOnGround()) {
        if (IsPlaying(airName) && m_pAnim) m_pAnim->PlaySequence(groundName, 1, m_pAnim->GetSpeed(), false);
        tbVector3 v = GetVelocity();
        if (std::fabs(v.x) > kMoveItemCap) EnemyEntity::SetVelocityX(v.x > 0.0f ? kMoveItemCap : -kMoveItemCap);
        ApplyFrictionX(GetCharacter(), kMoveItemFriction * dt);
        m_moveFlags.ClearFlags(0x10008);
        m_moveFlags.SetFlags(kMove_Grounded);
        ClearWallValues();
        if (HasFinished(groundName)) m_state.SetState(kState_Idle, true);
    } else {
        if (IsPlaying(groundName) && m_pAnim) m_pAnim->PlaySequence(airName, 1, m_pAnim->GetSpeed(), false);
        if (m_pBody) EnemyEntity::SetVelocityX(m_pBody->GetMovement().x);
        m_moveFlags.ClearFlags(0x2000008);
        AirControl(dt);
        if (HasFinished(airName)) {
            const bool rise = m_holdJump && m_moveFlags.HasAnyFlag(kMove_HoldJump) && m_wallSpeed == 0.0f;
            m_state.SetState(rise ? kState_Rise : kState_Fall, true);
        }
    }
}

void DaveravEruzarEXBoss::SpawnCurio(int32 state, const tbVector3& at) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 sign = FacingSign();
    tbActor* made = nullptr;
    int32 group = -1;
    switch (state) {
        case kState_Sickle: {
            ThrowingSickle::Def def;
            def.position = at + tbVector3(0.0f, -0.8f, 0.0f);
            def.direction = tbVector3(sign, 0.0f, 0.0f);
            def.owner = this;
            auto* sickle = new (std::nothrow) ThrowingSickle(env, def);
            if (sickle) sickle->GetCombat().SetAttackMask(kMoveCurioMask);
            made = sickle;
            group = FighterData::kGroup_Sickle;
            break;
        }
        case kState_Stone: {
            auto* stone = new (std::nothrow) ReboundStone(env, at + tbVector3(0.2f, -0.6f, 0.0f), GetPosition(),
                                                          tbVector3(sign, 0.0f, 0.0f), 0, 0.0f);
            if (stone) stone->MakeFragile();
            made = stone;
            group = FighterData::kGroup_Stone;
            break;
        }
        case kState_Wheel: {
            auto* wheel = new (std::nothrow) ScytheWheel(env, at + MakeFacingVector(-0.6f, -0.4f), GetPosition(),
                                                         MakeFacingVector(20.0f, -20.0f), false, -1);
            if (wheel) wheel->GetCombat().SetAttackMask(kMoveCurioMask);
            made = wheel;
            group = FighterData::kGroup_Wheel;
            break;
        }
        default: return;
    }
    if (!made) return;
    env->AddActor(made);
    m_fighter.Register(group, made);
}

// --- Entering the moves ------------------------------------------------------------------------------

void DaveravEruzarEXBoss::EnterMoveState(int32 state) {
    const int32 from = m_state.GetPreviousState();
    const bool air = !IsOnGround();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (state != kState_Sickle && state != kState_Stone && state != kState_Shadow && state != kState_Summon &&
        state != kState_Dismiss) {
        m_moveFlags.SetFlagWord(MoveWordFor(state));
    }
    switch (state) {
        case kState_Idle:
            Play("idle", -1);
            EnemyEntity::SetVelocityX(0.0f);
            break;
        case kState_Jump:
        case kState_Rise: EnterJump(state, from); break;
        case kState_Fall:
            if (m_wallSpeed != 0.0f) m_moveFlags.ClearFlags(0x90000);
            Play(m_canDashSlash ? (m_dashAimUp ? "dashSlashAimUpFall" : "dashSlashAimDownFall") : "fall", -1);
            break;
        case kState_Run:
            Play("runLoop", -1);
            EnemyEntity::SetVelocityX(FacingSign() * kMoveRunSpeed);
            SetGravity(kMoveRunGravity);
            break;
        case kState_Skid: Play("skid", 1, 1.0f, true); break;
        case kState_WallClimb: EnterWallClimb(body); break;
        case kState_WallSpin: EnterWallSpin(from, body); break;
        case kState_Slash:
        case kState_AirSlash: EnterSlash(state, from); break;
        case kState_DashSlash: EnterDashSlash(from); break;
        case kState_BounceSpin: EnterBounceSpin(body); break;
        case kState_DashLand:
            Play("dashSlashLand", 1, -1.0f, true);
            EnemyEntity::SetVelocityX(FacingSign() * kMoveRunSpeed);
            Sound(kMoveSound_DashLand);
            ClearWallValues();
            break;
        case kState_Sickle:
        case kState_Stone:
            StartItemUse(from == kState_Jump);
            if (state == kState_Stone) Sound(kMoveSound_Stone);
            break;
        case kState_Wheel: EnterWheel(air); break;
        case kState_DeathTouch: EnterDeathTouch(air); break;
        case kState_Shadow: EnterShadow(from); break;
        case kState_Summon:
        case kState_Dismiss: StartItemUse(from == kState_Jump); break;
        case kState_Blink: EnterBlink(); break;
        case kState_GetHit:
            m_recoverTimer = kMoveRecover;
            Play("getHit", 1, 1.0f, true);
            if (m_knockback) m_knockback->Start(std::fabs(GetVelocity().x), 0.15f, 0.0f);
            Sound(kMoveSound_Hurt);
            break;
        default: break;
    }
}

void DaveravEruzarEXBoss::EnterJump(int32 state, const int32 from) {
    Play("jumpRise", -1);
    m_airShadowUsed = false;
    m_jumpHoldTime = 0.0f;
    if (state == kState_Jump) {
        SetVelocityY(kMoveJumpSpeed);
        Sound(kMoveSound_Jump);
        m_moveFlags.ClearFlags(kMove_AirAttack);
    }
    if (state == kState_Jump && m_wallSpeed != 0.0f) {
        FaceTowardX(GetPosition().x + m_wallSpeed);
        m_moveFlags.ClearFlags(0x90000);
        if (m_wallLock <= 0.0f) {
            m_moveFlags.ClearFlags(kMove_HoldJump);
            SetVelocityY(29.5f);
            m_jumpHoldTime = 1.0f;
            m_climbCount = 0;
            if (GetEnv()) {
                ProjectileParams kick;
                kick.anbPath = "effects/flipSpak.anb";
                kick.animName = "wallKickOut";
                kick.attack = kWallAttack;
                kick.lifetime = 1.0f / 3.0f;
                // The hero's own kick's box: a body of no size cannot be built.
                kick.size = kMoveWallKickSize;
                auto* effect = new (std::nothrow)
                    Projectile(GetEnv(), GetPosition() + MakeFacingVector(-0.6f, -1.4f), tbVector3(), kick);
                if (effect) {
                    if (IsFacingLeft()) effect->FaceLeft();
                    GetEnv()->AddActor(effect);
                }
            }
        }
    } else if (state == kState_Jump && from == kState_WallClimb && m_climbCount > 0) {
        Play("spin", -1);
        SetVelocity(tbVector3(FacingSign() * kMoveRunSpeed, 22.0f, 0.0f));
        m_moveFlags.ClearFlags(kMove_HoldJump);
    }
}

void DaveravEruzarEXBoss::EnterWallClimb(tbPhysicsCharacterBox2D* body) {
    ++m_climbCount;
    Play("wallClimb", 1, 1.0f, true);
    m_wallSpeed = -FacingSign() * 15.0f;
    m_wallSpeedTime = 0.0f;
    m_wallLock = 0.0f;
    SetVelocityY(0.0f);
    SetGravity(0.0f);
    Sound(kMoveSound_Wall);
    m_combat.SetAttack(kWallAttack);
    m_combat.GetAttackData().SetAttacker(this);
    m_climbTime = 0.0f;
    m_motionTween.Start(kTweenCurve_OutSine, 0.25f);
    if (body) body->AddCollisionFlags(kClimbBodyFlags, 0);
}

void DaveravEruzarEXBoss::EnterWallSpin(const int32 from, tbPhysicsCharacterBox2D* body) {
    Sound(kMoveSound_Spin);
    Play("spin", -1, 2.0f, true);
    ClearWallValues();
    m_motionTween.Start(kTweenCurve_OutSine, 0.3f);
    SetVelocityY(18.0f);
    m_climbTime = 0.0f;
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 step = body ? body->GetMotionDone() : tbVector3();
    m_spinCarry = (from == kState_WallClimb && step.y > 0.0f && dt > 0.0f) ? step.y / dt : 0.0f;
}

void DaveravEruzarEXBoss::EnterSlash(int32 state, const int32 from) {
    if (state == kState_AirSlash) {
        if (from == kState_WallClimb && GetVelocity().y > 0.0f) SetVelocityY(0.0f);
        if (m_jumpHoldTime > 0.0f && m_wallSpeed == 0.0f) m_moveFlags.SetFlags(kMove_HoldJump);
        if (m_wallSpeed != 0.0f) m_moveFlags.ClearFlags(kMove_AirTurn);
    }
    m_combat.SetAttack(kSlashAttack);
    m_combat.GetAttackData().SetAttacker(this);
    if (m_shadow) {
        m_shadow->PlayOwnAnim("slashStanding");
        m_combat.GetAttackData().AddFlags(0x8000000);
    }
    Play("slashStanding", 1, 1.0f, true);
    EnemyEntity::SetVelocityX(0.0f);
    Sound(kMoveSound_Slash);
    m_slashJumped = false;
}

void DaveravEruzarEXBoss::EnterDashSlash(const int32 from) {
    m_dashFreeze = 0.0f;
    m_dashBounce = false;
    if (m_velocityFade) m_velocityFade->Reset();
    m_dashFromBlink = from == kState_Blink;
    if (m_dashFromBlink) m_dashAimUp = true;
    if (m_dashSnap && !m_dashFromBlink) {
        const f32 dt = m_state.GetDeltaTime();
        if (dt > 0.0f) {
            SetVelocity((m_dashSnapPoint - GetPosition()) * (1.0f / dt));
        } else {
            SetPosition(m_dashSnapPoint);
        }
        m_dashSnap = false;
    }
    if (m_dashSide < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_dashDir = m_dashFromBlink ? tbVector3(FacingSign(), 1.0f, 0.0f)
                                : tbVector3(FacingSign(), m_dashAimUp ? 0.75f : -0.75f, 0.0f);
    Play("dashSlashStart", 1, 1.0f, true);
    {
        AttackDef def = kDashSlashAttack;
        def.m_knockbackDir = m_dashDir;
        m_combat.SetAttack(def);
        m_combat.GetAttackData().SetAttacker(this);
    }
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    Sound(kMoveSound_Dash);
    m_motionTween.Start(kTweenCurve_OutSine, 0.25f);
    if (m_trail) m_trail->SetEnabled(true);
}

void DaveravEruzarEXBoss::EnterBounceSpin(tbPhysicsCharacterBox2D* body) {
    Play("spin", -1, 2.0f, true);
    EnemyEntity::SetVelocityX(0.0f);
    Sound(kMoveSound_Spin);
    m_motionTween.Start(kTweenCurve_OutSine, 0.3f);
    SetVelocityY(18.0f);
    m_climbTime = 0.0f;
    // The spin carries on through a ceiling until the state is left.
    if (body) body->m_stopAtCeiling = 0;
}

void DaveravEruzarEXBoss::EnterWheel(const bool air) {
    ClearWallValues();
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    Play(air ? "scytheWheelIntroAir" : "scytheWheelIntro", 1, 1.0f, true);
    if (m_effectAnimB) {
        MoveLoadEffect(m_effectAnimB, "playerDevedid/scytheWheel.anb");
        m_effectAnimB->PlaySequence("intro", -1, 1.0f, true);
        m_effectAnimB->SetSpeed(1.0f);
        m_effectAnimB->SetVisible(true);
    }
    Sound(kMoveSound_Wheel);
    m_projectileSpawned = false;
}

void DaveravEruzarEXBoss::EnterDeathTouch(const bool air) {
    ClearWallValues();
    Play("deathTouchCharge", -1, 1.0f, true);
    m_combat.SetAttack(kDeathTouchAttack);
    m_combat.GetAttackData().SetAttacker(this);
    if (air) {
        SetVelocity(tbVector3());
        SetGravity(0.0f);
    }
    if (m_effectAnimB) {
        MoveLoadEffect(m_effectAnimB, "playerDevedid/deathTouch.anb");
        m_effectAnimB->PlaySequence("chargeClaw", -1, 1.0f, true);
        m_effectAnimB->SetSpeed(1.0f);
        m_effectAnimB->SetVisible(true);
    }
    if (m_effectAnimA) {
        MoveLoadEffect(m_effectAnimA, "playerDevedid/deathTouchAura.anb");
        m_effectAnimA->PlaySequence("chargeEffect", -1, 1.0f, true);
        m_effectAnimA->SetSpeed(1.0f);
        m_effectAnimA->SetVisible(false);
    }
    Sound(kMoveSound_TouchCharge);
    Sound(kMoveSound_TouchCharge2);
    m_chargeDone = false;
}

void DaveravEruzarEXBoss::EnterShadow(const int32 from) {
    StartItemUse(from == kState_Jump);
    if (!m_shadow) {
        Sound(kMoveSound_ShadowNew);
        auto* shadow = (m_pAnim && tbFileReader::IsAvailable(kBundle))
                           ? new (std::nothrow)
                                 ShadowRuzezeComponent(m_pAnim, kBundle, this, &m_combat, m_pBody, GetEnv())
                           : nullptr;
        if (shadow) {
            if (PaletteManager::Exists())
                shadow->SetPalette(PaletteManager::GetInstance()->GetPalette(kMoveShadowPalette, true));
            shadow->SetEnabled(true);
            shadow->MakeHittable();
            shadow->SetFlickerPalettes(kMoveShadowPairA, kMoveShadowPairB);
            AddComponent(shadow, false);
            m_shadow = shadow;
        }
    } else {
        Sound(kMoveSound_ShadowRenew);
        m_shadow->SetMode(ShadowRuzezeComponent::kMode_GoingBack);
    }
}

void DaveravEruzarEXBoss::EnterBlink() {
    Play("blinkSlashIntro", 1, 1.0f, true);
    ClearWallValues();
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    m_motionTween.Start(kTweenCurve_InSine, 1.0f / 3.0f);
    if (m_effectAnimA) {
        MoveLoadEffect(m_effectAnimA, "playerDevedid/blinkSlash.anb");
        m_effectAnimA->PlaySequence("introGlow", 1, 1.0f, true);
        m_effectAnimA->SetSpeed(1.0f);
        m_effectAnimA->SetVisible(true);
    }
    m_blinkStart = m_blinkEnd = GetPosition();
    m_blinkMoving = false;
}

// --- Each frame of the moves ----------------------------------------------------------------------------

void DaveravEruzarEXBoss::UpdateMoveState(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const bool ground = IsOnGround();
    m_sinceClimb += dt;
    switch (state) {
        case kState_Idle: break;
        case kState_Jump:
        case kState_Rise:
            AirControl(dt);
            if (t > 0.13333334f) {
                m_moveFlags.SetFlags(kMove_AirAttack);
                if (!IsPlaying("spin")) Play(GetVelocity().y > 0.0f ? "jumpRise" : "fall", -1);
            }
            if (GetVelocity().y < 0.0f && t > 0.0f) m_state.SetState(kState_Fall);
            break;
        case kState_Fall: UpdateFall(dt, ground); break;
        case kState_Run:
            if (m_arrived) {
                ApplyFrictionX(GetCharacter(), kMoveFriction * dt);
                if (GetVelocity().x == 0.0f) ReturnToIdleOrFall();
            } else {
                EnemyEntity::SetVelocityX(FacingSign() * kMoveRunSpeed);
            }
            if (!ground && t > 0.1f) m_state.SetState(kState_Fall);
            break;
        case kState_Skid:
            ApplyFrictionX(GetCharacter(), kMoveFriction * dt);
            if (t > kMoveSkidTime) ReturnToIdleOrFall();
            break;
        case kState_WallClimb: UpdateWallClimb(dt); break;
        case kState_WallSpin: UpdateWallSpin(dt, t, ground); break;
        case kState_Slash:
        case kState_AirSlash: UpdateSlash(state, dt, t, ground); break;
        case kState_DashSlash: UpdateDashSlash(dt); break;
        case kState_BounceSpin: UpdateBounceSpin(dt, t, ground); break;
        case kState_DashLand:
            ApplyFrictionX(GetCharacter(), 33.0f * dt);
            if (HasFinished("dashSlashLand")) {
                m_moveFlags.SetFlags(kMove_Run);
                m_state.SetState(kState_Idle, true);
            }
            break;
        case kState_Sickle:
        case kState_Stone:
            if (!m_projectileSpawned && FrameCarries("projectile")) {
                m_projectileSpawned = true;
                SpawnCurio(state,
                           GetPosition() + (m_pAnim ? m_pAnim->GetNodePosition("projectile_point") : tbVector3()));
            }
            UpdateItemEnding(dt);
            break;
        case kState_Wheel: UpdateWheel(state, ground); break;
        case kState_DeathTouch: UpdateDeathTouch(dt, t, ground); break;
        case kState_Shadow: UpdateShadow(dt, t, ground); break;
        case kState_Summon:
        case kState_Dismiss: UpdateSummon(state, dt, ground); break;
        case kState_Blink: UpdateBlink(dt); break;
        case kState_GetHit: UpdateGetHit(t, ground); break;
        default: break;
    }
}

void DaveravEruzarEXBoss::UpdateFall(f32 dt, const bool ground) {
    AirControl(dt);
    m_moveFlags.ClearFlags(kMove_Jump);
    if (m_canDashSlash) {
        m_dashTargetTime += dt;
        const bool rising = GetVelocity().y > 0.0f;
        Play(m_dashAimUp ? (rising ? "dashSlashAimUpRise" : "dashSlashAimUpFall")
                         : (rising ? "dashSlashAimDownRise" : "dashSlashAimDownFall"),
             -1);
    } else {
        m_dashTargetTime = 0.0f;
        Play("fall", -1);
    }
    if (ground) Land();
}

void DaveravEruzarEXBoss::UpdateWallSpin(f32 dt, const f32 t, const bool ground) {
    m_climbTime += dt;
    if (m_climbTime > 1.0f / 15.0f) m_moveFlags.SetFlags(0x10010);
    m_motionTween.Update(dt);
    if (TouchingCeiling()) {
        if (GetVelocity().y >= 0.0f) m_climbTime = 1.0f;
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
        m_moveFlags.SetFlags(kMove_Climb);
    } else if (t < 0.4f) {
        SetVelocityY((1.0f - m_motionTween.m_value) * 30.0f + 0.8f + m_spinCarry);
        if (m_motionTween.IsDone()) m_moveFlags.SetFlags(kMove_Climb);
    } else if (GetVelocity().y <= 4.0f) {
        m_moveFlags.SetFlags(kMove_Climb);
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
    }
    if (ground && t > 0.0f) {
        Land();
    } else if (GetVelocity().y < -24.0f) {
        m_climbCount = 0;
        m_moveFlags.SetFlags(kMove_Climb);
        m_state.SetState(kState_Fall);
    }
}

void DaveravEruzarEXBoss::UpdateSlash(int32 state, f32 dt, const f32 t, const bool ground) {
    if (ground) {
        ClearWallValues();
        if (CurrentFrameShows("cancel")) {
            m_moveFlags.SetFlags(kMove_Jump);
        } else {
            m_moveFlags.ClearFlags(kMove_Jump);
        }
        if (t <= kMoveSlashJumpWindow && m_holdJump && !m_slashJumped) {
            // A slash turned into a jump: the held jump of ControlJump lifts the boss.
            m_slashJumped = true;
            Play("slashStanding", 1, 1.0f, true);
            m_jumpHoldTime = 0.0f;
            m_moveFlags.SetFlags(kMove_KeepFacing | kMove_HoldJump);
            Sound(kMoveSound_Jump);
            SetVelocityY(0.0f);
        }
        ApplyFrictionX(GetCharacter(), kMoveFriction * dt);
        m_moveFlags.SetFlags(kMove_Grounded);
        m_moveFlags.ClearFlags(0x80010000u);
        if (HasFinished("slashStanding")) {
            m_moveFlags.SetFlags(kMove_Run);
            ReturnToIdleOrFall();
        }
    } else {
        if (state == kState_AirSlash && m_pAnim && m_pAnim->GetFrame() == 0 && m_canDashSlash) {
            m_state.SetState(kState_DashSlash, true);
            return;
        }
        if (m_pBody) EnemyEntity::SetVelocityX(m_pBody->GetMovement().x);
        AirControl(dt);
        if (m_wallSpeed == 0.0f) {
            m_moveFlags.SetFlags(kMove_AirTurn);
        } else {
            m_moveFlags.ClearFlags(kMove_AirTurn);
        }
        m_moveFlags.ClearFlags(0x2000008);
        if (HasFinished("slashStanding")) {
            const bool rise = m_holdJump && m_moveFlags.HasAnyFlag(kMove_HoldJump);
            m_state.SetState(rise ? kState_Rise : kState_Fall, true);
        }
    }
}

void DaveravEruzarEXBoss::UpdateBounceSpin(f32 dt, const f32 t, const bool ground) {
    if (GetVelocity().y <= 4.0f && m_pAnim) m_pAnim->SetSpeed(1.0f);
    m_climbTime += dt;
    m_motionTween.Update(dt);
    if (m_motionTween.IsDone() || t > 0.13333334f) m_moveFlags.SetFlags(kMove_AirTurn);
    if (t < 1.0f / 3.0f && !TouchingCeiling()) {
        SetVelocityY((1.0f - m_motionTween.m_value) * 44.0f + 0.8f);
        if (m_motionTween.IsDone()) m_moveFlags.SetFlags(kMove_Climb);
    } else if (GetVelocity().y <= 4.0f) {
        m_moveFlags.SetFlags(kMove_Climb);
    }
    if (t > 0.43333334f) m_moveFlags.SetFlags(0x410);
    if (ground && t > 0.05f) {
        Land();
    } else if (t > 0.56666666f) {
        m_moveFlags.SetFlags(0x410 | kMove_Climb);
        m_climbCount = 0;
        m_state.SetState(kState_Fall);
    }
}

void DaveravEruzarEXBoss::UpdateWheel(int32 state, const bool ground) {
    if (!m_projectileSpawned && FrameCarries("projectile")) {
        m_projectileSpawned = true;
        SpawnCurio(state, GetPosition() + (m_pAnim ? m_pAnim->GetNodePosition("projectile_point") : tbVector3()));
        SetGravity(kMoveGravity);
        if (m_effectAnimB) m_effectAnimB->SetVisible(false);
        if (IsPlaying("scytheWheelIntroAir")) m_moveFlags.SetFlags(0x90000);
    }
    const char* name = IsPlaying("scytheWheelIntroAir") ? "scytheWheelIntroAir" : "scytheWheelIntro";
    if (HasFinished(name)) {
        if (ground) {
            Land();
        } else {
            m_state.SetState(kState_Fall);
        }
    }
}

void DaveravEruzarEXBoss::UpdateDeathTouch(f32 dt, const f32 t, const bool ground) {
    const bool fast = g_sessionManager.IsFlagSet(kMoveTouchFastFlag);
    const f32 charge = fast ? 0.09166667f : 0.36666667f;
    if (!m_chargeDone) {
        ApplyFrictionX(GetCharacter(), 36.666668f * dt);
        if (t >= charge) {
            m_chargeDone = true;
            Sound(kMoveSound_Touch);
            Sound(kMoveSound_Touch2);
            Play("deathTouch", 1, 1.0f, true);
            if (m_effectAnimB) m_effectAnimB->PlaySequence("attackClaw", 1, 1.0f, true);
            if (m_effectAnimA) {
                MoveLoadEffect(m_effectAnimA, "playerDevedid/deathTouch.anb");
                m_effectAnimA->PlaySequence("attackEffect", 1, 1.0f, true);
                m_effectAnimA->SetVisible(true);
            }
            m_motionTween.Start(kTweenCurve_OutSine, 0.3f);
            SetVelocity(tbVector3(FacingSign() * 28.0f, 0.0f, 0.0f));
            SetGravity(0.0f);
        }
        return;
    }
    const bool blocked = ground && !TestCollisionAhead(0.3f, 0.0f);
    if (!(m_knockback && m_knockback->IsRunning()) && !blocked) {
        f32 vx = FacingSign() * (1.0f - m_motionTween.m_value) * 28.0f;
        if (fast) vx += FacingSign() * 40.0f;
        EnemyEntity::SetVelocityX(vx);
    }
    if (m_motionTween.m_value > 0.5f) SetGravity(kMoveGravity);
    if (m_effectAnimA) m_effectAnimA->SetVisible(!m_effectAnimA->IsVisible());
    m_motionTween.Update(dt);
    if (m_effectAnimA && m_effectAnimA->HasFinished("attackEffect")) m_effectAnimA->SetVisible(false);
    if (HasFinished("deathTouch")) {
        if (ground) {
            ReturnToIdleOrFall();
        } else {
            m_state.SetState(kState_Fall);
        }
    }
}

void DaveravEruzarEXBoss::UpdateShadow(f32 dt, const f32 t, const bool ground) {
    if (t >= kMoveShadowPose) {
        if (m_shadow && m_shadow->GetMode() == ShadowRuzezeComponent::kMode_GoingBack &&
            m_state.PassedTime(kMoveShadowPose))
            DismissShadow();
        else if (m_state.PassedTime(kMoveShadowPose) && !ground)
            m_airShadowUsed = true;
        UpdateItemEnding(dt);
    }
}

void DaveravEruzarEXBoss::UpdateSummon(int32 state, f32 dt, const bool ground) {
    if (m_state.PassedTime(1.0f / 6.0f)) {
        const int32 count = PlayerUtil::GetPlayerActiveCount();
        if (state == kState_Summon && GetEnv() && !m_summoned) {
            m_summoned = true;
            tbVector3 at = GetPosition() + MakeFacingVector(2.2f, 1.6f);
            if (QueryBox(at, tbVector3(0.6f, 0.6f, 0.5f), kMoveSummonBlock))
                at = GetPosition() + tbVector3(0.0f, 0.2f, 0.0f);
            auto* summon =
                new (std::nothrow) DevedidSkeletonSummon(GetEnv(), at, MakeFacingVector(6.0f, 32.0f), this, false);
            if (summon) {
                summon->MakeHostile();
                GetEnv()->AddActor(summon);
                m_fighter.Register(FighterData::kGroup_Summon, summon);
            }
            for (int32 i = 0; i < count; ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                Player* hero = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
                if (auto* fairy = hero ? dynamic_cast<FairyFollower*>(hero->GetFairy()) : nullptr)
                    fairy->AttachToBoss(true, summon);
            }
        } else if (state == kState_Dismiss) {
            m_fighter.Dismiss([](tbActor* summon) {
                if (auto* s = dynamic_cast<DevedidSkeletonSummon*>(summon)) s->Dismiss();
            });
        }
    }
    if (CurrentFrameShows("cancel")) m_moveFlags.SetFlags(ground ? 0x419u : 0x410u);
    UpdateItemEnding(dt);
}

void DaveravEruzarEXBoss::UpdateGetHit(const f32 t, const bool ground) {
    if (t > 0.15f && ground) EnemyEntity::SetVelocityX(0.0f);
    const bool wall = TouchingWall(true) || TouchingWall(false);
    const tbVector3 at = GetPosition();
    const f32 half = HalfViewWidth();
    const f32 fromEdge = half - std::fabs(at.x - GetCameraPosition().x);
    if (wall && fromEdge <= 4.0f) m_cornered = true;
    if (t > 0.46666667f) {
        ReturnToIdleOrFall();
        if (tbRandom::Next() % 3u == 0u) ChooseMove();
    }
}

void DaveravEruzarEXBoss::UpdateWallClimb(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (CurrentFrameShows("aerial")) m_moveFlags.ClearFlags(kMove_Jump);
    const bool climbing = IsPlaying("wallClimb");
    if (climbing) {
        m_climbTime += dt;
        if (CurrentFrameShows("offWall")) {
            if (GetVelocity().y == 0.0f && !TouchingCeiling() && !IsOnGround()) {
                SetVelocityY(8.0f);
                Sound(kMoveSound_WallOff);
            }
            m_motionTween.Update(dt);
            if (m_pBody)
                m_pBody->SetMovement(
                    tbVector3(-FacingSign() * 12.0f * (1.0f - m_motionTween.m_value) * dt, 0.0f, 0.0f));
            SetGravity(kMoveGravity);
            if (IsOnGround()) {
                Land();
                return;
            }
        } else if (CurrentFrameShows("climb")) {
            SetVelocityY(7.0f);
            m_moveFlags.SetFlags(kMove_AirAttack);
        } else {
            SetVelocityY(0.0f);
            const f32 x = GetPosition().x;
            const bool nearEdge = x - m_roomBounds.GetMin().x <= 4.8f || m_roomBounds.GetMax().x - x <= 4.8f;
            if (m_moveFlags.HasAnyFlag(kMove_Jump) && m_climbCount > 0 && nearEdge) {
                m_state.SetState(kState_Jump, true);
                return;
            }
        }
    } else {
        SetVelocityY(0.0f);
    }
    if (climbing && m_pAnim) {
        // A ceiling or the top of the view ends the climb's rise early.
        const int32 frames = m_pAnim->GetFrameCount();
        if (TouchingCeiling() && m_pAnim->GetFrame() < kMoveClimbLedgeFrame && kMoveClimbLedgeFrame < frames)
            m_pAnim->SetFrame(kMoveClimbLedgeFrame);
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && m_pAnim->GetFrame() < kMoveClimbTopFrame && kMoveClimbTopFrame < frames &&
            camera->IsAboveView(GetPosition().y + kMoveClimbLookAbove, 0.0f, 1.0f, false)) {
            m_pAnim->SetFrame(kMoveClimbTopFrame);
        }
    }
    if (IsPlaying("wallClimbEnd")) {
        if (IsOnGround()) {
            Land();
        } else if (HasFinished("wallClimbEnd")) {
            ClearWallValues();
            m_state.SetState(kState_WallSpin, true);
        }
        return;
    }
    if (climbing && HasFinished("wallClimb")) {
        ClearWallValues();
        m_state.SetState(kState_Fall, true);
        return;
    }
    if (climbing && CurrentFrameShows("climb")) {
        const tbVector3 half = BodyHalf();
        const tbVector3 top = GetPosition() + tbVector3(FacingSign() * 0.1f, half.y - 0.2f, 0.0f);
        if (!QueryBox(top + tbVector3(FacingSign() * half.x, 0.0f, 0.0f), tbVector3(half.x - 0.1f, 0.5f, 0.5f),
                      kMoveWallCategories)) {
            if (t > 0.13333334f) {
                Play("wallClimbEnd", 1, 1.0f, true);
            } else {
                ClearWallValues();
                m_state.SetState(kState_WallSpin, true);
            }
        } else if (QueryBox(GetPosition() + tbVector3(FacingSign() * (0.1f + half.x), 0.3f, 0.0f),
                            tbVector3(half.x - 0.1f, 1.1f, 0.5f), kMoveLedgeCategories) &&
                   m_pAnim) {
            m_pAnim->SetFrame(6);
        }
    }
}

void DaveravEruzarEXBoss::UpdateDashSlash(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (t > 0.2f) m_moveFlags.SetFlags(kMove_Climb);
    if (t < 0.05f) {
        SetVelocity(tbVector3());
        return;
    }
    if (m_dashFreeze > 0.0f) {
        m_dashFreeze -= dt;
        SetVelocity(tbVector3());
        if (m_pAnim) {
            const int32 k = m_state.GetUpdateCount() % 3;
            const f32 jitter = m_dashBounce ? (k == 0 ? 0.08f : (k == 1 ? 0.0f : -0.08f)) : 0.0f;
            tbVector3 o = m_pAnim->GetOffset();
            o.x = jitter;
            m_pAnim->SetOffset(o);
        }
        if (m_dashFreeze <= 0.0f) {
            if (m_pAnim) {
                tbVector3 o = m_pAnim->GetOffset();
                o.x = 0.0f;
                m_pAnim->SetOffset(o);
            }
            if (m_dashBounce) m_state.SetState(kState_BounceSpin, true);
        }
        return;
    }
    if (IsPlaying("dashSlashStart") && HasFinished("dashSlashStart"))
        Play(m_dashDir.y > 0.0f ? "dashSlashUp" : "dashSlashDown", 1, 1.0f, true);
    const f32 speed = (1.0f - m_motionTween.m_value) * kMoveDashSpan + kMoveDashBase;
    if (IsOnGround() && !IsPlaying("dashSlashStart") && m_dashDir.y < 0.0f) {
        m_state.SetState(kState_DashLand, true);
        return;
    }
    if (TouchingCeiling() && !m_dashFromBlink) {
        m_wallSpeed = m_dashDir.x * kMoveDashCarry;
        m_wallSpeedTime = m_wallLock = 0.0f;
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_stopAtCeiling = 0;
        if (m_dashDir.y > 0.5f) SetVelocityY(8.0f);
        m_canDashSlash = false;
        m_state.SetState(kState_Fall, true);
        return;
    }
    // The dash never carries the boss past a screen edge.
    const f32 vx = IsAtScreenEdge(this, m_dashDir.x) ? 0.0f : speed * m_dashDir.x;
    SetVelocity(tbVector3(vx, speed * m_dashDir.y, 0.0f));
    if (t >= 0.11666667f) {
        if (m_motionTween.m_value > 0.25f) m_moveFlags.SetFlags(kMove_Blink);
        m_motionTween.Update(dt);
        if (m_motionTween.m_value >= 0.8f) HideMarkers();
        if (m_motionTween.IsDone()) {
            if (m_trail) m_trail->StartTimer(kMoveTrailOff);
            m_wallSpeed = m_dashDir.x * kMoveDashCarry;
            m_wallSpeedTime = m_wallLock = 0.0f;
            SetVelocityY(m_dashDir.y > 0.5f ? 10.0f : -4.0f);
            m_canDashSlash = false;
            m_state.SetState(kState_Fall, true);
        }
    }
}

void DaveravEruzarEXBoss::UpdateBlink(f32 dt) {
    if (!m_blinkMoving) {
        if (!HasFinished("blinkSlashIntro")) return;
        m_blinkStart = GetPosition();
        m_blinkEnd = GetTarget() ? GetTargetPosition() : GetPosition();
        if (MoveIsZero(m_blinkEnd - m_blinkStart)) {
            m_state.SetState(HasGroundBelow() ? kState_Idle : kState_Fall, true);
            return;
        }
        if (m_effectAnimA) m_effectAnimA->SetVisible(false);
        Play("blinkSlashMove", -1);
        m_moveFlags.SetFlags(0x3000);
        FaceTowardX(m_blinkEnd.x);
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
        if (m_pAnim) {
            tbVector3 o = m_pAnim->GetOffset();
            o.z = -0.75f;
            m_pAnim->SetOffset(o);
        }
        Sound(kMoveSound_Blink);
        m_motionTween.Start(kTweenCurve_InCubic, 0.4f);
        m_heightTween.Start(kTweenCurve_InOutSine, 0.5f);
        if (m_trail) m_trail->SetEnabled(true);
        m_blinkMoving = true;
        return;
    }
    if (m_glowAnimA) MoveShowGlow(m_glowAnimA, "up", "upIntro", false, m_blinkEnd, GetPosition());
    m_motionTween.Update(dt);
    m_heightTween.Update(dt);
    f32 speed = (m_motionTween.m_value * 60.0f - 15.0f) * FacingSign();
    const f32 x = GetPosition().x;
    if ((FacingSign() > 0.0f && x >= m_blinkEnd.x) || (FacingSign() < 0.0f && x <= m_blinkEnd.x)) speed = 0.0f;
    const f32 y = m_blinkStart.y + (m_blinkEnd.y - m_blinkStart.y) * m_heightTween.m_value;
    SetVelocity(tbVector3(speed, dt > 0.0f ? (y - GetPosition().y) / dt : 0.0f, 0.0f));
    if (std::fabs(speed) > 20.0f && std::fabs(GetPosition().y - m_blinkEnd.y) < 0.8f) {
        const f32 dx = std::fabs(m_blinkEnd.x - x);
        if (dx < 4.8f) {
            m_dashSide = FacingSign();
            m_state.SetState(kState_DashSlash, true);
        } else if (dx < 9.6f && !IsPlaying("dashSlashStart")) {
            Play("dashSlashStart", -1);
        }
    }
}

// --- Dash-slash targeting -----------------------------------------------------------------------

void DaveravEruzarEXBoss::HideMarkers() {
    for (tbAnimComponent* glow : {m_glowAnimA, m_glowAnimB}) {
        if (glow && glow->IsVisible()) glow->SetVisible(false);
    }
    m_markersShown = false;
}

void DaveravEruzarEXBoss::ShowMarkers(bool changed) {
    if (changed) Sound(kMoveSound_Target);
    const tbVector3 at = GetPosition();
    const tbVector3 half = m_dashGlowSize;
    if (half.x > kMoveGlowWide) {
        MoveShowGlow(m_glowAnimA, m_dashAimUp ? "up" : "down", m_dashAimUp ? "upIntro" : "downIntro", changed,
                     m_dashTarget, at);
        if (m_glowAnimB) m_glowAnimB->SetVisible(false);
    } else {
        const tbVector3 end = m_dashTarget + tbVector3(-m_dashSide * half.x, 0.0f, 0.0f);
        const tbVector3 tip = m_dashTarget + tbVector3(m_dashSide * half.x, 0.0f, 0.0f);
        if (m_dashAimUp) {
            MoveShowGlow(m_glowAnimA, "upEnd", "upEndIntro", changed, end, at);
            MoveShowGlow(m_glowAnimB, "upTip", "upTipIntro", changed, tip, at);
        } else {
            MoveShowGlow(m_glowAnimA, "downTip", "downTipIntro", changed, tip, at);
            MoveShowGlow(m_glowAnimB, "downEnd", "downEndIntro", changed, end, at);
        }
    }
    m_markersShown = true;
}

bool DaveravEruzarEXBoss::IsFloorUnderFeet(const tbVector3& at, const tbVector3& half, int32& cached) {
    if (cached < 0) {
        const tbVector3 feet = at - tbVector3(0.0f, 2.2f, 0.0f);
        cached = QueryBox(feet, tbVector3(half.x * 0.5f, 1.6f, 0.5f), 5) ? 1 : 0;
    }
    return cached == 1;
}

/// What one frame's target search knows: where the boss stands and faces, the box searched, and
/// the paths' sight ends and the floor below him, each asked of the world at most once.
struct DaveravEruzarEXBoss::DashSearch {
    int32 state = 0;
    tbVector3 at;
    f32 sign = 0.0f;
    tbVector3 searchPoint;
    tbShape area;
    tbPhysicsWorldComponent* world = nullptr;
    const tbGameCamera* camera = nullptr;
    tbVector3 half;
    tbVector3 animOffset;
    bool cast[2] = {false, false};
    tbVector3 ends[2];
    int32 groundBelow = -1;
    f32 rise = 0.0f;
    bool haveBest = false;
    f32 bestDistance = 0.0f;
};

void DaveravEruzarEXBoss::FindDashSlashTargets() {
    const int32 state = GetState();
    if (state == kState_DashSlash && !m_state.IsStatePending()) return;
    if (state == kState_Blink && IsPlaying("blinkSlashIntro")) return;
    const tbVector3 savedTarget = m_dashTarget;
    CombatCore* const savedCore = m_dashTargetCore;
    const bool savedUp = m_dashAimUp, savedHas = m_canDashSlash;
    const f32 savedSide = m_dashSide, savedTop = m_dashTargetTop;
    m_canDashSlash = false;
    m_dashSnap = false;
    m_dashTarget = tbVector3();
    m_dashTargetCore = nullptr;
    m_dashSide = FacingSign();
    const bool transforming = state >= kState_TransformIntro && state <= kState_Handover;
    CombatEnv* registry = m_combat.GetCombatEnv();
    if (!transforming && !m_defeated && registry) SearchDashSlashTargets(*registry, state);
    if (!m_canDashSlash) m_dashAimUp = savedUp;
    const bool show = m_canDashSlash && m_dashTargetCore && !IsOnGround() && m_moveFlags.HasAnyFlag(kMove_AirAttack) &&
                      !m_moveFlags.HasAnyFlag(kMove_NoMarker);
    if (show) {
        m_dashTargetCore->NotifyDashTargeted(this, 0);
        const bool changed = !m_markersShown || savedCore != m_dashTargetCore || savedUp != m_dashAimUp;
        ShowMarkers(changed);
    } else if (m_markersShown) {
        HideMarkers();
    }
    if (!m_canDashSlash && !transforming && m_dashGraceTime > 0.0f && savedHas) {
        // A target lost for a moment still counts; a dash started now first goes back to where
        // the boss stood when it last saw it.
        m_canDashSlash = true;
        m_dashTarget = savedTarget;
        m_dashTargetTop = savedTop;
        m_dashAimUp = savedUp;
        m_dashSide = savedSide;
        m_dashGraceTime -= m_state.GetDeltaTime();
        m_dashSnap = true;
    }
    if (!m_canDashSlash) m_dashTargetTime = 0.0f;
}

void DaveravEruzarEXBoss::SearchDashSlashTargets(CombatEnv& registry, int32 state) {
    DashSearch search;
    search.state = state;
    search.at = GetPosition();
    search.sign = m_dashSide;
    const tbVector3& at = search.at;
    search.searchPoint = at + tbVector3(0.0f, -1.6f, 0.0f);
    search.area = tbShape(search.searchPoint + tbVector3(search.sign * 3.6f, 0.0f, 0.0f), 3.6f, 5.6f, 100.0f);
    AttackData probe(kDashTargetAttack);
    probe.SetAttacker(this);
    probe.SetOrigin(m_pAnim ? m_pAnim->GetPosition() : at);
    search.world = PickupUtil::GetPhysicsWorld(GetEnv());
    search.camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    search.half = BodyHalf();
    search.animOffset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    search.rise = GetVelocity().y;
    tbList* lists[2] = {&registry.GetManualDefenseList(), &registry.GetDefenseList()};
    for (tbList* list : lists) {
        tbListIterator it(*list);
        while (DefenseShape* shape = it.NextItem<DefenseShape>()) {
            CombatCore* core = shape->GetOwner();
            if ((shape->GetMask() & kMoveTargetDefence) == 0 || !core || core == &m_combat) continue;
            if (core->GetAttackShape() && core->GetAttackData().GetType() == 2) continue;
            for (int32 slot = 0; slot < CombatShape::kCombatShapeCount; ++slot) {
                ConsiderDashSlashTarget(search, probe, *shape, core, slot);
            }
        }
    }
}

const tbVector3& DaveravEruzarEXBoss::DashSightEnd(DashSearch& search, bool up) const {
    const int32 i = up ? 0 : 1;
    if (search.cast[i]) return search.ends[i];
    search.cast[i] = true;
    const tbVector3& at = search.at;
    const f32 sign = search.sign;
    const tbVector3 aim(sign, up ? 0.75f : -0.75f, 0.0f);
    const f32 hx = std::fmax(search.half.x - 0.2f, 0.0f), hy = std::fmax(search.half.y - 0.05f, 0.0f);
    const tbVector3 starts[3] = {at + tbVector3(-hx, up ? hy : -hy, 0.0f), at + tbVector3(hx, up ? hy : -hy, 0.0f),
                                 at + tbVector3(sign * hx, up ? -hy : hy, 0.0f)};
    f32 nearest = 1.0f;
    for (const tbVector3& from : starts) {
        if (!search.world) break;
        const tbRayCastResult hit = search.world->RayCast(from, from + aim * 7.2f, up ? kMoveUpRays : kMoveDownRays);
        if (hit.m_hit && hit.m_fraction < nearest) nearest = hit.m_fraction;
    }
    search.ends[i] = at + aim * (7.2f * nearest);
    return search.ends[i];
}

void DaveravEruzarEXBoss::ConsiderDashSlashTarget(DashSearch& search, AttackData& probe, DefenseShape& shape,
                                                  CombatCore* core, int32 slot) {
    const tbVector3& at = search.at;
    const tbShape* raw = shape.GetBox(slot);
    if (!raw || MoveIsZero(raw->GetCenterRef())) return;
    tbShape box;
    if (!tbShape::GetAxisAlignedBounds(*raw, &box)) {
        static bool s_toldShape = false;
        tbLogOnce(s_toldShape, "Warning! Can't Dash slash Target because non-AABB Collision\n");
        return;
    }
    if (!box.Overlaps2D(search.area)) return;
    probe.SetTargetCore(core);
    if (core->TestHit(probe, uint8(slot)) == 0) return;
    const tbVector3 lo = box.GetMin(), hi = box.GetMax();
    bool up = hi.y > at.y - 0.6f;
    // Near a floor below the boss a low target is reached on the down path.
    if (up && search.rise < 10.0f && IsFloorUnderFeet(at, search.half, search.groundBelow)) {
        const f32 floorY = DashSightEnd(search, false).y;
        if (floorY < at.y + kMoveNearFloorHeight && hi.y < floorY + kMoveNearFloorTop) up = false;
    }
    const f32 distance = MoveDistance(search.searchPoint, box.GetCenterRef());
    if (search.haveBest) {
        const bool wins =
            up ? (!m_dashAimUp || distance <= search.bestDistance) : (!m_dashAimUp && distance <= search.bestDistance);
        if (!wins) return;
    }
    if (!DashSlashReaches(search, box, up)) return;
    if (IsOutOfDashView(search.camera, lo, hi, up)) return;
    if ((search.state == kState_WallClimb || m_sinceClimb < 0.1f) && std::fabs(box.GetCenterRef().x - at.x) < 0.8f)
        return;
    const tbVector3& end = DashSightEnd(search, up);
    if (search.sign > 0.0f ? end.x < lo.x - 2.0f : end.x > hi.x + 2.0f) return;
    if (up ? lo.y > end.y + 1.7f : hi.y < end.y - 1.7f) return;
    search.haveBest = true;
    search.bestDistance = distance;
    m_canDashSlash = true;
    m_dashTarget = box.GetCenterRef();
    m_dashTargetTop = hi.y;
    m_dashTargetCore = core;
    m_dashAimUp = up;
    m_dashGlowSize = box.GetHalfExtentsRef();
    m_dashSnapPoint = at;
    m_dashGraceTime = 1.0f / 30.0f;
}

// The slash stepped along the diagonal must reach the box.
bool DaveravEruzarEXBoss::DashSlashReaches(const DashSearch& search, const tbShape& box, bool up) const {
    const f32 sign = search.sign;
    const tbVector3 aim(sign, up ? 0.75f : -0.75f, 0.0f);
    const tbVector3 slashAt =
        search.at + search.animOffset + (up ? tbVector3(1.5f * sign, 1.7f, 0.0f) : tbVector3(1.4f * sign, 0.8f, 0.0f));
    bool reaches = false;
    for (int32 k = 0; k < 4 && !reaches; ++k) {
        const tbVector3 p = slashAt + aim * (1.6f * f32(k));
        reaches = tbShape(tbVector3(p.x, p.y, box.GetCenterRef().z), 2.0f, 1.7f, 1.0f).Overlaps2D(box);
    }
    return reaches;
}

bool DaveravEruzarEXBoss::IsOutOfDashView(const tbGameCamera* camera, const tbVector3& lo, const tbVector3& hi,
                                          bool up) {
    if (!camera) return false;
    if (!up && camera->IsBelowView(hi.y - 1.6f, 0.0f, 1.0f, false)) return true;
    if (camera->IsAboveView(lo.y + 1.6f, 0.0f, 1.0f, false)) return true;
    return camera->IsLeftOfView(hi.x, 0.0f, 1.0f, false) || camera->IsRightOfView(lo.x, 0.0f, 1.0f, false);
}
