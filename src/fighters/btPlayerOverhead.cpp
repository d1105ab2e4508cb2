// The fighter's pre-update: everything of its frame that is not input or state (controller
// lights, short timers, the final blow's slow motion, the practice dummy, the computer brain,
// the timed lists) and the overhead display with the health bubbles, the score and lives, the
// match-point crown and the leader's trail.
#include "fighters/btPlayer.h"

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/WinningCrownAnim.h"
#include "framework/ControllerLight.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "input/tbController.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/HealthHUD.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace {

// Light colours hold red in the lowest byte, as the lighting device reads them.
constexpr uint32 kOverheadBlue = 0xFFFF0000u, kOverheadRed = 0xFF0000FFu, kOverheadBlack = 0xFF000000u;
constexpr uint32 kOverheadWhite = 0xFFFFFFFFu, kOverheadLivesBlink = 0xFF0038FCu;
constexpr f32 kOverheadLightPeriod = 0.2f, kOverheadLightOn = 0.1f;
constexpr f32 kOverheadLivesPeriod = 0.3f, kOverheadLivesOn = 0.15f;
constexpr int32 kOverheadLightPriority = 5;
constexpr f32 kOverheadSlowMotion = 0.3f;
constexpr int32 kOverheadSlowMotionFrames = 2;
constexpr int32 kOverheadWrapStop = 7;
constexpr int32 kOverheadBurstPieces = 3;
constexpr f32 kOverheadBurstDrop = 4.0f, kOverheadBurstStep = 0.6f;
constexpr f32 kOverheadKoCreditGroundTime = 4.0f;
constexpr f32 kOverheadShownTime = 1.0f;
constexpr f32 kOverheadLowHealthTint = 0.25f;
constexpr int32 kOverheadLowHealthPalette = 38;
constexpr f32 kOverheadHealthLift = 0.4f, kOverheadHealthRow = 1.0f, kOverheadRow = 0.9f;
constexpr f32 kOverheadGemX = -0.8f, kOverheadHeartX = -0.1f, kOverheadTextX = 0.1f;
constexpr f32 kOverheadTagX = -0.7f, kOverheadTagLift = 1.3f;
constexpr f32 kOverheadCrownLift = 1.4f, kOverheadCrownHold = 1.1f;
constexpr f32 kOverheadCrownExpandSpeed = 1.25f, kOverheadCrownFront = 0.01f, kOverheadCrownLeftDepth = -19.1f;
constexpr int32 kOverheadCrownDetachFrame = 12;
constexpr int32 kOverheadTrailPalette = 75;
constexpr f32 kOverheadTrailStart = 2.0f;
constexpr f32 kOverheadSparkleStep = 1.0f / 12.0f, kOverheadSparkleReach = 2.0f, kOverheadSparkleDepth = -11.0f;
constexpr const char* kOverheadSparkleBundle = "battle/pickupFairyRod.anb";
// The screen's masks of the overhead displays.
constexpr uint32 kHudMask_Panel = 1, kHudMask_Score = 2, kHudMask_Lives = 4, kHudMask_Crown = 8, kHudMask_Health = 16;

f32 CountDown(f32 t, f32 dt) { return t - dt > 0.0f ? t - dt : 0.0f; }

/// Blinks `colour` and black on the controller while `*time` runs, then gives the slot's back.
void BlinkController(tbController* controller, f32* time, f32 dt, uint32 colour, uint32 slotColour) {
    *time -= dt;
    if (*time > 0.0f) {
        const bool lit = std::fmod(*time, kOverheadLightPeriod) > kOverheadLightOn;
        if (controller) ControllerLight::SetColor(controller, lit ? colour : kOverheadBlack, kOverheadLightPriority);
        return;
    }
    *time = 0.0f;
    if (controller) ControllerLight::SetColor(controller, slotColour, kOverheadLightPriority);
}

}  // namespace

tbAnimComponent* btPlayer::GetCrownAnim() const { return m_crownAnim; }

