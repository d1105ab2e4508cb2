// The player's death, respawn and entry states: how a player dies and is counted, waits while
// the game decides, comes back as a co-op ghost, and enters a level or is held out of play.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "core/tbAssert.h"
#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/OffscreenIcon.h"
#include "player/OxygenBubbleComponent.h"
#include "player/Player.h"
#include "player/PlayerCompanion.h"
#include "player/PlayerWarp.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kSound_DeathHit = 306;
constexpr int32 kPlayerDeathStatesSound_Refused = 316;
constexpr int32 kPlayerDeathStatesSound_JumpIn = 308;
constexpr int32 kSound_JumpInLand = 309;
/// A death pose lands (or a falling death turns to DeathDown) after this long in the state.
constexpr f32 kDeathLandTime = 0.15f;
/// A falling death whose point this far above it drops below the view is down.
constexpr f32 kDeathBelowViewHeight = 4.0f;
constexpr int32 kDeathFallBubbles = 3;
constexpr int32 kDeathDownBubbles = 8;
/// DeathPit's wait: short after another death pose, long otherwise, shorter with quick deaths.
constexpr f32 kPitWaitAfterDeath = 0.3f;
constexpr f32 kPitWait = 0.85f;
constexpr f32 kPitWaitQuick = 0.5f;
constexpr f32 kKingPitLookHeight = 0.4f;
/// A respawning player is shown from this update on, once its body has been placed.
constexpr int32 kRespawnShowUpdate = 2;
/// Dead moves on to DeadWait after this long when the player was taken off the active list.
constexpr f32 kDeadToWaitTime = 0.5f;
constexpr f32 kDeadWaitTime = 1.0f;
constexpr f32 kDeadWaitTimeQuick = 0.25f;
constexpr f32 kDeadBlinkPeriod = 0.3f;
constexpr f32 kDeadBlinkOn = 0.15f;
constexpr f32 kReviveDenyPause = 0.8f;
/// A reappearing player stands this much above the ground it was given.
constexpr f32 kReviveLift = 0.05f;
/// What a physics shape's extents add to its own size.
constexpr f32 kShapeExtentMargin = 0.1f;
constexpr f32 kHiddenMinTime = 0.25f;
constexpr f32 kCoopTagTime = 2.0f;
/// The outside-the-view corner where EnterOffscreen waits.
constexpr f32 kEntryCornerOffset = 5.0f;
constexpr f32 kReaperEntryWaitStage22 = 0.25f;
constexpr f32 kReaperEntryWait = 1.1667f;
constexpr f32 kChallengeEntryWait = 0.6f;
constexpr f32 kChallengeEntryWaitSlow = 1.0f;
constexpr f32 kLaterPlayerEntryDelay = 0.2f;
constexpr f32 kEventIntroEntryWait = 0.3f;
constexpr const char* kIntroPlayerName = "IntroPlayer";
constexpr int32 kReaperEntryStage = 22;
constexpr int32 kFlag_SlowChallengeEntryA = 189;
constexpr int32 kFlag_SlowChallengeEntryB = 190;
/// The jump in: its sounds, the arc and how long it takes.
constexpr f32 kJumpInLandSoundTime = 0.4f;
constexpr f32 kJumpInTagTime = 1.0f;
constexpr f32 kJumpInTime = 0.8f;
constexpr f32 kJumpInTimeAfterRevive = 0.6f;
constexpr f32 kJumpInArcHeight = 4.0f;
constexpr f32 kJumpInSettleTime = 0.9f;
constexpr f32 kChallengeSpawnIdleTime = 0.1f;
constexpr int32 kSpawnGravityUpdate = 2;
constexpr int32 kSpawnIdleUpdate = 5;
/// The falling speed a suspended player is let go with.
/// The warp streaks of a hidden player and of a respawn.
constexpr f32 kWarpTime = 0.4f;
/// A versus drop: its protection, the sprite's fall from above its rest height, and when the
/// dropped fighter is given back its moves and then its control.
constexpr int32 kSound_BattleDrop = 863;
constexpr uint8 kContact_Ground = 1;
constexpr f32 kDropBlinkTime = 5.0f;
constexpr f32 kDropBlinkHold = 1.0f;
constexpr f32 kDropProtection = 3.0f;
constexpr f32 kDropHeight = 3.5f;
constexpr f32 kDropFallTime = 1.0f;
constexpr f32 kDropFallTimeQuick = 0.6f;
constexpr uint32 kDropLandedCapabilities = 0x419u;
constexpr f32 kDropIdleTime = 7.0f;
/// A knocked-out fighter lies down this long before its respawn wait (shorter when the match
/// respawns quickly); a computer out of lives asks a team-mate for one after a moment.
constexpr f32 kBattleDownTime = 1.0f;
constexpr f32 kStealAskTimeComputer = 1.0f;
/// The level state whose start places the heroes one unit further right.
constexpr int32 kLevelStartShiftState = 119;

