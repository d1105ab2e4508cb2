// The alchemist boss's fight: the choice of state 1, the hop series, the throws, the high jump
// with its fan of bombs, the block summons and the teleport onto the grid's columns.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/RidizoZedoveBossBomb.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/DevoveBlockManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kDevoveFightTile = 1.6f;
constexpr int32 kDevoveSound_Throw = 296, kDevoveSound_Jump = 300, kDevoveSound_Teleport = 297;
constexpr int32 kDevoveSound_Summon = 298, kDevoveSound_SummonBurst = 299, kDevoveSound_CarrierHop = 198;
/// The bomb carrier's vanish, by its time in the state: the puff, gone from sight, away.
constexpr f32 kDevoveCarrierPuffAt = 0.4f, kDevoveCarrierGoneAt = 0.6f, kDevoveCarrierAwayAt = 0.8f;
constexpr f32 kDevoveCarrierThrowTime = 0.8f, kDevoveCarrierSummonTime = 0.85f;
/// The throw's pose rate (the other campaign's alchemist throws slower), the air throw's rate
/// and its lift.
constexpr f32 kDevoveThrowRate = 1.25f, kDevoveThrowRateAlt = 0.9f;
constexpr f32 kDevoveAirThrowRate = 1.8f, kDevoveAirThrowLift = 10.0f;
/// The high jump tops out this far below the room's top and throws this many bombs.
constexpr f32 kDevoveHighJumpBelowRoomTop = 4.8f;
constexpr uint32 kDevoveHighJumpBombs = 5;
/// Every third hop is a big one: farther and higher.
constexpr uint32 kDevoveBigHopEvery = 3;
constexpr f32 kDevoveHopSpeed = 10.0f, kDevoveBigHopSpeed = 20.0f;
constexpr f32 kDevoveHopLift = 37.0f, kDevoveHopLiftAlt = 40.0f, kDevoveBigHopLift = 50.0f;
constexpr f32 kDevoveRunSpeed = 10.0f;
/// Draws of a teleport's column before it settles for where it stands.
constexpr int32 kDevoveTeleportDraws = 64;

/// An active player within 6 either way and no more than 1 below the point.
gkEnvPlayer* DevoveFindPlayerNear(const tbVector3& at) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 p = actor->GetPosition();
        if (std::fabs(p.x - at.x) <= 6.0f && p.y >= at.y - 1.0f) return player;
    }
    return nullptr;
}

bool DevoveWallContact(const tbPhysicsComponentBox2D* body) {
    return body && (body->IsTouchingWallLeft() || body->IsTouchingWallRight()) && (body->GetContactFlags() & 1u) != 0;
}

}  // namespace

void RidizoZedoveBoss::DrawHops() {
    m_hopsLeft = tbRandom::Next() % 3u + 1u;
    m_hopsPlanned = int32(m_hopsLeft);
}

void RidizoZedoveBoss::PlayStanding() {
    if (IsCarrier())
        PoseHoldBomb();
    else
        Play("idle", -1);
}

void RidizoZedoveBoss::EnterFight(int32 state) {
    switch (state) {
        case kState_Decide:
            PlayStanding();
            SetVelocityX(0.0f);
            SetGravity(kGravityStand);
            SetTouchAttackDef();
            break;
        case kState_Throw: EnterThrow(); break;
        case kState_HighJump: EnterHighJump(); break;
        case kState_AirThrow:
            Play("throwAir", 1, kDevoveAirThrowRate, true);
            SetVelocityY(kDevoveAirThrowLift);
            SetGravity(kGravityAirThrow);
            Sound(kDevoveSound_Throw);
            break;
        case kState_JumpFall:
            Play("jumpFall", -1);
            SetVelocityY(0.0f);
            SetGravity(kGravityHop);
            break;
        case kState_HopPause:
            PlayStanding();
            SetVelocityX(0.0f);
            break;
        case kState_HopUp: EnterHopUp(); break;
        case kState_HopDown:
            if (IsCarrier())
                PoseJumpFallBomb();
            else
                Play("jumpFall", -1);
            break;
        case kState_Run:
            Play("run", -1);
            SetVelocityX(IsFacingLeft() ? -kDevoveRunSpeed : kDevoveRunSpeed);
            SetGravity(kGravityHop);
            break;
        case kState_Gather:
            PlayStanding();
            SetVelocityX(0.0f);
            SetGravity(kGravityStand);
            break;
        case kState_Vanish: EnterVanish(); break;
        case kState_Arrive: EnterArrive(); break;
        case kState_Drink: Play("drink", 1, 1.0f, true); break;
        case kState_Summon:
            Sound(kDevoveSound_Summon);
            if (IsCarrier())
                PoseHoldBomb();
            else
                Play("caneAttack", 1, 1.0f, true);
            break;
        default: break;
    }
}