f32 btPlayer::PreUpdate(f32 dt) {
    if (dt != 0.0f && m_trailReenable) {
        m_trailReenable = false;
        if (m_animTrail) m_animTrail->SetEnabled(true);
    }
    UpdateMeasure();
    UpdateControllerLights(dt);
    m_timeSinceKo += dt;
    for (f32& timer : m_gemTimers) timer = CountDown(timer, dt);
    UpdateFairySparkle(dt);
    dt = UpdateSlowMotion(dt);
    if (IsOnGround())
        m_groundTime += dt;
    else
        m_airTime += dt;
    UpdateHeavyHitBurst(dt);
    if (!m_thoughtAhead) Think(dt);
    m_thoughtAhead = false;
    // The lists run on real time even while the screen is slowed, unless the fighter is too.
    f32 step = GetDeltaTime();
    if (m_screen) step = std::fmax(step, m_screen->GetUnscaledDelta() * m_screen->GetTimeScale());
    UpdateTimedLists(step);
    UpdateBattleItems(dt);
    for (tbActorRef& carried : m_carried) {
        tbActor* actor = carried.Get();
        if (!actor) continue;
        if (HasFlag(kFlag_UnscaledTime))
            actor->SetFlag(kFlag_UnscaledTime);
        else
            actor->ClearFlag(kFlag_UnscaledTime);
    }
    UpdateKoCredit();
    UpdateOverheadDisplay(step);
    if (!IsDead() && !IsInDeathState() && m_depthNudgeTime > 0.0f) {
        m_depthNudgeTime = CountDown(m_depthNudgeTime, dt);
        if (m_depthNudgeTime <= 0.0f && m_anim) {
            const tbVector3 offset = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(offset.x, offset.y, m_depthBase + 1.0f));
        }
    }
    UpdateLeaderTrail();
    return dt;
}

void btPlayer::UpdateControllerLights(f32 dt) {
    const uint32 slotColour = BattleSettings::GetPlayerColor(m_playerIndex);
    if (m_controllerBlueTime > 0.0f && !IsComputerControlled())
        BlinkController(m_controller, &m_controllerBlueTime, dt, kOverheadBlue, slotColour);
    if (m_controllerRedTime > 0.0f) BlinkController(m_controller, &m_controllerRedTime, dt, kOverheadRed, slotColour);
}

void btPlayer::UpdateFairySparkle(f32 dt) {
    if (m_fairySparkleTime <= 0.0f) return;
    m_fairySparkleTime = CountDown(m_fairySparkleTime, dt);
    m_fairySparkleStep -= dt;
    if (m_fairySparkleStep > 0.0f) return;
    m_fairySparkleStep = kOverheadSparkleStep;
    if (!m_screen) return;
    const f32 x = tbRandom::Range(-kOverheadSparkleReach, kOverheadSparkleReach);
    const f32 y = tbRandom::Range(-kOverheadSparkleReach, kOverheadSparkleReach);
    auto* effect = new AnimEffect(m_screen, GetPosition() + tbVector3(x, y, 0.0f), kOverheadSparkleBundle,
                                  "transformEffect", 0, (tbRandom::Next() & 1u) != 0);
    effect->FollowTransform(this);
    effect->SetAnimOffset(x, y);
    effect->SetDepth(kOverheadSparkleDepth);
    SetActorScreenWrapRecursive(effect, false);
    SetEntityPausedRecursive(effect, false);
    m_screen->AddActor(effect, true);
}

void btPlayer::ThinkBeforeActors(f32 dt) {
    if (IsDestroyPending()) return;
    Think(dt);
    m_thoughtAhead = true;
}

void btPlayer::Think(f32 dt) {
    const bool brainRan = UpdatePracticeDummy();
    if (m_brain && m_computer && !brainRan) m_brain->Update(dt);
}

f32 btPlayer::UpdateSlowMotion(f32 dt) {
    const BattleManager* battle = GetBattle();
    const bool slowed = m_state.GetState() == kStateKOBlastOff && m_slowMotionArmed && m_slowMotionFrames > 0 &&
                        battle && battle->GetBattleState() == gkEnvBattle::kState_Result && m_screen &&
                        m_screen->GetSlowMotionTimer() > 0.0f && !BattleSettings::HasSlotWon(m_playerIndex);
    if (slowed) {
        m_slowMotion = 1;
        m_slowMotionFrames = kOverheadSlowMotionFrames;
        SetFlag(kFlag_UnscaledTime);
        dt *= kOverheadSlowMotion;
    } else {
        m_slowMotion = 0;
    }
    if (m_slowMotionFrames > 0) --m_slowMotionFrames;
    return dt;
}

