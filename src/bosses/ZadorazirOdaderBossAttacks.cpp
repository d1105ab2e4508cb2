#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "effects/ParticlePresets.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "towns/ZadorazirOdaderBoat.h"

// The attack states: the updraft and stab, the fan, the lunge series and the boat summon.

namespace {

constexpr int32 kPlayerState_HeldAloft = 18;

enum ZadorazirAttackSound : int32 {
    kZadorazirAttackSound_Brandish = 361,
    kZadorazirAttackSound_Thrust = 360,
    kZadorazirAttackSound_Summon = 362,
    kZadorazirAttackSound_Fan = 366,
    kZadorazirAttackSound_SpinUp = 368,
    kZadorazirAttackSound_DaggerFlip = 338,
};

/// The fan's node sits this far from the body when the bundle has none.
const tbVector3 kZadorazirFanNode(0.0f, 1.2f, 0.0f);

}  // namespace

tbShape ZadorazirOdaderBoss::GetFanBox() const {
    tbVector3 node = kZadorazirFanNode;
    if (m_pAnim && m_pAnim->HasNode("fan_pos")) node = m_pAnim->GetNodePosition("fan_pos");
    const tbVector3 anim = GetPosition() + (m_pAnim ? m_pAnim->GetOffset() : tbVector3());
    return FanBox(tbVector3(anim.x + node.x, anim.y + node.y, 0.0f), m_fanDirection, m_fanLength);
}

f32 ZadorazirOdaderBoss::GetFanReach() const {
    const tbShape box = GetFanBox();
    const tbVector3 p = GetPosition();
    switch (m_fanDirection) {
        case kFan_Up: return box.GetMax().y - p.y;
        case kFan_Right: return box.GetMax().x - p.x;
        case kFan_Down: return box.GetMin().y - p.y;
        default: return box.GetMin().x - p.x;
    }
}

void ZadorazirOdaderBoss::SetUpFan() {
    if (m_secondPhaseLatched) {
        m_fanAlternate = !m_fanAlternate;
        m_fanPull = !m_fanAlternate;
    } else {
        m_fanPull = true;
    }
    m_bombCancel = true;
    FaceTarget(0.0f);
    Play("attackBlowAwayIntro", 1, 1.0f, true);
    m_fanLength = 24.0f;
    f32 strength = 0.0f, range = 0.0f;
    FanSettings(m_secondPhaseLatched, m_fanPull, &strength, &range);
    m_fan.m_strength = strength;
    m_fan.m_maxSpeed = range;
    m_fanDirection = IsFacingRight() ? kFan_Right : kFan_Left;
    PlaySound(kZadorazirAttackSound_SpinUp);
}

void ZadorazirOdaderBoss::SetParticles(tbParticleEffectComponent* effect, bool on) {
    if (effect && effect->IsEmitting() != on) effect->SetEmitting(on);
}

void ZadorazirOdaderBoss::ResetFanParticles() {
    if (m_fanParticles) m_fanParticles->SetEffectOffset(tbVector3(0.0f, 0.0f, kParticleDepth));
}

void ZadorazirOdaderBoss::UpdateFan() {
    const f32 blow = IsFacingRight() ? 1.0f : -1.0f;
    m_fan.m_direction = tbVector3(m_fanPull ? -blow : blow, 0.0f, 0.0f);
    m_fan.SetArea(GetFanBox());
    if (!m_fanParticles) return;
    // The streaks start at the fan and run out to the box's far side; drawn in, they start out
    // there and run back to the fan.
    tbVector3 node = kZadorazirFanNode;
    if (m_pAnim && m_pAnim->HasNode("fan_pos")) node = m_pAnim->GetNodePosition("fan_pos");
    const f32 reach = GetFanReach();
    const f32 travel = std::fabs(reach - node.x);
    const f32 range = m_fan.m_maxSpeed;
    if (!m_fanPull) {
        m_fanParticles->SetEffectOffset(tbVector3(node.x, node.y, kParticleDepth));
        ParticlePresets::SetVelocity(m_fanParticles, m_fan.m_direction * (0.7f * range), uint32(m_fanDirection),
                                     travel);
    } else {
        const uint32 reversed = m_fanDirection == kFan_Right ? uint32(kFan_Left) : uint32(kFan_Right);
        m_fanParticles->SetEffectOffset(tbVector3(node.x + reach, node.y, kParticleDepth));
        ParticlePresets::SetVelocity(m_fanParticles, m_fan.m_direction * (1.2f * range), reversed, travel);
    }
}