void RidizoZedoveBoss::EnterThrow() {
    m_thrown = false;
    if (IsCarrier())
        PoseHoldBomb();
    else
        Play("throw", 1, IsAltCampaign() ? kDevoveThrowRateAlt : kDevoveThrowRate, true);
    SetGravity(kGravityStand);
    FaceTargetInRoom(true);
    Sound(kDevoveSound_Throw);
}

void RidizoZedoveBoss::EnterHighJump() {
    Play("jumpRise", -1);
    Sound(kDevoveSound_Jump);
    SetGravity(kGravityStand);
    SetVelocityX(0.0f);
    // Just the speed that stops him at the jump's top, wherever he leaves from.
    const f32 top = m_room.GetMax().y - kDevoveHighJumpBelowRoomTop;
    const f32 rise = top - GetPosition().y;
    SetVelocityY(rise > 0.0f ? std::sqrt(2.0f * -kGravityStand * rise) : 0.0f);
    m_hopsLeft = kDevoveHighJumpBombs;
    m_thrown = false;
}

void RidizoZedoveBoss::EnterHopUp() {
    if (IsCarrier())
        PoseJumpRiseBomb();
    else
        Play("jumpRise", -1);
    SetGravity(kGravityHop);
    // Clones hop out of step with him.
    if (IsClone() && s_devoveBoss) m_jumpCount = s_devoveBoss->m_jumpCount + uint32(m_cloneIndex);
    const bool big = m_jumpCount % kDevoveBigHopEvery == 0;
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const f32 lift = big ? kDevoveBigHopLift : (IsAltCampaign() ? kDevoveHopLiftAlt : kDevoveHopLift);
    SetVelocity(tbVector3(facing * (big ? kDevoveBigHopSpeed : kDevoveHopSpeed), lift, 0.0f));
    Sound(IsCarrier() ? kDevoveSound_CarrierHop : kDevoveSound_Jump);
    m_hopPending = true;
}

void RidizoZedoveBoss::EnterVanish() {
    // The other campaign's alchemist gathers himself before every vanish.
    if (IsAltCampaign() && m_state.GetPreviousState() != kState_Gather) {
        m_state.SetState(kState_Gather);
        return;
    }
    if (IsCarrier())
        PoseHoldBomb();
    else
        Play("throw", 1, 1.0f, true);
    SetVelocityX(0.0f);
}

void RidizoZedoveBoss::ChooseNextAction() {
    FaceTargetInRoom(false);
    const int32 limit = BlockLimit(HealthFraction(), m_variant, IsKing());
    if (m_state.GetTimeInState() < 0.05f) return;
    const int32 blocks = m_blockGrid ? m_blockGrid->GetBlockCount() : limit;
    if (IsClone() || m_bossCount >= 3) {
        if (m_teleportRequest) {
            m_teleportRequest = false;
            ++m_actionCount;
            m_state.SetState(kState_Vanish);
        } else if (m_actionCount % 9 == 0 && m_actionCount > 1 && blocks < limit) {
            ++m_actionCount;
            m_state.SetState(kState_Summon);
        } else if (m_actionCount % 2 == 1) {
            ++m_actionCount;
            m_state.SetState(kState_Throw);
        } else {
            DrawHops();
            FollowMainBoss(false);
            ++m_actionCount;
            m_state.SetState(IsClone() && m_hopsLeft == 0 ? kState_CloneWait : kState_HopUp);
        }
        return;
    }
    Choice choice;
    choice.healthFraction = HealthFraction();
    choice.lowSummonDone = m_lowHealthSummonDone;
    choice.teleportRequest = m_teleportRequest;
    choice.landings = m_landings;
    choice.hitCount = m_hitCount;
    choice.playerNear = DevoveFindPlayerNear(GetPosition()) != nullptr;
    choice.actionCount = m_actionCount;
    choice.blocks = blocks;
    choice.blockLimit = limit;
    choice.alt = IsAltCampaign();
    choice.soloTime = m_soloTime;
    const int32 next = ChooseAction(choice);
    if (next == kState_Summon && choice.healthFraction <= 0.35f && !m_lowHealthSummonDone) {
        m_lowHealthSummonDone = true;
        if (m_blockGrid) m_blockGrid->RequestFullRow();
    } else if (next == kState_Vanish) {
        m_teleportRequest = false;
        m_landings = 8;
    } else if (next < 0) {
        DrawHops();
        ++m_actionCount;
        m_state.SetState(kState_HopUp);
        return;
    } else {
        ++m_actionCount;
    }
    m_state.SetState(next);
}