void btPlayer::UpdateHeavyHitBurst(f32 dt) {
    if (GetHitStopTime() <= 0.0f || m_combat.GetHitStopKind() != kOverheadWrapStop) return;
    if (m_hasSavedBodyVelocity) {
        SetVelocity(m_savedBodyVelocity);
        m_savedBodyVelocity = tbVector3();
        m_hasSavedBodyVelocity = false;
    }
    if (GetHitStopTime() - dt > 0.0f || !m_screen) return;
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const f32 offsetY = m_anim ? m_anim->GetOffset().y : 0.0f;
    const f32 xs[kOverheadBurstPieces] = {0.0f, facing, -0.3f * facing};
    const f32 lower[kOverheadBurstPieces] = {0.0f, 0.1f, 0.0f};
    const tbTexture* palette = PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(
                                                              BattleSettings::GetTeamPalette(m_playerIndex), true)
                                                        : nullptr;
    for (int32 i = 0; i < kOverheadBurstPieces; ++i) {
        const tbVector3 at =
            GetPosition() +
            tbVector3(xs[i], offsetY - kOverheadBurstDrop - kOverheadBurstStep * f32(i) - lower[i], 0.0f);
        auto* piece = new DebrisEffect(m_screen, at, tbVector3(), DebrisEffect::kAnim_Sparkle, palette);
        if (piece->GetAnim()) piece->GetAnim()->SetScale(tbVector3(0.2f, 0.2f, 1.0f));
        piece->SetDepthBias(-1.0f);
        piece->m_appearDelay = f32(8 + 4 * i) / 60.0f;
        if (HasFlag(kFlag_UnscaledTime)) piece->SetFlag(kFlag_UnscaledTime);
        m_screen->AddActor(piece);
    }
    m_combat.SetAttackEnabled(true);
}

bool btPlayer::UpdatePracticeDummy() {
    if (BattleSettings::GetBattleMode() != BattleSettings::kBattleMode_Practice) return false;
    const BattleSettings::PracticeOptions& options = BattleSettings::GetPracticeOptions();
    if (options.infiniteHealth && !IsInDeathState()) m_combat.RefillHealth();
    if (m_playerIndex != 1) return false;
    m_aiInputLock = false;
    if (options.control == BattleSettings::kPracticeControl_SecondPlayer) {
        // The second person takes the dummy over with the controller of its slot.
        if (BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex)) slot->computerLevel = 0;
        m_computer = false;
        if (m_scriptedDummy) {
            m_scriptedDummy = false;
            if (m_ownsController) delete m_controller;
            m_controller = nullptr;
            m_ownsController = false;
            RefetchController();
        }
        return false;
    }
    if (!m_scriptedDummy) {
        // The dummy's buttons are only ever the ones pressed for it here.
        if (m_ownsController) delete m_controller;
        m_controller = new tbController();
        m_ownsController = true;
        m_scriptedDummy = true;
    }
    switch (options.behaviour) {
        case BattleSettings::kPracticeBehaviour_Idle: m_aiInputLock = true; return false;
        case BattleSettings::kPracticeBehaviour_Jump: {
            m_aiInputLock = true;
            const int32 state = m_state.GetState();
            if (state == kStateIdle) {
                SetScriptedInput(kScripted_JumpPressed, true);
            } else if (state == kStateJump && m_jumpHoldTime <= m_move.jumpMaxHold) {
                SetScriptedInput(kScripted_JumpPressed, true);
            } else {
                SetScriptedInput(kScripted_JumpPressed, false);
            }
            return false;
        }
        default:
            if (!m_brain || !m_computer) return false;
            // Moving walks about and parries but never attacks; attacking is the full brain at
            // the chosen difficulty (shown from 1, the level one more).
            m_brain->SetPracticeLimits(options.behaviour == BattleSettings::kPracticeBehaviour_Moving, options.parry);
            if (options.behaviour == BattleSettings::kPracticeBehaviour_Attacking)
                m_brain->SetLevel(options.difficulty + 1);
            m_brain->Update(GetDeltaTime());
            return true;
    }
}

