#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "physics/tbShapeQuery.h"
#include "player/PlayerRules.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef DaveravEruzar::kClimbAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 30, 0.0f, 1.0f, 0u};

namespace {

constexpr uint32 kClimbWallCategories = 0x8285u;
constexpr uint32 kClimbOverhangCategories = 0x10800u;
constexpr uint32 kClimbSpikeCategory = 0x80u;
constexpr uint64 kClimbSpikeRight = 0x2000u;
constexpr uint64 kClimbSpikeLeft = 0x4000u;
constexpr uint32 kClimbRayMask = 5u;
constexpr uint32 kClimbCond_Start = 0x80000000u;
constexpr uint32 kClimbCond_StartClear = 0x80010c7fu;
constexpr uint32 kClimbCond_SpikeClear = 0x80000c7fu;
constexpr uint32 kClimbCond_Attack = 0x10u;
constexpr uint32 kClimbCond_Jump = 0x8u;
constexpr uint32 kClimbCond_HopFree = 0x10010u;
constexpr uint32 kClimbWord = 0x400048u;
constexpr uint32 kHopWord = 0x4004c0u;
constexpr uint32 kClimbBodyFlags = 0x80000u | 0x20000u;
constexpr int32 kClimbStat = 13;
constexpr int32 kClimbFlag_Fast = 161;
constexpr int32 kClimbFlag_Faster = 162;
constexpr int32 kClimbFlag_Slide = 245;
constexpr int32 kClimbFlag_HighHop = 157;
constexpr int32 kClimbFlag_HigherHop = 158;
constexpr int32 kClimbSound_Start = 370;
constexpr int32 kClimbSound_Run = 810;
constexpr int32 kClimbSound_Off = 807;
constexpr int32 kClimbSound_Hop = 808;
constexpr uint32 kClimbCurve = 17;
constexpr f32 kClimbTweenTime = 0.25f;
constexpr f32 kClimbEarlyTop = 0.13333334f;
constexpr f32 kClimbSlideRelease = 0.1f;
constexpr f32 kClimbSlidePush = 4.0f;
constexpr int32 kClimbSlideDustPeriod = 9;
constexpr int32 kClimbSlideFrame = 7;
constexpr int32 kClimbCeilingFrame = 6;
constexpr int32 kClimbDropFrame = 8;
constexpr int32 kClimbHopCapState = 24;

bool ClimbFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

}  // namespace

bool DaveravEruzar::IsClimbableWall(uint64 flags, bool facingRight) {
    const bool noRight = (flags & kWallFlag_NoRightClimb) != 0;
    const bool noLeft = (flags & kWallFlag_NoLeftClimb) != 0;
    if (noRight && noLeft) return false;
    return facingRight ? !noRight : !noLeft;
}

f32 DaveravEruzar::ClimbRate() const {
    if (ClimbFlag(kClimbFlag_Faster)) return 3.0f;
    return ClimbFlag(kClimbFlag_Fast) ? 1.5f : 1.0f;
}

// --- Climb start -------------------------------------------------------------------------------------------

void DaveravEruzar::UpdateWallGrab() {
    if (!m_body) return;
    bool rightAllowed = true, leftAllowed = true;
    const bool rightWall = m_body->IsTouchingWall(false);
    const bool leftWall = m_body->IsTouchingWall(true);
    if (m_regrabLockout > 0.0f) {
        if (!(rightWall && IsHoldingRight())) {
            m_regrabLockout -= 0.1f;
            if (m_regrabLockout != 0.0f && m_regrabLockout <= 0.7f) m_regrabLockout = 0.0f;
        }
        rightAllowed = m_regrabLockout == 0.0f;
    } else if (m_regrabLockout < 0.0f) {
        if (!(leftWall && IsHoldingLeft())) {
            m_regrabLockout += 0.1f;
            if (m_regrabLockout != 0.0f && m_regrabLockout >= -0.7f) m_regrabLockout = 0.0f;
        }
        leftAllowed = m_regrabLockout == 0.0f;
    }
    if (!m_flags.HasAnyFlag(kClimbCond_Start)) return;
    const auto wallOk = [this](bool left) {
        const uint32 categories = m_body->GetWallCategories(left);
        return (categories & kClimbWallCategories) != 0 && (categories & kClimbOverhangCategories) == 0;
    };
    f32 direction = 0.0f;
    if (IsFacingRight() && rightWall && ((IsHoldingRight() && rightAllowed) || ActionPressed(RightActionName())) &&
        wallOk(false)) {
        direction = 1.0f;
    } else if (!IsFacingRight() && leftWall && ((IsHoldingLeft() && leftAllowed) || ActionPressed(LeftActionName())) &&
               wallOk(true)) {
        direction = -1.0f;
    }
    if (direction == 0.0f) return;
    tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape hands(GetPosition() + tbVector3(direction * 0.2f, half.y - 0.4f, 0.0f), half.x, 0.7f, half.z);
    if (!world || !world->QueryShape(hands, m_body->GetMaskBits() & kClimbWallCategories, 0, false, 0)) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsAboveView(GetPosition().y + 2.0f, 0.0f, 1.0f, false)) return;
    m_speedX = 0.0f;
    m_flags.ClearFlags(kClimbCond_StartClear);
    m_flags.SetFlags(kPlayerCond_NoTurn);
    SetVelocity(tbVector3());
    m_body->ClearMovement();
    RequestState(kState_WallClimb);
}