bool SequenceDone(const tbAnimComponent* anim, const char* name) {
    return !anim || !anim->IsPlaying(name) || anim->HasFinished(name);
}

}  // namespace

void Player::SetVelocity(const tbVector3& v) { tbPhysicsUtils::SetBodyVelocity(m_body, v); }

OffscreenIcon* Player::GetOffscreenIcon() const { return FindComponent<OffscreenIcon>(); }

void Player::AllowPause(bool on) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(on);
}

void Player::PlayLevelMusicIfSilent() {
    if (gkWorld::Exists() && !gkWorld::GetInstance()->HasMusic()) gkWorld::GetInstance()->PlayLevelMusic();
}

void Player::FollowRestForPitCheck() {
    if (m_battleMode != 0 || !m_body) return;
    const tbVector3 moved = GetBodyLastMove();
    m_pitDeathEnabled = moved.x == 0.0f && moved.y == 0.0f;
}

bool Player::IsEventWithIntroPlayer() const {
    const gkEnv* env = m_screen ? m_screen : g_currentEnv;
    return env && env->IsModeEvent() && env->GetSpawnManager() &&
           env->GetSpawnManager()->FindSpawnPoint(kIntroPlayerName);
}

tbVector3 Player::GetEntryCorner() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return GetPosition();
    const tbVector3 c = camera->GetPosition();
    const f32 hw = camera->GetViewWidth() * 0.5f, hh = camera->GetViewHeight() * 0.5f;
    if (IsFacingRight())
        return tbVector3(c.x - hw - kEntryCornerOffset, c.y - hh - kEntryCornerOffset, -kEntryCornerOffset);
    return tbVector3(c.x + hw + kEntryCornerOffset, c.y + hh + kEntryCornerOffset, kEntryCornerOffset);
}

bool Player::FindReviveSpot(tbVector3* out) const {
    if (!g_currentEnv || !m_body) return false;
    tbPhysicsCharacterBox2D* ground = nullptr;
    // The shape extents carry the broad phase's margin; the spot needs the body's own size, or
    // level ground under it would read as blocking it.
    const tbVector3 half = m_body->GetHalfExtents() - tbVector3(kShapeExtentMargin, kShapeExtentMargin, 0.0f);
    if (!PlayerUtil::FindRespawnSpotNearPartner(out, false, half, &ground)) return false;
    // On a moving carrier the spot moves with it.
    if (ground) *out = *out + ground->GetMotionDone();
    out->y += kReviveLift;
    return true;
}

void Player::TakeControlFromOtherPlayer() {
    if (!g_currentEnv) return;
    for (int32 i = 0; i < g_currentEnv->GetActiveCount(); ++i) {
        gkEnvPlayer* other = g_currentEnv->GetActivePlayer(i);
        if (!other || other == this) continue;
        SetInputEnabled(other->IsInputEnabled());
        return;
    }
}

void Player::ReviveFromPartner() {
    // Only players 0 and 1 are partners; anyone else has no one to take health from.
    gkEnvPlayer* partner = (g_currentEnv && (m_playerIndex == 0 || m_playerIndex == 1))
                               ? g_currentEnv->GetPlayer(1 - m_playerIndex)
                               : nullptr;
    if (!partner) return;
    m_combat.SetHealth(std::trunc(0.5f * partner->GetCombatHealth()));
}