void ZadorazirOdaderBoss::EnterLungeWindUp() {
    GetTarget();
    m_hitCount = 0;
    SetVelocityX(0.0f);
    if (m_skyPhase) m_gravityScale = 0.4f;
    Play("attackLungeIntro", 1, 1.0f, true);
    const tbVector3 p = GetPosition();
    const bool clear = p.x - m_arenaBox.GetMin().x > 3.2f && m_arenaBox.GetMax().x - p.x > 3.2f;
    if (m_skyPhase) {
        FaceTarget(0.0f);
        if (m_wallRight && IsFacingRight()) FaceLeft();
        if (m_wallLeft && IsFacingLeft()) FaceRight();
    } else if (clear || m_arenaBox.GetMax().x <= m_arenaBox.GetMin().x) {
        FaceTarget(0.0f);
    } else if (tbRandom::Next() % 2u == 0u) {
        FaceLeft();
    } else {
        FaceRight();
    }
    ++m_lungeCount;
    if (m_pAnim) m_pAnim->SetSpeed(WindUpRate(m_attackCounter, m_lungeCount));
}

void ZadorazirOdaderBoss::EnterLunge() {
    m_wallTimer = 0.0f;
    m_wallLeft = m_wallRight = false;
    m_lungeShort = !m_skyPhase && !TestCollisionAhead(0.0f, 0.3f + 11.0f);
    Play("attackLungeLoop", -1, 1.0f, true);
    f32 speed = m_lungeShort ? 60.0f : 70.0f;
    if (IsAltCampaign()) speed *= m_skyPhase ? 1.1f : 1.35f;
    SetVelocity(tbVector3(IsFacingLeft() ? -speed : speed, m_lungeShort ? 5.0f : 10.0f, 0.0f));
    if (m_skyPhase) m_gravityScale = 0.7f;
    SetAttack(kLungeAttack);
    PlaySound(kZadorazirAttackSound_Thrust);
}

void ZadorazirOdaderBoss::UpdateLunge(f32 dt) {
    m_guarding = true;
    const f32 t = m_state.GetTimeInState();
    tbVector3 v = GetVelocity();
    const f32 decay = IsAltCampaign() ? 0.9f : 0.92f;
    v.x *= std::pow(decay, dt * 60.0f);
    SetVelocityX(v.x);
    bool end = false;
    if (IsAltCampaign()) {
        if (m_state.PassedTime(0.5f)) ApplyGravity();
        const tbVector3 p = GetPosition();
        const bool clear = p.x - m_arenaBox.GetMin().x > 3.2f && m_arenaBox.GetMax().x - p.x > 3.2f;
        if (IsTouchingWallAhead() && clear) {
            m_wallTimer += dt;
            SetVelocityY(IsBelowTarget(0.0f) ? 8.5f : 6.5f);
        }
        if (IsTouchingWallAhead() && m_wallTimer > 0.3f) {
            if (IsFacingRight()) {
                m_wallRight = true;
            } else {
                m_wallLeft = true;
            }
            SetVelocity(tbVector3());
            FlipFacing();
            end = true;
        }
    }
    if (m_lungeShort && !TestCollisionAhead(0.0f, 5.0f)) {
        const tbVector3 back = GetPosition() + tbVector3(IsFacingLeft() ? 0.8f : -0.8f, 0.0f, 0.0f);
        SetPosition(back);
        if (m_pBody) m_pBody->SetPosition(back);
        SetVelocity(tbVector3());
        end = true;
    }
    if (m_skyPhase && GetVelocity().y < -10.0f) m_gravityScale = 0.4f;
    if (t > m_lungeTime || (t > 0.05f && IsOnGround())) end = true;
    if (!end) return;
    m_state.SetState(m_lungeCount >= 3 ? kState_LungeRecover : kState_LungeWindUp);
}