void RidizoZedoveBoss::ThrowBombs() {
    tbEnv* env = GetEnv();
    gkEnvPlayer* target = GetTarget(false);
    if (!env || !target) return;
    const tbVector3 start = ThrowPoint();
    const tbVector3 aim = GetTargetPosition();
    const tbVector3 here = GetPosition();
    const f32 u = here.x - aim.x;
    const f32 s = u >= 0.0f ? 1.0f : -1.0f;
    f32 lead = s * kDevoveFightTile * (IsAltCampaign() ? 1.3f : 1.1f);
    if (std::fabs(u) < kDevoveFightTile) lead = 0.0f;
    // Waiting for the players to move, the tower's figure throws well wide of them.
    if (m_variant == kVariant_Hesmalin && m_waitSecret) lead = s * kDevoveFightTile * 2.1f;
    auto launch = [&](const tbVector3& to, f32 minUp, int32 kind) {
        tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(start, to, RidizoZedoveBossBomb::kGravity, minUp, true);
        v.x = -s * std::fabs(v.x);
        auto* bomb = new (std::nothrow) RidizoZedoveBossBomb(env, start, v, kind);
        if (!bomb) return;
        bomb->SetOwner(this);
        env->AddActor(bomb);
    };
    if (m_tripleCountdown < 1 && m_bossCount <= 1 && !IsAltCampaign()) {
        for (f32 k : {1.1f, 5.1f, 10.1f}) {
            launch(tbVector3(here.x - s * kDevoveFightTile * k, aim.y, aim.z), 35.0f, RidizoZedoveBossBomb::kKind_Big);
        }
        m_tripleCountdown = 4;
        return;
    }
    if (m_tripleCountdown < 1) m_tripleCountdown = 4;
    const bool crawl = s_devoveBombToggle == 1 && !(m_variant == kVariant_Hesmalin && m_waitSecret) &&
                       m_bossCount <= 1 && (!IsAltCampaign() || m_soloTime > 8.0f);
    launch(tbVector3(aim.x + lead, aim.y, aim.z), 30.0f,
           crawl ? RidizoZedoveBossBomb::kKind_FloorCrawl : RidizoZedoveBossBomb::kKind_Plain);
    s_devoveBombToggle = s_devoveBombToggle == 0 ? 1 : 0;
}

void RidizoZedoveBoss::ThrowAirBomb() {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (!m_thrown) {
        if (GetTarget(false)) {
            const tbVector3 aim = GetTargetPosition();
            m_throwAngle = std::atan2(aim.y - GetPosition().y, aim.x - GetPosition().x);
        }
        m_thrown = true;
        FaceTargetInRoom(true);
    }
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const f32 angle =
        m_throwAngle +
        facing * (f32(int32(kDevoveHighJumpBombs) - int32(m_hopsLeft)) / f32(kDevoveHighJumpBombs) * 1.5f) +
        facing * -0.75f;
    auto* bomb = new (std::nothrow)
        RidizoZedoveBossBomb(env, ThrowPoint(), tbVector3(std::cos(angle) * 37.5f, std::sin(angle) * 37.5f, 0.0f), 0);
    if (!bomb) return;
    bomb->SetOwner(this);
    env->AddActor(bomb);
}