void Player::EnterDeathOrEntryState(int32 state) {
    const int32 from = m_state.GetPreviousState();
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    const bool versus = m_battleMode != 0;
    switch (state) {
        case kPlayerState_DeathLaunched:
            SetVelocity(tbVector3(-12.0f * facing, 30.0f, 0.0f));
            m_combat.SetHealth(0.0f);
            if (IsInWater() && m_oxygen) m_oxygen->SpawnBubbles(kDeathFallBubbles);
            [[fallthrough]];
        case kPlayerState_DeathFall: EnterDeathFall(versus); break;
        case kPlayerState_DeathDown:
        case kPlayerState_DeathCrush: EnterDeathDown(state); break;
        case kPlayerState_DeathPit: EnterDeathPit(from, versus); break;
        case kPlayerState_Dead:
            // A kill by script, and a pit fall under quick deaths, are not deaths the game counts.
            if (!m_killInProgress && !m_killedByScript && !(m_quickDeath && from == kPlayerState_DeathPit)) {
                ++g_saveSlot.uDeathCount;
                if (IsPlayerIndex(m_playerIndex)) ++g_sessionManager.GetPlayerRecord(m_playerIndex).m_deaths;
            }
            m_killedByScript = false;
            [[fallthrough]];
        case kPlayerState_DeadWait:
            m_shakeTimer = 0.0f;
            m_deadVisible = m_anim ? m_anim->IsVisible() : m_visible;
            m_battleWaitTime = 0.0f;
            [[fallthrough]];
        case kPlayerState_Ghost: EnterGhost(state); break;
        case kPlayerState_ExitStage:
        case kPlayerState_ExitStageQuiet: EnterExitStage(); break;
        case kPlayerState_HiddenRespawn: EnterHiddenRespawn(); break;
        case kPlayerState_Spawn:
            PlayAnim("idle", -1, 1.0f, 1);
            StopBody();
            m_coopDelay = kCoopTagTime;
            break;
        case kPlayerState_EnterOffscreen:
            PlayAnim("idle", -1, 1.0f, 1);
            SetVisible(false);
            SetRespawnPoint(GetPosition());
            StopBody();
            m_speedX = 0.0f;
            break;
        case kPlayerState_EnterJumpIn:
            PlayAnim("introJumpIn", 1, 1.0f, 1);
            PlaySound(kPlayerDeathStatesSound_JumpIn);
            break;
        case kPlayerState_Respawn: EnterRespawn(versus); break;
        case kPlayerState_BattleDrop: EnterBattleDrop(); break;
        case kPlayerState_Suspended: EnterSuspended(); break;
        default: break;
    }
}

void Player::EnterDeathFall(const bool versus) {
    ResetHeroAction();
    BeginDeath(false);
    m_respawnPoint = GetPosition();
    if (m_anim && m_anim->HasSequence("deathFall") && !GetHeroRow().Has(kHeroTrait_NoDeathFallPose)) {
        PlayAnim("deathFall", -1, 1.0f, 1);
    } else {
        PlayAnim("getHit", 1, 1.0f, 1);
    }
    if (m_iconMode) PlayAnim("icon", -1, 1.0f, 1);
    m_speedX = 0.0f;
    PlaySound(kSound_DeathHit);
    m_rail.SetEnabled(false);
    if (versus) {
        m_velocityFade.Reset();
    } else {
        StopKnockback();
    }
    SetEntityPausedRecursive(this, false);
}

void Player::EnterDeathDown(int32 state) {
    ResetHeroAction();
    BeginDeath(false);
    EndInvulnerability();
    PlayAnim(state == kPlayerState_DeathCrush ? "deathCrush" : "death", 1, 1.0f, 1);
    if (m_iconMode) PlayAnim("icon", -1, 1.0f, 1);
    StopBody();
    StopKnockback();
    PlaySound(kSound_DeathHit);
    m_rail.SetEnabled(false);
    m_slideTime = 0.0f;
    g_sessionManager.GetJoinRecord(0).m_moneyMultiplier = 0;
    if (IsInWater() && m_oxygen) m_oxygen->SpawnBubbles(kDeathDownBubbles);
}

void Player::EnterDeathPit(const int32 from, const bool versus) {
    const bool afterDeathPose = from == kPlayerState_DeathFall || from == kPlayerState_DeathDown ||
                                from == kPlayerState_DeathLaunched || from == kPlayerState_DeathCrush ||
                                from == kPlayerState_Dead;
    const bool soundDue = !afterDeathPose || (versus && from == kPlayerState_DeathFall);
    ResetHeroAction();
    BeginDeath(soundDue);
    EndInvulnerability();
    if (!m_quickDeath) {
        m_combat.SetHealth(0.0f);
        ++g_saveSlot.uDeathPitCount;
        g_sessionManager.GetJoinRecord(0).m_moneyMultiplier = 0;
    }
    if (!m_pitKeepsCollision && m_body) m_body->SetCollisionFilter(0, 0);
    tbVector3 v = GetBodyVelocity();
    if (v.y > 0.0f) v.y = 0.0f;
    const f32 step = m_state.GetDeltaTime();
    if (step != 0.0f) v = v + GetBodyLastMove() * (1.0f / step);
    SetVelocity(v);
    if (m_anim && m_anim->IsPlaying("downThrust")) {
        m_combat.ClearAttackMask();
    } else if (!(m_anim && (m_anim->IsPlaying("getHit") || m_anim->IsPlaying("deathFall")))) {
        PlayAnim("fall", 1, 1.0f, 1);
    }
    if (m_iconMode) PlayAnim("icon", -1, 1.0f, 1);
    m_speedX = 0.0f;
    StopKnockback();
    m_rail.SetEnabled(false);
    if (!versus) SetEntityPausedRecursive(this, false);
}