// --- The wall probe ----------------------------------------------------------------------------------------

bool DaveravEruzar::ProbeClimbWall(bool* spikeWall) {
    *spikeWall = false;
    tbPhysicsWorldComponent* world = m_body ? m_body->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    const bool slide = ClimbFlag(kClimbFlag_Slide);
    const tbVector3 half = m_body->GetHalfExtents();
    const f32 facing = Facing();
    const tbShape hands(GetPosition() + tbVector3(0.1f * facing, half.y - 0.2f, 0.0f), half.x - 0.1f,
                        slide ? half.y : 0.5f, 0.5f);
    tbShapeQuery query(kClimbWallCategories, 0, true);
    world->QueryShapeInto(query, hands, kClimbWallCategories, true, false, 0);
    tbPhysicsComponentBox2D* kept[tbShapeQuery::kMaxFound] = {};
    int32 count = 0;
    for (int32 i = 0; i < query.m_count && i < tbShapeQuery::kMaxFound; ++i) {
        tbPhysicsComponentBox2D* found = query.m_found[i];
        if (!found || found == m_body) continue;
        auto* owner = dynamic_cast<tbActor*>(found->GetOwner());
        if (owner && owner->GetTypeKey() == kOneSidedWallType) {
            if (!IsClimbableWall(found->GetCollisionFlags(), IsFacingRight())) continue;
            if (auto* listener = dynamic_cast<tbCollisionListener*>(owner)) {
                tbCollisionContact contact;
                contact.other = m_body;
                contact.self = found;
                listener->OnCollision(contact);
            }
        }
        kept[count++] = found;
    }
    if (count > 0 && IsGrabbable() && (query.m_foundCategories & kClimbSpikeCategory) != 0) {
        const tbVector3 from = hands.GetCenterRef();
        if (!world->RayCastHit(from, from + tbVector3(0.8f * facing, 0.0f, 0.0f), kClimbRayMask)) {
            const uint64 side = IsFacingRight() ? kClimbSpikeRight : kClimbSpikeLeft;
            for (int32 i = 0; i < count; ++i) {
                if ((kept[i]->GetCategoryBits() & kClimbSpikeCategory) != 0 &&
                    (kept[i]->GetCollisionFlags() & side) != 0) {
                    *spikeWall = true;
                    break;
                }
            }
        }
    }
    return count > 0;
}

void DaveravEruzar::SpawnSlideDust() {
    ProjectileParams params;
    params.anbPath = kFlipSparkBundle;
    params.animName = "wallKickOut";
    params.flags = 14;
    params.lifetime = 0.33333334f;
    params.size = tbVector3(0.6f, 0.6f, 0.5f);
    params.attack = kClimbAttack;
    const tbVector3 scale(1.0f, 1.0f, 1.0f);
    SpawnOwnProjectile(params, GetPosition() + tbVector3(1.3f * Facing(), -1.5f, 0.0f), tbVector3(), &scale);
}

// --- States 100 and 101 ------------------------------------------------------------------------------------