void ZadorazirOdaderBoss::UpdateStabWalk(f32 dt) {
    (void)dt;
    tbActor* target = nullptr;
    f32 best = 1.0e9f;
    for (int32 i = 0; i < m_liftedCount;) {
        tbActor* actor = m_lifted[i].Get();
        gkEnvPlayer* player = nullptr;
        for (int32 k = 0; k < PlayerUtil::GetPlayerActiveCount(); ++k) {
            gkEnvPlayer* p = PlayerUtil::GetPlayerActive(k);
            if (p && p->GetActor() == actor) player = p;
        }
        if (!actor || !player || !player->IsActive()) {
            m_lifted[i] = m_lifted[--m_liftedCount];
            m_lifted[m_liftedCount].Set(nullptr);
            continue;
        }
        const f32 d = std::fabs(actor->GetPosition().x - GetPosition().x);
        if (d < best) {
            best = d;
            target = actor;
        }
        ++i;
    }
    if (!target) {
        SetVelocityX(0.0f);
        m_state.SetState(kState_Stab);
        return;
    }
    const f32 t = m_state.GetTimeInState();
    const f32 s = (target->GetPosition().x - GetPosition().x) * 0.065f * 60.0f + 2.5f * std::sin(4.0f * t);
    if (m_stabTimer > 0.0f) {
        m_stabTimer -= m_state.GetDeltaTime();
        if (m_stabTimer <= 0.0f) {
            m_state.SetState(kState_Stab);
            return;
        }
    }
    if (target->GetPosition().y < GetPosition().y + 2.25f || m_hitCount > 0) {
        m_state.SetState(kState_Stab);
        return;
    }
    const bool ahead = IsFacingLeft() ? s < 0.0f : s > 0.0f;
    if (IsTouchingWallAhead() && ahead) {
        SetVelocityX(0.0f);
    } else {
        TurnToward(s);
        SetVelocityX(s);
    }
}

void ZadorazirOdaderBoss::UpdateSwoop() {
    const f32 dt = m_state.GetDeltaTime();
    if (!StepMove(dt)) return;
    const tbVector3 p = GetPosition();
    auto at = [&](const tbVector3& q) { return std::fabs(p.x - q.x) < 0.05f && std::fabs(p.y - q.y) < 0.05f; };
    const bool left = IsFacingLeft();
    if ((at(m_lowRight) && left) || (at(m_lowLeft) && !left)) {
        StartMove(left ? m_lowLeft : m_lowRight, 40, 0.45f, 40, 0.45f);
        return;
    }
    if ((at(m_lowLeft) && left) || (at(m_lowRight) && !left)) {
        tbVector3 target = left ? m_cornerLeft : m_cornerRight;
        if (m_summonPasses == 1) target.y = m_home.y;
        StartMove(target, 1, 0.45f, 2, 0.45f);
        return;
    }
    if (m_summonPasses > 1) {
        --m_summonPasses;
        m_state.SetState(kState_SummonHover);
        return;
    }
    auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get());
    if (boat && boat->IsActive() && boat->GetPattern() == 1) boat->CommandFire(false, 0.0f);
    m_state.SetState(kState_FanSpinUp);
}