void Player::EnterGhost(int32 state) {
    if (state == kPlayerState_Ghost) {
        if (m_body) m_body->SetCollisionFilter(0, 0);
        SetBodyGravity(0.0f);
    }
    StopBody();
    ResetHeroAction();
    EndInvulnerability();
    StopKnockback();
    if (m_oxygen) m_oxygen->SetEnabled(false);
    m_moveFlags = 0;
    m_waterContacts = 0;
    if (m_body) m_body->SetCollisionFilter(0, 0);
    if (g_currentEnv && g_currentEnv->GetPlayerCount() > 1) Deactivate();
    if (state == kPlayerState_Ghost) {
        m_reviveDenyTimer = 0.0f;
        m_reviveSpotFound = false;
    }
}

void Player::EnterExitStage() {
    m_pitDeathEnabled = false;
    if (m_body) m_body->SetCollisionFilter(0, 0);
    SetBodyGravity(0.0f);
    SetVelocity(tbVector3());
    ResetHeroAction();
    EndInvulnerability();
    StopKnockback();
    SetVisible(false);
    m_displacer.m_filtered = 0;
    m_displacer.SetEnabled(false);
    m_rail.SetEnabled(false);
    PlayerCompanion::DismissAll(m_screen, m_playerIndex);
    m_fairy = nullptr;
    m_fairyActor.Set(nullptr);
}

void Player::EnterHiddenRespawn() {
    m_forcedState = -1;
    StopBody();
    ResetHeroAction();
    EndInvulnerability();
    Deactivate();
    StopKnockback();
    SetVisible(false);
    m_chestLink = nullptr;
    StartWarpEffect(GetPosition(), tbVector3(), PlayerWarp::kMode_Arrive, kWarpTime);
}

void Player::EnterRespawn(const bool versus) {
    PlayAnim(m_anim && m_anim->HasSequence("introBrandish") ? "introBrandish" : "idle", 1, 1.0f, 1);
    m_displacer.m_solid = 1;
    PlaySound(kSound_JumpInLand);
    RestoreCollisionFilter();
    ApplyGravity();
    SetPosition(m_lastGroundPos, true);
    if (m_body) m_body->SetPosition(m_lastGroundPos);
    FaceRight();
    StartWarpEffect(m_lastGroundPos, tbVector3(), PlayerWarp::kMode_BurstOnly, kWarpTime);
    m_coopDelay = kCoopTagTime;
    if (!versus && g_currentEnv) {
        gkEnvPlayer* other =
            (m_playerIndex == 0 || m_playerIndex == 1) ? g_currentEnv->GetPlayer(1 - m_playerIndex) : nullptr;
        if (other && other->GetActor()->IsFacingLeft()) FaceLeft();
    }
}

void Player::EnterBattleDrop() {
    PlayAnim("fall", 1, 1.0f, 1);
    SetVisible(false);
    m_displacer.m_solid = 1;
    m_combat.SetAttackEnabled(true);
    ResetAttackMask();
    ResetTeamMask();
    PlaySound(kSound_BattleDrop);
    RestoreCollisionFilter();
    SetBodyGravity(0.0f);
    if (m_body) m_body->AddContactBits(kContact_Ground);
    m_invulnBlinkTime = kDropBlinkTime;
    m_slideTime = 0.0f;
    SetPosition(m_lastGroundPos, true);
    if (m_body) m_body->SetPosition(m_lastGroundPos);
    m_displacer.SetEnabled(true);
    m_displacer.m_filtered = 0;
    ResetAirActions();
    FaceRight();
    m_coopDelay = kCoopTagTime;
    m_dropTimers[0] = m_dropTimers[1] = kDropProtection;
    m_dropLanded = false;
    if (gkEnvBattle* battle = g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr) {
        battle->OnFighterDropped(this, kDropProtection);
    }
}