void DaveravEruzar::EnterClimbState(int32 s, int32 prev) {
    if (s == kState_WallClimb) {
        m_flags.SetFlagWord(kClimbWord);
        ++m_climbCount;
        PlayAnim("wallClimb", 1, ClimbRate(), 1);
        SetAirMomentum(kWallKickSpeed * Facing(), 0);
        DropCompanion();
        // The jump's easing rise stops too: the climb alone lifts him now.
        if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, 0.0f, 0.0f));
        m_velocityFade.ClearY();
        m_fadeStartY = 0.0f;
        SetBodyGravity(0.0f);
        PlaySound(kClimbSound_Start);
        m_combat.ClearAttackMask();
        SetupCombatCore(kClimbAttack, false);
        m_climbTimer = 0.0f;
        m_climbRelease = 0.0f;
        m_climbOffSound = false;
        m_climbRise = 0.0f;
        m_climbTween.m_begin = 0.0f;
        m_climbTween.m_change = 1.0f;
        m_climbTween.Start(kClimbCurve, kClimbTweenTime);
        if (m_body) m_body->AddCollisionFlags(kClimbBodyFlags, 0);
        ++g_saveSlot.rStats[kClimbStat];
        if (ClimbFlag(kClimbFlag_Slide) && m_anim) {
            m_anim->SetFrame(kClimbSlideFrame);
            m_anim->SetSpeed(0.0f);
            m_flags.SetFlags(kClimbCond_Attack);
        }
        return;
    }
    m_flags.SetFlagWord(kHopWord);
    PlaySound(kClimbSound_Hop);
    PlayAnim("spin", -1, 2.0f, 1);
    ClearAirMomentum();
    m_jumpBuffer = 0;
    m_climbTween.m_begin = 0.0f;
    m_climbTween.m_change = 1.0f;
    m_climbTween.Start(kClimbCurve, IsInWater() ? 0.41666666f : 0.3f);
    f32 rise = ClimbFlag(kClimbFlag_HighHop) ? 23.94f : 18.0f;
    if (ClimbFlag(kClimbFlag_HigherHop)) rise *= 2.0f;
    if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, rise, 0.0f));
    m_hopCarry = 0.0f;
    if (prev == kState_WallClimb && m_climbRise > 0.0f) {
        m_hopCarry = m_climbRise;
        if (tbGameFlow::GetState() == kClimbHopCapState) m_hopCarry = std::fmin(m_hopCarry, 10.0f);
    }
    ApplyGravity();
    m_climbTimer = 0.0f;
}

f32 DaveravEruzar::ClimbingRise(f32 dt, bool climbNode, f32 rate) {
    f32 rise = 0.0f;
    m_climbTimer += dt;
    if (m_anim->GetBoolNode("offWall", false)) {
        rise = GetBodyVelocity().y;
        if (rise == 0.0f && !m_body->IsTouchingCeiling() && !m_body->IsOnGround()) rise = IsInWater() ? 2.0f : 8.0f;
        m_climbTween.Update(dt);
        m_body->AddMovementX((1.0f - m_climbTween.m_value) * -12.0f * Facing());
        ApplyGravity();
        if (!m_climbOffSound) {
            PlaySound(kClimbSound_Off);
            m_climbOffSound = true;
        }
        StopSound(kClimbSound_Run, true);
        if (IsOnGroundNow()) {
            m_carriedSpeed = 0.0f;
            OnLand();
        }
    } else if (climbNode) {
        rise = rate * 7.0f;
        m_flags.SetFlags(kClimbCond_Attack);
        if (!IsSoundPlaying(kClimbSound_Run)) PlaySound(kClimbSound_Run);
    }
    return rise;
}

bool DaveravEruzar::EndClimbFrame(bool climbing, bool slide) {
    if (climbing && m_body->IsTouchingCeiling() && m_anim->GetFrame() < kClimbCeilingFrame) {
        m_anim->SetFrame(kClimbCeilingFrame);
        m_anim->Update(0.0f);
        return true;
    }
    if (climbing && IsDownPressed() && m_anim->GetFrame() < kClimbDropFrame + 1) {
        m_anim->SetFrame(kClimbDropFrame);
        m_anim->SetFrameTimeLeft(0.0f);
        m_anim->Update(0.0f);
        return true;
    }
    if (m_anim->IsPlaying("wallClimbEnd")) {
        if (IsOnGroundNow()) {
            OnLand();
        } else if (m_anim->HasFinished("wallClimbEnd")) {
            ClearAirMomentum();
            RequestState(kState_WallClimbEnd);
            return true;
        }
    } else if (!slide && m_anim->HasFinished("wallClimb")) {
        ClearAirMomentum();
        RequestState(kPlayerState_Fall);
        return true;
    }
    return false;
}

void DaveravEruzar::ClimbAtWallTop(bool found) {
    if (!found) {
        // The wall ended: a quick top hops over at once; a later one pulls up first.
        if (m_state.GetTimeInState() < kClimbEarlyTop) {
            ClearAirMomentum();
            RequestState(kState_WallClimbEnd);
        } else if (!m_anim->IsPlaying("wallClimbEnd")) {
            m_flags.ClearFlags(kClimbCond_Jump);
            PlayAnim("wallClimbEnd", 1, 1.0f, 1);
            PlaySound(kClimbSound_Off);
        }
        StopSound(kClimbSound_Run, true);
    } else if (tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld()) {
        const tbVector3 half = m_body->GetHalfExtents();
        const tbShape head(GetPosition() + tbVector3(0.1f * Facing(), 0.3f, 0.0f), half.x - 0.1f, 1.1f, 0.5f);
        if (world->QueryShape(head, kClimbOverhangCategories, 0, false, 0)) {
            m_anim->SetFrame(kClimbCeilingFrame);
            m_anim->Update(0.0f);
        }
    }
}