void ZadorazirOdaderBoss::EnterSpinUp() {
    Play("blowUpIntro", 1, 1.0f, true);
    m_fanDirection = kFan_Up;
    SetParticles(m_updraftParticles, true);
    if (m_updraftParticles) ParticlePresets::SetVelocity(m_updraftParticles, tbVector3(0.0f, 25.0f, 0.0f), 0, 17.0f);
    m_liftedCount = 0;
    m_stabCooldown = 12.0f;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && m_liftedCount < kMaxLifted; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!IsHeroDroppingAboveOne(player)) continue;
        m_lifted[m_liftedCount++].Set(player->GetActor());
        if (player->GetPlayerState() != kPlayerState_HeldAloft) player->RequestPlayerState(kPlayerState_HeldAloft);
    }
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    PlaySound(kZadorazirAttackSound_SpinUp);
}

void ZadorazirOdaderBoss::EnterClimb(ZadorazirOdaderBoat* boat) {
    Play("flyingIdle", -1);
    tbVector3 target;
    const bool left = m_home.x <= GetPosition().x;
    target = left ? m_cornerLeft : m_cornerRight;
    if (boat) boat->SetSide(left);
    target.y += 0.5f;
    StartMove(target, 2, 1.0f, 1, 1.4f);
    FaceX(target.x);
}

void ZadorazirOdaderBoss::EnterSummon() {
    if (!InRoundTable() && HealthFraction() <= 0.4f && m_barrageArmed) m_secondPhase = !m_secondPhase;
    m_moveTarget.y = m_cornerLeft.y;
    Play("summonLoop", -1, 1.0f, true);
    BoatSummon(false);
    FaceX(m_home.x);
    m_summoning = true;
    if (!m_secondPhase) {
        m_summonHold = 0.7f;
        m_summonPasses = 4;
        BoatFollowPattern();
    } else {
        m_summonHold = 1.0f;
        m_summonPasses = 2;
        BoatPattern(0);
        m_barrageArmed = true;
    }
    PlaySound(kZadorazirAttackSound_Summon);
    ResetBob();
}

void ZadorazirOdaderBoss::EnterAttack(int32 s, int32 previous) {
    auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get());
    switch (s) {
        case kState_SpinUp: EnterSpinUp(); return;
        case kState_Updraft:
            Play("blowUpLoop", -1, 1.0f, true);
            PlaySound(kZadorazirAttackSound_Fan);
            m_hitCount = 0;
            m_stabCooldown = 12.0f;
            return;
        case kState_StabDraw:
            Play("stabUpIntro", 1, 1.0f, true);
            SetParticles(m_updraftParticles, false);
            PlaySound(kZadorazirAttackSound_Brandish);
            m_stabCooldown = 12.0f;
            return;
        case kState_StabWalk:
            Play("stabUpWalk", -1, 1.0f, true);
            m_stabTimer = 0.0f;
            m_hitCount = 0;
            m_stabCooldown = 12.0f;
            ApplyGravity();
            return;
        case kState_Stab:
            Play("stabUpOutro", 1, 1.35f, true);
            SetVelocityX(0.0f);
            PlaySound(kZadorazirAttackSound_DaggerFlip);
            m_stabCooldown = 12.0f;
            return;
        case kState_FanSpinUp: SetUpFan(); return;
        case kState_Fan:
            PlaySound(kZadorazirAttackSound_Fan);
            m_hitCount = 0;
            SetAttack(kFanAttack);
            Play("attackBlowAwayLoop", -1, 1.0f, true);
            SetParticles(m_fanParticles, true);
            m_fan.SetActive(true);
            UpdateFan();
            return;
        case kState_FanDown:
            SetAttack(kBodyAttack);
            SetParticles(m_fanParticles, false);
            m_fan.SetActive(false);
            Play("attackBlowAwayOutro", 1, 1.0f, true);
            return;
        case kState_LungeBrandish:
            Play("attackIntro", 1, 2.0f, true);
            m_lungeCount = 0;
            FaceTarget(0.0f);
            m_hitCount = 0;
            m_wallLeft = m_wallRight = false;
            PlaySound(kZadorazirAttackSound_Brandish);
            return;
        case kState_LungeWindUp: EnterLungeWindUp(); return;
        case kState_Lunge: EnterLunge(); return;
        case kState_LungeRecover:
            if (IsAltCampaign()) ApplyGravity();
            Play("attackLungeOutro", 1, 1.0f, true);
            SetVelocityX(0.0f);
            SetAttack(kBodyAttack);
            return;
        case kState_Climb: EnterClimb(boat); return;
        case kState_Summon: EnterSummon(); return;
        case kState_SummonHover:
            Play("flyingIdle", -1);
            if (previous != kState_Summon) ResetBob();
            FaceX(m_home.x);
            m_moveTarget = GetPosition() - tbVector3(0.0f, m_bobOffset, 0.0f);
            return;
        case kState_Swoop: StartMove(IsFacingLeft() ? m_lowRight : m_lowLeft, 0, 0.45f, 2, 0.45f); return;
        default: EnemyEntity::OnEnterState(); return;
    }
}