void Player::EnterSuspended() {
    PlayAnim("fall", -1, 1.0f, 1);
    SetVisible(true);
    if (m_body) m_body->SetCollisionFilter(0, 0);
    RestoreFeetSensorFilter();
    SetBodyGravity(0.0f);
    SetVelocity(tbVector3());
    m_speedX = 0.0f;
    StopKnockback();
    m_rail.SetEnabled(false);
    ResetAirActions();
    if (!m_isActive) Activate();
    SetEntityPausedRecursive(this, false);
    if (m_combat.GetHealth() <= 0.0f) {
        m_combat.SetDead(false);
        AllowPause(true);
        PlayLevelMusicIfSilent();
    }
    {
        OffscreenIcon* icon = GetOffscreenIcon();
        if (!icon) {
            icon = new OffscreenIcon(this);
            AddComponent(icon, true);
        }
        icon->SetShown(true);
    }
}

void Player::UpdateDeathOrEntryState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kPlayerState_DeathFall:
        case kPlayerState_DeathLaunched: UpdateDeathFallState(t); break;
        case kPlayerState_DeathDown:
        case kPlayerState_DeathCrush:
            AdvanceDeathClock();
            FollowRestForPitCheck();
            if (SequenceDone(m_anim, state == kPlayerState_DeathCrush ? "deathCrush" : "death"))
                RequestState(kPlayerState_Dead);
            break;
        case kPlayerState_DeathPit: UpdateDeathPitState(t); break;
        case kPlayerState_Dead:
            AdvanceDeathClock();
            FollowRestForPitCheck();
            if (m_waitAfterDeath && m_deactivated && t > kDeadToWaitTime &&
                !(g_currentEnv && g_currentEnv->IsModeChallenge())) {
                RequestState(kPlayerState_DeadWait);
            }
            break;
        case kPlayerState_DeadWait: UpdateDeadWait(); break;
        case kPlayerState_Ghost: UpdateGhost(); break;
        case kPlayerState_HiddenRespawn: UpdateHiddenRespawn(); break;
        case kPlayerState_Spawn: UpdateSpawnState(t); break;
        case kPlayerState_EnterOffscreen: UpdateEnterOffscreen(); break;
        case kPlayerState_EnterJumpIn: UpdateEnterJumpIn(); break;
        case kPlayerState_Respawn: UpdateRespawnState(); break;
        case kPlayerState_BattleDrop: UpdateBattleDrop(); break;
        case kPlayerState_Suspended:
            m_displacer.m_suspended = 1;
            m_killInProgress = false;
            break;
        default: break;
    }
}

bool Player::GetViewBottom(f32* bottom) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    *bottom = camera->GetPosition().y - camera->GetViewHeight() * 0.5f;
    return true;
}

void Player::UpdateDeathFallState(f32 t) {
    AdvanceDeathClock();
    StopAtViewEdge();
    const bool heavyFall = !GetHeroRow().Has(kHeroTrait_LightDeathFall) || m_battleMode != 0;
    f32 bottom = 0.0f;
    if (heavyFall && GetBodyVelocity().y <= 0.0f && GetViewBottom(&bottom) &&
        GetPosition().y + kDeathBelowViewHeight < bottom) {
        RequestState(kPlayerState_DeathDown);
        return;
    }
    if (IsOnGround() && t > kDeathLandTime) RequestState(kPlayerState_DeathDown);
}

void Player::UpdateDeathPitState(f32 t) {
    AdvanceDeathClock();
    const int32 from = m_enteredFromState;
    f32 wait = (from == kPlayerState_DeathFall || from == kPlayerState_DeathDown || from == kPlayerState_DeathCrush)
                   ? kPitWaitAfterDeath
                   : kPitWait;
    f32 bottom = 0.0f;
    if (GetHeroRow().Has(kHeroTrait_PitDeathWatches) && m_battleMode == 0 && GetViewBottom(&bottom) &&
        GetPosition().y + kKingPitLookHeight >= bottom) {
        wait = kPitWait;
    }
    if (m_quickDeath) wait = kPitWaitQuick;
    if (t < wait) return;
    if (m_battleMode != 0) SetVisible(false);
    if (m_anim && m_anim->IsPlaying("downThrust")) {
        PlayAnim("fall", 1, 1.0f, 1);
        if (m_combat.GetAttackMask() == 0) ResetAttackMask();
    }
    SetBodyGravity(0.0f);
    RequestState(kPlayerState_Dead);
}