void btPlayer::UpdateTimedLists(f32 step) {
    UpdateEffectRecords(step);
    UpdateDroppedMoney(step);
    for (f32* timer :
         {&m_bounceTimer, &m_wildKnockTime, &m_damageBoostTime, &m_invulnerableBlinkTime, &m_stunAirTime}) {
        if (*timer > 0.0f) *timer = *timer - step > 0.0f ? *timer - step : 0.0f;
    }
    int32 kept = 0;
    for (int32 i = 0; i < m_collectedCount; ++i) {
        CollectedMoney& entry = m_collectedMoney[i];
        entry.timeLeft -= step;
        if (entry.timeLeft <= 0.0f) continue;
        if (kept != i) {
            m_collectedMoney[kept].timeLeft = entry.timeLeft;
            m_collectedMoney[kept].source.Assign(entry.source);
            m_collectedMoney[kept].serial = entry.serial;
            m_collectedMoney[kept].clock = entry.clock;
        }
        ++kept;
    }
    for (int32 i = kept; i < m_collectedCount; ++i) m_collectedMoney[i].source.Set(nullptr);
    m_collectedCount = kept;
}

void btPlayer::UpdateKoCredit() {
    if (m_koCreditPlayer < 0) return;
    if ((IsOnGround() && m_koCreditTime < kOverheadKoCreditGroundTime) || m_koCreditTime <= 0.0f) {
        m_koCreditPlayer = -1;
        m_koCreditTime = 0.0f;
        return;
    }
    m_koCreditTime -= GetDeltaTime();
}

int32 btPlayer::GetLivesShown(bool* blink) const {
    int32 lives = BattleSettings::GetStockCount(m_playerIndex) - GetDeathCount();
    bool blinking = false;
    if (lives > 0 && IsInDeathState()) {
        ++lives;
        blinking = std::fmod(GetClock(), kOverheadLivesPeriod) < kOverheadLivesOn;
    }
    if (blink) *blink = blinking;
    return lives;
}

void btPlayer::UpdateOverheadDisplay(f32 step) {
    const BattleManager* battle = GetBattle();
    const int32 mode = BattleSettings::GetBattleMode();
    const int32 state = m_state.GetState();
    const bool goesOn = !battle || (!battle->HasResult() && battle->GetBattleState() < gkEnvBattle::kState_Result);
    OverheadFlags f;
    f.leaderMark = (m_matchPoint || (mode == 0 && m_place == 0)) && (!battle || battle->GetTargetScore() != 1) &&
                   !IsGiantMirrorDefeated() && !(IsGiantMirrorPresent() && mode != 0);
    const bool leavingSwallow = m_state.GetPreviousState() == kStateKOSwallowed && m_state.IsFirstFrameInState();
    const bool hideAll = m_hudOff || g_saveRecord.uBattleMiniHUDEnabled == 0 || !BattleSettings::IsDisplayOn() ||
                         IsGiantMirrorDefeated() || state == kStateKOSwallowed || leavingSwallow;
    m_scoreShowTime = CountDown(m_scoreShowTime, step);
    m_livesShowTime = CountDown(m_livesShowTime, step);
    m_healthHudTime = CountDown(m_healthHudTime, step);
    m_crownHoldTime = CountDown(m_crownHoldTime, step);
    if (BattleSettings::IsPlayerActive(m_playerIndex) && mode != BattleSettings::kBattleMode_NoDisplays &&
        m_shownOnce && m_overheadTime < kOverheadShownTime) {
        m_overheadTime = kOverheadShownTime;
    }
    if (m_overheadTime > 0.0f) m_shownOnce = true;
    const bool active = IsActive();
    const bool shown = active && !m_hudHidden;
    const int32 stock = BattleSettings::GetStockCount(m_playerIndex);
    f.panel = shown && m_overheadTime > 0.0f;
    f.score = shown && m_scoreShowTime > 0.0f && mode == 0;
    f.lives = shown && m_livesShowTime > 0.0f && stock > 0 && GetDeathCount() < stock;
    f.health = active && m_healthHudTime > 0.0f;
    f.victory = battle && battle->GetBattleState() == gkEnvBattle::kState_Won &&
                BattleSettings::HasSlotWon(m_playerIndex) && mode != BattleSettings::kBattleMode_NoDisplays &&
                !IsGiantMirrorPresent();
    f.crown = shown && mode != BattleSettings::kBattleMode_NoDisplays &&
              (f.victory || ((f.leaderMark || m_crownHoldTime > 0.0f) && goesOn && IsInLead()));
    if (hideAll) f.panel = f.score = f.lives = f.health = f.crown = f.victory = false;
    if (m_screen) {
        f.panel = f.panel && !m_screen->IsHudMasked(kHudMask_Panel);
        f.score = f.score && !m_screen->IsHudMasked(kHudMask_Score);
        f.lives = f.lives && !m_screen->IsHudMasked(kHudMask_Lives);
        f.crown = f.crown && !m_screen->IsHudMasked(kHudMask_Crown);
        f.health = f.health && !m_screen->IsHudMasked(kHudMask_Health);
    }
    f32 y = GetArrowHeight() - GetCollisionOffset().y;
    if (state == kStateRespawn && m_anim) y += m_anim->GetOffset().y - m_savedSpriteOffset.y;
    const f32 rowTimes[3] = {m_scoreShowTime, m_livesShowTime, m_healthHudTime};
    const bool rows[3] = {f.score, f.lives, f.health};
    for (int32 i = 0; i < 3; ++i) {
        if (rows[i]) m_overheadTime = std::fmax(m_overheadTime - step, rowTimes[i]);
    }
    if (!goesOn || mode == BattleSettings::kBattleMode_Practice ||
        (GetHitStopTime() > 0.0f && m_combat.GetHitStopKind() == kOverheadWrapStop)) {
        f.crown = f.score = f.lives = false;
    }
    f.height = y;
    m_overhead = f;
    PlaceOverheadDisplays(step);
}