void DaveravEruzar::UpdateClimbSlide(f32 dt, bool found) {
    if (!found) {
        RequestState(kPlayerState_Fall);
        return;
    }
    const bool holding = IsFacingRight() ? IsHoldingRight() : IsHoldingLeft();
    if (!holding) {
        if (m_climbRelease > kClimbSlideRelease) {
            FlipFacing();
            const tbVector3 at = GetPosition() + tbVector3(kClimbSlidePush * Facing(), 0.0f, 0.0f);
            SetPosition(at, false);
            m_body->SetPosition(at);
            RequestState(kPlayerState_Fall);
            return;
        }
        m_climbRelease += dt;
    } else {
        m_climbRelease = 0.0f;
    }
    if (m_state.GetUpdateCount() % kClimbSlideDustPeriod == 0) SpawnSlideDust();
    if (IsOnGroundNow()) OnLand();
}

void DaveravEruzar::UpdateWallClimb(f32 dt) {
    if (!m_anim || !m_body) return;
    const bool climbNode = m_anim->GetBoolNode("climb", false);
    const bool aerial = m_anim->GetBoolNode("aerial", false);
    const bool slide = ClimbFlag(kClimbFlag_Slide);
    bool climbing = m_anim->IsPlaying("wallClimb");
    const f32 rate = ClimbRate();
    if (aerial) m_flags.ClearFlags(kClimbCond_Jump);
    f32 rise = 0.0f;
    if (slide) {
        rise = rate * -4.0f;
        climbing = false;
    } else if (climbing) {
        rise = ClimbingRise(dt, climbNode, rate);
    }
    SetVelocity(tbVector3(GetBodyVelocity().x, rise, 0.0f));
    m_climbRise = rise;
    if (EndClimbFrame(climbing, slide)) return;
    bool spikeWall = false;
    const bool found = ProbeClimbWall(&spikeWall);
    if (spikeWall) {
        m_flags.ClearFlags(kClimbCond_SpikeClear);
        StopSound(kClimbSound_Run, true);
        RequestState(
            (m_spikesKill || m_combat.GetHealth() <= 0.0f) ? kPlayerState_DeathLaunched : kPlayerState_SpikeHit, true);
        return;
    }
    if (climbNode && !slide) ClimbAtWallTop(found);
    if (slide) {
        UpdateClimbSlide(dt, found);
        return;
    }
    if (m_jumpBuffer >= 1) m_combat.SetAttackMask(12u);
}

void DaveravEruzar::UpdateClimbHop(f32 dt) {
    m_climbTimer += dt;
    if (m_climbTimer >= 0.06666667f) m_flags.SetFlags(kClimbCond_HopFree);
    const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
    if (m_body && m_body->IsTouchingCeiling()) {
        if (vy >= 0.0f) m_climbTimer = 1.0f;
        if (m_anim) m_anim->SetSpeed(1.0f);
        m_climbTween.m_value = 1.0f;
        m_flags.SetFlags(kClimbCond_Start);
    } else if (m_climbTimer <= 0.4f) {
        m_climbTween.Update(dt);
        f32 s = IsInWater() ? 32.0f : 30.0f;
        if (ClimbFlag(kClimbFlag_HighHop)) s *= 1.33f;
        if (ClimbFlag(kClimbFlag_HigherHop)) s *= 2.0f;
        if (m_body)
            SetVelocity(tbVector3(GetBodyVelocity().x, (1.0f - m_climbTween.m_value) * s + m_hopCarry + 0.8f, 0.0f));
        if (m_climbTween.IsDone()) m_flags.SetFlags(kClimbCond_Start);
    } else if (vy <= 4.0f) {
        m_flags.SetFlags(kClimbCond_Start);
        if (m_anim) m_anim->SetSpeed(1.0f);
    }
    if (IsOnGroundNow()) {
        OnLand();
        if (!m_state.IsStatePending()) RequestState(kPlayerState_Idle);
        return;
    }
    if (vy <= -24.0f) {
        m_climbCount = 0;
        m_flags.SetFlags(kClimbCond_Start);
        RequestState(kPlayerState_Fall);
    }
}

void DaveravEruzar::ExitClimbState(int32 left, int32 next) {
    ApplyGravity();
    if (left != kState_WallClimb) return;
    if (next != kPlayerState_Jump) ClearAirMomentum();
    if (m_body) m_body->ClearCollisionFlags(kClimbBodyFlags, 0);
    StopSound(kClimbSound_Run, true);
    if (m_anim) m_anim->SetSpeed(1.0f);
}