void Player::UpdateSpawnState(f32 t) {
    const int32 updates = m_state.GetUpdateCount();
    const bool challenge = g_currentEnv && g_currentEnv->IsModeChallenge();
    if (updates == kSpawnGravityUpdate) {
        ApplyGravity();
        if (!challenge) PlayLevelMusicIfSilent();
    }
    if (challenge) {
        if (t > kChallengeSpawnIdleTime) RequestState(kPlayerState_Idle);
    } else if (updates > kSpawnIdleUpdate) {
        RequestState(kPlayerState_Idle);
    }
}

void Player::UpdateRespawnState() {
    if (m_body) m_body->SetMovement(tbVector3(0.0f, m_body->GetMovement().y, m_body->GetMovement().z));
    if (m_state.GetUpdateCount() >= kRespawnShowUpdate) SetVisible(true);
    if (SequenceDone(m_anim, m_anim && m_anim->HasSequence("introBrandish") ? "introBrandish" : "idle")) {
        RequestState(kPlayerState_Idle);
    }
}

void Player::UpdateBattleDrop() {
    if (m_body) m_body->AddContactBits(kContact_Ground);
    m_invulnBlinkTime = kDropBlinkHold;
    if (m_state.GetUpdateCount() >= 1) SetVisible(true);
    m_coopDelay = kCoopTagTime;
    const gkEnvBattle* battle = g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr;
    const f32 fall = battle && battle->IsQuickRespawn() ? kDropFallTimeQuick : kDropFallTime;
    const f32 t = m_state.GetTimeInState();
    if (t < fall) {
        if (m_anim) {
            const tbVector3 o = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(o.x, (1.0f - t / fall) * kDropHeight + m_alignedSpriteY, o.z));
        }
    } else if (!m_dropLanded) {
        m_dropLanded = true;
        AlignSpriteToBody();
        m_flags.SetFlags(kDropLandedCapabilities);
        PlayAnim("idle", -1, 1.0f, 1);
    }
    if (t > kDropIdleTime) RequestState(kPlayerState_Idle);
}

bool Player::OnLeftScrollView(bool onLadder) {
    (void)onLadder;
    if (IsInDeathState() || IsDeadOrCelebrating() || IsInScriptedState()) return false;
    RequestPlayerState(kPlayerState_DeathPit);
    return true;
}

void Player::UpdateDeadWait() {
    AdvanceDeathClock();
    if (g_currentEnv && g_currentEnv->IsModePassBy()) return;
    const f32 t = m_state.GetTimeInState();
    gkEnvBattle* battle = g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr;
    if (m_battleMode != 0 && battle) {
        // A fighter whose lives are used up stays down, unless a team-mate can give it one and
        // it asks: a human with a jump press, a computer once it has lain down a moment.
        if (battle->IsOutOfLives(m_playerIndex, m_deathCount)) {
            const int32 from = battle->FindStealTarget(m_playerIndex, true);
            const bool asks = IsComputerControlled() ? t > kStealAskTimeComputer : IsJumpPressed();
            if (from < 0 || !asks || !battle->TakeLife(m_playerIndex, from)) return;
        }
        if (t >= (battle->IsQuickRespawn() ? kDeadWaitTimeQuick : kBattleDownTime)) RequestState(kPlayerState_Ghost);
        return;
    }
    if (m_deadVisible && m_anim) m_anim->SetVisible(std::fmod(t, kDeadBlinkPeriod) < kDeadBlinkOn);
    if (t >= kDeadWaitTime) RequestState(kPlayerState_Ghost);
}

void Player::UpdateGhost() {
    AdvanceDeathClock();
    if (m_anim) m_anim->SetVisible(false);
    m_reviveDenyTimer -= m_state.GetDeltaTime();
    if (m_reviveDenyTimer < 0.0f) m_reviveDenyTimer = 0.0f;
    m_reviveSpotFound = FindReviveSpot(&m_reviveSpot);
    const bool confirm = IsJumpPressed() || (g_saveRecord.uInputConfirmCancelSwap != 0 && ActionPressed("buttonC"));
    if (!confirm || !DialogueManager::GetInstance().IsFinished()) return;
    // Without a partner (players 0 and 1 share their health) there is no one to come back beside.
    const bool partnered = g_currentEnv && (m_playerIndex == 0 || m_playerIndex == 1) &&
                           g_currentEnv->GetPlayer(1 - m_playerIndex) != nullptr;
    if (!m_reviveSpotFound || !partnered) {
        if (m_reviveDenyTimer <= 0.0f) {
            PlaySound(kPlayerDeathStatesSound_Refused);
            m_reviveDenyTimer = kReviveDenyPause;
        }
        return;
    }
    ReviveFromPartner();
    SetRespawnPoint(m_reviveSpot);
    Activate();
    RequestState(kPlayerState_Respawn);
}