void RidizoZedoveBoss::UpdateLanding() {
    const f32 t = m_state.GetTimeInState();
    if (t < 0.8f && DevoveWallContact(m_pBody)) m_hopsLeft = 0;
    if (t > 3.0f && !IsOnGround()) {
        m_state.SetState(kState_Vanish);
        return;
    }
    if (!IsOnGround()) return;
    if (IsClone() || m_bossCount >= 3) {
        if (m_hopsLeft == 0) {
            m_state.SetState(kState_Decide);
        } else {
            ++m_landings;
            m_state.SetState(kState_HopPause);
        }
        return;
    }
    if (m_hopsLeft == 0) {
        m_state.SetState(kState_Decide);
        return;
    }
    if (m_landings > 0 && m_landings % 7 == 0) {
        if (IsAnyPlayerNear(15.0f)) {
            m_hopsLeft = 0;
            m_state.SetState(kState_Vanish);
        } else {
            m_landings = 6;
            m_state.SetState(kState_HopPause);
        }
        ++m_landings;
        return;
    }
    gkEnvPlayer* near = m_hitCount >= 2 ? DevoveFindPlayerNear(GetPosition()) : nullptr;
    if (near) {
        SetTarget(near);
        m_hopsLeft = 0;
        m_landings = 9;
        m_state.SetState(kState_Vanish);
        return;
    }
    ++m_landings;
    m_state.SetState(kState_HopPause);
}

void RidizoZedoveBoss::EnterArrive() {
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (IsCarrier())
        PoseHoldBomb();
    else
        Play("teleportRecover", 1, 1.0f, true);
    tbVector3 to = GetPosition();
    if (m_blockGrid && m_blockGrid->GetCols() > 0) {
        int32 tops[DevoveBlockManager::kTilesCol], bottom[DevoveBlockManager::kTilesCol],
            top[DevoveBlockManager::kTilesCol];
        m_blockGrid->GetColumnTops(tops);
        m_blockGrid->FindColumnSpans(bottom, top, GetPosition(), PhysicsHalf());
        // A column no one stands in; a grid whose every column is taken keeps him in place.
        int32 column = -1;
        for (int32 draw = 0; draw < kDevoveTeleportDraws && column < 0; ++draw) {
            const int32 c = int32(tbRandom::Next() % uint32(m_blockGrid->GetCols()));
            if (bottom[c] < 0) column = c;
        }
        if (column >= 0) {
            const tbVector3& origin = m_blockGrid->GetOrigin();
            f32 x = origin.x + f32(column) * kDevoveFightTile + 0.8f;
            const f32 lo = m_room.GetMin().x + 2.8f, hi = m_room.GetMax().x - 2.8f;
            x = x < lo ? lo : (x > hi ? hi : x);
            to = tbVector3(x, origin.y + f32(1 - tops[column]) * kDevoveFightTile + PhysicsHalf().y, origin.z);
        }
    }
    SetPosition(to);
    SetVelocity(tbVector3());
    Sound(kDevoveSound_Teleport);
    ShowVanish(m_arriveFx, to + tbVector3(0.0f, -2.0f, 0.0f));
    SetMasks(IsAltCampaign() ? 0u : 1u, 2u);
    CountBosses();
    SpawnClones();
    FollowMainBoss(true);
}

void RidizoZedoveBoss::UpdateThrow(f32 t) {
    // The carrier holds on to his bomb and only stands a moment.
    if (IsCarrier()) {
        if (t > kDevoveCarrierThrowTime) m_state.SetState(kState_Decide);
        return;
    }
    if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->HasNode("throw") && !m_thrown) {
        FaceTargetInRoom(true);
        m_thrown = true;
        ThrowBombs();
    }
    if (IsAltCampaign() && m_reflectWindow > 0.0f && !m_thrown && t > 0.3f) {
        m_state.SetState(kState_Decide);
        return;
    }
    if (AnimEnded()) {
        if (HealthFraction() <= 0.65f && --m_tripleCountdown <= 0 && !IsClone() && m_bossCount <= 2) {
            m_state.SetState(kState_Throw, true);
        } else {
            m_state.SetState(kState_Decide);
        }
    }
}