void ZadorazirOdaderBoss::UpdateAttack(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get());
    switch (s) {
        case kState_SpinUp:
            SetVelocity(tbVector3());
            if (AnimEnded()) m_state.SetState(kState_Updraft);
            return;
        case kState_Updraft:
            SetVelocity(tbVector3());
            if (t > 1.0f) m_state.SetState(kState_StabDraw);
            return;
        case kState_StabDraw:
            if (AnimEnded()) m_state.SetState(kState_StabWalk);
            return;
        case kState_StabWalk: UpdateStabWalk(dt); return;
        case kState_Stab:
            if (AnimEnded()) m_state.SetState(kState_Hover);
            return;
        case kState_FanSpinUp:
            PlayPoseSequence("attackBlowAwayIntro", "attackBlowAwayAirIntro");
            if (AnimEnded()) m_state.SetState(kState_Fan);
            return;
        case kState_Fan:
            PlayPoseSequence("attackBlowAwayLoop", "attackBlowAwayAir");
            UpdateFan();
            m_guarding = true;
            if (t > 2.5f || m_hitCount > (IsAlchemist() ? 2 : 0)) m_state.SetState(kState_FanDown);
            return;
        case kState_FanDown:
            PlayPoseSequence("attackBlowAwayOutro", "attackBlowAwayAirOutro");
            if (AnimEnded()) m_state.SetState(kState_Hover);
            return;
        case kState_LungeBrandish:
            PlayPoseSequence("attackIntro", "attackAirIntro");
            m_guarding = true;
            if (AnimEnded() || (m_hitCount > 0 && !IsAlchemist())) m_state.SetState(kState_LungeWindUp);
            return;
        case kState_LungeWindUp:
            PlayPoseSequence("attackLungeIntro", "attackLungeAirIntro");
            if (m_skyPhase && GetVelocity().y < -10.0f) SetVelocityY(-10.0f);
            m_guarding = true;
            if (AnimEnded() || (m_hitCount > 0 && t > 0.1f && !IsAlchemist())) m_state.SetState(kState_Lunge);
            return;
        case kState_Lunge: UpdateLunge(dt); return;
        case kState_LungeRecover:
            if (AnimEnded()) m_state.SetState(kState_Hover);
            return;
        case kState_Climb:
            StepMove(dt);
            if (m_moveTweenY.m_value > 0.95f) m_state.SetState(kState_Summon);
            return;
        case kState_Summon: {
            UpdateBob(dt);
            const f32 hold = m_firstSummon ? 5.0f : 2.0f;
            if (boat && boat->IsActive()) boat->CommandFire(true, 0.0f);
            if (t > hold || (IsAlchemist() && m_hitCount > 0 && t > 2.0f)) {
                m_firstSummon = false;
                m_state.SetState(kState_SummonHover);
            }
            return;
        }
        case kState_SummonHover:
            if (boat && boat->IsActive() && !boat->IsFireOn()) boat->CommandFire(true, 0.0f);
            UpdateBob(dt);
            if (t > m_summonHold) m_state.SetState(kState_Swoop);
            return;
        case kState_Swoop: UpdateSwoop(); return;
        default: EnemyEntity::UpdateState(); return;
    }
}