void Player::UpdateHiddenRespawn() {
    if (m_anim) m_anim->SetVisible(false);
    if (m_hiddenHold || m_state.GetTimeInState() <= kHiddenMinTime) return;
    tbVector3 spot;
    if (!FindReviveSpot(&spot)) return;
    m_lastGroundPos = spot;
    Activate();
    RequestState(kPlayerState_Respawn);
}

void Player::UpdateEnterOffscreen() {
    if (GetHeroRow().Has(kHeroTrait_EntersFromCorner)) {
        tbVector3 at = GetEntryCorner();
        at.z = GetPosition().z;
        SetPosition(at, false);
        if (m_body) m_body->SetPosition(at);
    }
    if (g_saveSlot.uPlayerType == kPlayerType_Devove && g_currentEnv && g_currentEnv->IsPlayerEntryHeld()) {
        m_state.SetTimeInState(0.0f);
        return;
    }
    f32 wait = m_entryWait;
    if (GetHeroRow().Has(kHeroTrait_SlowEntry)) {
        wait = tbGameFlow::GetState() == kReaperEntryStage ? kReaperEntryWaitStage22 : kReaperEntryWait;
    }
    if (g_currentEnv && g_currentEnv->IsModeChallenge()) {
        wait = (g_sessionManager.IsFlagSet(kFlag_SlowChallengeEntryA) ||
                g_sessionManager.IsFlagSet(kFlag_SlowChallengeEntryB))
                   ? kChallengeEntryWaitSlow
                   : kChallengeEntryWait;
    }
    // An event level that places an intro player of its own lets the heroes in almost at once.
    if (IsEventWithIntroPlayer()) wait = kEventIntroEntryWait;
    if (m_playerIndex >= 1) wait += kLaterPlayerEntryDelay;
    if (m_state.GetTimeInState() < wait) return;
    if (g_currentEnv && g_currentEnv->IsModeChallenge()) AllowPause(false);
    RequestState(kPlayerState_EnterJumpIn);
}

void Player::UpdateEnterJumpIn() {
    // Without its sequence (or at its end, where the arc has landed) the jump in is over.
    if (SequenceDone(m_anim, "introJumpIn")) {
        RequestState(kPlayerState_Idle);
        return;
    }
    const f32 t = m_state.GetTimeInState();
    const tbVector3 corner = GetEntryCorner();
    const tbVector3 start(corner.x, m_lastGroundPos.y, corner.z);
    if (m_state.PassedTime(kJumpInLandSoundTime)) PlaySound(kSound_JumpInLand);
    if (m_state.PassedTime(kJumpInTagTime)) m_coopDelay = kCoopTagTime;
    const f32 length = m_enteredFromState == kPlayerState_Ghost ? kJumpInTimeAfterRevive : kJumpInTime;
    f32 u = t / length;
    u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    tbVector3 at = start + (m_lastGroundPos - start) * u;
    if (t < kJumpInSettleTime) at.y += std::fabs(kJumpInArcHeight * std::sin(kPi * u));
    at.z = GetPosition().z;
    SetPosition(at, false);
    if (m_body) m_body->SetPosition(at);
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    if (m_state.GetUpdateCount() >= 2) SetVisible(true);
    // A later co-op player lands with player 0, even in mid-arc.
    if (m_playerIndex >= 1 && m_battleMode == 0 && g_sessionManager.IsCoop() && g_currentEnv &&
        !g_currentEnv->IsModePassBy()) {
        gkEnvPlayer* first = g_currentEnv->GetPlayer(0);
        if (first && first->GetPlayerState() != kPlayerState_EnterJumpIn) RequestState(kPlayerState_Idle);
    }
}

// --- Presence -----------------------------------------------------------------------------------------

void Player::Activate() {
    if (m_isActive) return;
    SetActive(true);
    m_displacer.SetEnabled(true);
    m_displacer.m_suspended = 0;
    m_cameraTracked = true;
    m_deactivated = false;
}

void Player::Deactivate() {
    if (!m_isActive) return;
    SetActive(false);
    m_displacer.SetEnabled(false);
    m_displacer.m_suspended = 0;
    m_cameraTracked = false;
    m_deactivated = true;
}

void Player::ExitStage() {
    if (m_battleMode != 0) TB_ASSERT_TEXT("!IsModeBattle()");
    Deactivate();
    RequestState(kPlayerState_ExitStage);
}