void RidizoZedoveBoss::UpdateVanish(f32 t) {
    const bool carrier = IsCarrier();
    if (carrier ? m_state.PassedTime(kDevoveCarrierPuffAt) : FrameChangedTo(3)) {
        Sound(kDevoveSound_Teleport);
        ShowVanish(m_vanishFx, GetPosition() + tbVector3(0.0f, -2.0f, 0.0f));
        SetMasks(0, 0);
    }
    if (carrier ? m_state.PassedTime(kDevoveCarrierGoneAt) : FrameChangedTo(5)) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        if (m_heldBomb) m_heldBomb->SetVisible(false);
    }
    if (carrier ? t > kDevoveCarrierAwayAt : AnimEnded()) {
        if (m_state.GetPreviousState() == kState_TableStart) {
            SetPosition(GetPosition() + tbVector3(0.0f, 1.65f, 0.0f));
            m_state.SetState(kState_TeleportIn);
        } else {
            m_state.SetState(kState_Arrive);
        }
    }
}

void RidizoZedoveBoss::UpdateFight(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Decide: ChooseNextAction(); break;
        case kState_Throw: UpdateThrow(t); break;
        case kState_HighJump:
            if (GetVelocity().y < 0.0f || GetPosition().y > m_room.GetMax().y - kDevoveHighJumpBelowRoomTop)
                m_state.SetState(kState_AirThrow);
            break;
        case kState_AirThrow:
            if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->HasNode("throw")) ThrowAirBomb();
            if (AnimEnded()) {
                const uint32 left = m_hopsLeft;
                if (m_hopsLeft > 0) --m_hopsLeft;
                m_state.SetState(left <= 1 ? kState_JumpFall : kState_AirThrow, true);
            }
            break;
        case kState_JumpFall:
            if (IsOnGround()) {
                m_state.SetState(kState_Decide);
            } else if (t > 3.0f) {
                m_state.SetState(kState_Vanish);
            }
            break;
        case kState_HopPause:
            if (t > 0.025f) m_state.SetState(kState_HopUp);
            break;
        case kState_HopUp:
            if (m_hopPending) {
                m_hopPending = false;
                ++m_jumpCount;
                if (m_hopsLeft > 0) --m_hopsLeft;
            }
            if (m_hopsLeft < 2 && DevoveWallContact(m_pBody)) m_hopsLeft = 0;
            FollowMainBoss(false);
            if (m_pBody && m_pBody->IsTouchingCeiling()) SetVelocityY(0.0f);
            if (GetVelocity().y < 0.0f) m_state.SetState(kState_HopDown);
            break;
        case kState_HopDown: UpdateLanding(); break;
        case kState_Run:
            if (IsTouchingWallAhead()) {
                SetVelocityX(-GetVelocity().x);
                TurnToward(GetVelocity().x);
            }
            if (t > 5.0f) m_state.SetState(kState_Decide);
            break;
        case kState_Gather: UpdateGather(); break;
        case kState_Vanish: UpdateVanish(t); break;
        case kState_Arrive:
            if (IsAltCampaign() && t >= 0.4f) m_combat.SetAttackMask(1);
            if (m_bossCount >= 2) {
                // Among others he turns on his target before he acts, once he stands.
                if (!IsCarrier() && m_pAnim && m_pAnim->IsPlaying("teleportRecover") && AnimEnded()) Play("idle", -1);
                if (IsCarrier() || (m_pAnim && m_pAnim->IsPlaying("idle"))) FaceTarget(0.0f);
                if (t > 0.5f) m_state.SetState(kState_Decide);
            } else if (AnimEnded() || t > 0.4f) {
                m_state.SetState(kState_Decide);
            }
            break;
        case kState_Drink:
            if (AnimEnded()) m_state.SetState(kState_Decide);
            break;
        case kState_Summon:
            if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->HasNode("summon")) {
                if (!IsClone() && m_blockGrid) {
                    if (m_blockGrid->IsFullRowRequested()) m_tripleCountdown = 6;
                    m_blockGrid->SummonBlocks(HealthFraction() <= 0.35f && !IsAltCampaign(), GetPosition(),
                                              PhysicsHalf());
                }
                Sound(kDevoveSound_SummonBurst);
            }
            if (IsCarrier() ? t > kDevoveCarrierSummonTime : AnimEnded()) m_state.SetState(kState_Decide);
            break;
        default: break;
    }
}