void btPlayer::PlaceOverheadDisplays(f32 step) {
    const OverheadFlags& f = m_overhead;
    f32 y = f.height;
    const tbVector3 at = GetPosition();
    if (m_hudSprites) {
        if (m_lowHealthFlashTime > 0.0f) {
            m_lowHealthFlashTime = CountDown(m_lowHealthFlashTime, step);
            const f32 tint = m_lowHealthFlashTime * kOverheadLowHealthTint;
            const int32 palette = tint > 0.0f ? kOverheadLowHealthPalette : kHudPalette;
            if (PaletteManager::Exists())
                m_hudSprites->SetTexture(PaletteManager::GetInstance()->GetPalette(palette, true));
            m_hudSprites->SetPaletteCyclePhase(tint);
        }
    }
    if (m_healthHud) {
        if (f.health) {
            m_healthHud->SetMaxHealth(GetMaxHealth());
            m_healthHud->Relayout(at.x, at.y + y + kOverheadHealthLift, kOverheadDepth, true, false);
            m_healthHud->SetBubblesVisible(true);
            y += kOverheadHealthRow;
        } else {
            m_healthHud->SetBubblesVisible(false);
        }
    }
    const auto place = [](tbTransformFollowerComponent* part, f32 x, f32 height) {
        if (part) part->SetOffset(tbVector3(x, height, kOverheadDepth));
    };
    if (m_stockIcon) m_stockIcon->SetVisible(f.score);
    if (m_stockText) m_stockText->SetVisible(f.score);
    const f32 scoreY = y;
    const BattleManager* battle = GetBattle();
    if (f.score) {
        const int32 score = battle ? battle->GetScore(BattleSettings::GetTeamOrSlot(m_playerIndex)) : 0;
        if (m_stockText) m_stockText->SetTextF("%i", score);
        y += kOverheadRow;
    }
    f32 gemShift = 0.0f, heartShift = 0.0f;
    if (m_livesIcon) m_livesIcon->SetVisible(f.lives);
    if (m_livesText) m_livesText->SetVisible(f.lives);
    if (f.lives) {
        bool blink = false;
        const int32 lives = GetLivesShown(&blink);
        if (m_livesText) {
            m_livesText->SetTextF("%i", lives);
            m_livesText->SetColor(blink ? kOverheadLivesBlink : kOverheadWhite);
        }
        if (f.score) {
            // Side by side on one row.
            y -= kOverheadRow;
            gemShift = kOverheadRow;
            heartShift = -kOverheadRow;
        }
        place(m_livesIcon, kOverheadHeartX + heartShift, y);
        place(m_livesText, kOverheadTextX + heartShift, y);
        y += kOverheadRow;
    }
    if (f.score) {
        place(m_stockIcon, kOverheadGemX + gemShift, scoreY);
        place(m_stockText, kOverheadTextX + gemShift, scoreY);
    }
    if (tbAnimComponent* arrow = GetCoopArrow()) arrow->SetOffset(tbVector3(0.0f, y, kOverheadDepth));
    if (tbTextComponent* tag = GetNameTag())
        tag->SetOffset(tbVector3(kOverheadTagX, y + kOverheadTagLift, kOverheadDepth));
    if (m_crownFlash) {
        if (f.leaderMark && !m_crownFlash->IsPlaying(kCrownFlashPreset))
            m_crownFlash->PlayPreset(kCrownFlashPreset, false, -1.0f);
        else if (!f.leaderMark && m_crownFlash->IsPlaying(kCrownFlashPreset))
            m_crownFlash->StopFlash(kCrownFlashPreset, true);
    }
    UpdateCrown(step);
}