void Player::SetRespawnPoint(const tbVector3& point) { m_lastGroundPos = m_lastSafeGroundPos = point; }

void Player::SpawnAt(const tbVector3& at, bool faceRight) {
    SetPosition(at, true);
    if (m_body) m_body->SetPosition(at);
    SetRespawnPoint(at);
    RequestState(kPlayerState_Spawn);
    SetBodyGravity(0.0f);
    AllowPause(true);
    if (g_sessionManager.IsCoop() && !(g_currentEnv && g_currentEnv->IsModePassBy())) m_coopDelay = kCoopTagTime;
    if (faceRight) FaceRight();
}

void Player::PlaceForLevelStart(const tbVector3& at, bool faceRight) {
    tbVector3 p = at;
    if (g_sessionManager.IsCoop()) {
        p.x -= f32(2 * m_playerIndex - 1) * 0.25f;
        if (m_playerIndex == 1) p.x -= 1.6f;
    }
    if (tbGameFlow::GetState() == kLevelStartShiftState) p.x += 1.0f;
    SpawnAt(p, faceRight);
}

void Player::StartWarpEffect(const tbVector3& start, const tbVector3& target, int32 mode, f32 seconds) {
    if (tbActor* prop = m_poseProp.Get()) prop->SetFlag(kFlag_DestroyPending);
    m_poseProp.Set(nullptr);
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* warp = new PlayerWarp(env, start, this, seconds, target, mode);
    env->AddActor(warp);
    m_poseProp.Set(warp);
    warp->Update(0.0f);
}

void Player::ShowCoopTag(f32 seconds) {
    if (g_currentEnv && g_currentEnv->IsModePassBy()) return;
    if (g_sessionManager.IsCoop()) m_coopDelay = seconds;
}

namespace {

/// Attack masks by team: every versus team bit but the player's own.
constexpr uint32 kAllTeamsAttack = 31680u;
constexpr uint32 kTeamAttackMasks[8] = {31616u, 31552u, 31424u, 31168u, 29632u, 27584u, 23488u, 15296u};
/// Defence masks: versus by team, the battleground and the other team modes by player.
constexpr uint32 kVersusTeamMasks[8] = {65u, 129u, 257u, 513u, 2049u, 4097u, 8193u, 16385u};
constexpr uint32 kBattlegroundTeamMasks[4] = {64u, 128u, 257u, 513u};
constexpr uint32 kExchangeTeamMasks[4] = {65u, 129u, 257u, 513u};
constexpr uint32 kBaseAttackWord = 14u;

}  // namespace

void Player::ResetAttackMask() {
    m_combat.SetAttackMask(kBaseAttackWord);
    m_attackMask = 0;
    const bool versus = m_battleMode != 0;
    const bool teamMode = versus ||
                          (g_currentEnv && (g_currentEnv->IsModePassBy() || g_currentEnv->IsModeChallenge())) ||
                          m_exchangePlayer;
    if (teamMode) {
        const int32 slot = versus ? m_team : m_playerIndex;
        m_attackMask = (slot >= 0 && slot < 8) ? kTeamAttackMasks[slot] : kAllTeamsAttack;
    }
    m_combat.AddAttackMask(m_attackMask);
}

void Player::ResetTeamMask() {
    m_teamMask = 1u;
    if (m_battleMode != 0) {
        if (m_team >= 0 && m_team < 8) m_teamMask = kVersusTeamMasks[m_team];
    } else if (g_currentEnv && g_currentEnv->IsModePassBy()) {
        if (m_playerIndex >= 0 && m_playerIndex < 4) m_teamMask = kBattlegroundTeamMasks[m_playerIndex];
    } else if (m_exchangePlayer || (g_currentEnv && g_currentEnv->IsModeChallenge())) {
        if (m_playerIndex >= 0 && m_playerIndex < 4) m_teamMask = kExchangeTeamMasks[m_playerIndex];
    }
    m_combat.SetDefenseMask(m_teamMask);
}

void Player::ModifyCombatCore(CombatCore* core, bool withTeam, bool dropHeroBit) const {
    TB_ASSERT(core && "pCombatCoreModify");
    if (!core) return;
    core->SetAttackPlayerIndex(m_playerIndex);
    core->AddAttackMask(m_attackMask | kCombatMask_Enemies);
    if (withTeam) core->AddDefenseMask(m_teamMask);
    if (dropHeroBit) core->RemoveAttackMask(kCombatMask_Heroes);
}