void btPlayer::UpdateCrown(f32 step) {
    const OverheadFlags& f = m_overhead;
    if (!m_crownAnim || m_crownAnim->IsDetached()) return;
    const BattleManager* battle = GetBattle();
    m_crownAnim->SetVisible(f.crown);
    if (f.crown) {
        const f32 y = f.panel ? f.height + kOverheadCrownLift : f.height;
        m_crownAnim->SetOffset(tbVector3(0.0f, y, kOverheadDepth));
        if (m_crownTrail) m_crownTrail->SetEnabled(f.leaderMark || (battle && battle->IsLeaderDisplayOn()));
        if (f.leaderMark) {
            m_crownHoldTime = kOverheadCrownHold * step;
            m_overheadTime = std::fmax(m_overheadTime, m_crownHoldTime);
        }
    } else if (m_crownTrail) {
        m_crownTrail->SetEnabled(false);
    }
    if (f.victory) {
        m_crownAnim->SetFixedStep(true, step);
        if (m_crownTrail) m_crownTrail->SetEnabled(false);
        m_crownAnim->SetVisible(true);
        if (!m_crownAnim->IsPlaying("expand")) {
            m_crownAnim->PlaySequence("expand", 1, kOverheadCrownExpandSpeed, true);
            const f32 front = (m_anim ? m_anim->GetOffset().z : 0.0f) + kOverheadCrownFront;
            m_crownAnim->SetOffset(tbVector3(m_crownAnim->GetOffset().x, m_crownAnim->GetOffset().y, front));
        }
        if (m_crownAnim->IsPlaying("expand") && m_crownAnim->GetFrame() >= kOverheadCrownDetachFrame) {
            // The crown stays in the world where it expanded.
            const tbVector3 offset = m_crownAnim->GetOffset();
            m_crownAnim->SetFollowTarget(nullptr, 0);
            m_crownAnim->SetPosition(GetPosition() + tbVector3(offset.x, offset.y, 0.0f) +
                                     tbVector3(0.0f, 0.0f, kOverheadCrownLeftDepth));
            m_crownAnim->SetDetached(true);
        }
        return;
    }
    m_crownAnim->SetFixedStep(false, 0.0f);
    if (m_crownAnim->IsVisible() && m_crownAnim->GetLoopsRemaining() == 0) m_crownAnim->SetVisible(false);
}

void btPlayer::UpdateLeaderTrail() {
    if (!m_leaderTrail) return;
    const bool on =
        (m_overhead.leaderMark && IsActive() && !m_hudHidden && !IsDead() && !IsInDeathState() && !m_hudOff) ||
        m_state.GetState() == kStateJumpIn;
    m_leaderTrail->SetActive(on);
    if (!on) return;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kOverheadTrailPalette, true) : nullptr;
    uint32 colour = palette ? ObjectUtil::GetPaletteColor(palette, kOverheadTrailStart, GetClock()) : kOverheadWhite;
    if (colour == kOverheadBlack || (colour & 0xFF000000u) == 0) colour = kOverheadWhite;
    m_leaderTrail->SetColor(colour);
}
