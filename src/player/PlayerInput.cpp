// The player's input: the queries that merge the controller with the scripted buttons, the
// press buffers, recorded acts, the idle poses the held directions give, and the per-frame input
// processing that turns presses into state requests, runs and jumps.
#include "player/Player.h"

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/JoltSource.h"
#include "player/PlayerRules.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kRecordedMagicLimit = 100;
constexpr int32 kRecordedSubWeaponLimit = 13;
constexpr int32 kRecordedArmorLimit = 7;
constexpr uint32 kRecordedUpgradeMask = 7u;

constexpr f32 kInputFrame = 1.0f / 60.0f;
constexpr f32 kPokeReach = 3.0f;
constexpr f32 kPokeDepth = 10.0f;

constexpr const char* kPoseBlockers[] = {"presentItem",     "drinkLoop",        "drinking", "drinkLoopHealth",
                                         "tippingSpin",     "throwStandingEnd", "throw",    "idleLookUp",
                                         "blinkSlashIntro", "introIdle"};
constexpr const char* kDownPoses[] = {"idleDown", "idleDownFancy", "fancyIdleDown", "militaryIdleDown", "idleCombat"};

bool IsAnyPlaying(const tbAnimComponent* anim, const char* const* names, int32 count) {
    if (!anim) return false;
    for (int32 i = 0; i < count; ++i) {
        if (anim->IsPlaying(names[i])) return true;
    }
    return false;
}

constexpr f32 kDeepJumpHold = 1.0f / 12.0f;
constexpr f32 kSkidSpeed = 2.0f;
constexpr f32 kSlowLimit = 3.0f;

// Entity types the reactions single out.
constexpr int32 kEntity_Lilypad = 339;

// Keyboard keys of the direct relic choice.
constexpr int32 kRelicKeyFirst = 22;
constexpr int32 kRelicKeyCount = 10;
constexpr int32 kRelicKeyTenth = 21;
constexpr int32 kRelicKeyEleventh = 18;
constexpr int32 kRelicKeyTwelfth = 34;
constexpr int32 kRelicKeyClear = 43;

// Sound events.
constexpr int32 kSound_RelicClear = 83;
constexpr int32 kSound_RelicNext = 82;
constexpr int32 kSound_RelicDirect = 80;

// Session flags.
constexpr int32 kFlag_HighJump = 157;
constexpr int32 kFlag_HigherJump = 158;

}  // namespace

// --- Input -----------------------------------------------------------------------------------------

bool Player::ActionPressed(const char* action) const {
    return m_controller && m_controller->ActionPressed(action) > 0.0f;
}

bool Player::ActionHeld(const char* action) const {
    return m_controller && m_controller->ActionHeldTime(action) > 0.0f;
}

bool Player::ActionHeldOrPressed(const char* action) const {
    return m_controller && m_controller->ActionHeldTimeOrPressed(action) > 0.0f;
}

// A challenge's disabled moves take the buttons away from the controller; scripts still press
// them.
bool Player::IsJumpPressed() const {
    return m_scriptedInput[kScripted_JumpPressed] ||
           (m_hasControl && (m_disabledMoves & kDisabledMove_Jump) == 0 && ActionPressed("buttonA"));
}

bool Player::IsJumpHeld() const {
    return m_scriptedPressCount != 0 ||
           (m_hasControl && (m_disabledMoves & kDisabledMove_Jump) == 0 && ActionHeld("buttonA"));
}

bool Player::IsAttackPressed() const {
    if (m_scriptedInput[kScripted_AttackPressed]) return true;
    if ((m_disabledMoves & kDisabledMove_Attack) != 0) return false;
    return m_hasControl && (ActionPressed("buttonB") || (!m_relicOnButtonC && ActionPressed("buttonC")));
}

bool Player::IsAttackHeld(bool ignoreControl) const {
    if (m_scriptedInput[kScripted_AttackHeld]) return true;
    if ((m_disabledMoves & kDisabledMove_Attack) != 0) return false;
    return (m_hasControl || ignoreControl) && (ActionHeld("buttonB") || (!m_relicOnButtonC && ActionHeld("buttonC")));
}

bool Player::IsHoldingLeft() const {
    return m_scriptedInput[kScripted_LeftHeld] || (m_hasControl && ActionHeldOrPressed(LeftActionName()));
}

bool Player::IsHoldingRight() const {
    return m_scriptedInput[kScripted_RightHeld] || (m_hasControl && ActionHeldOrPressed(RightActionName()));
}

bool Player::IsHoldingDown() const {
    return m_scriptedInput[kScripted_DownHeld] || (m_hasControl && ActionHeldOrPressed("down"));
}

bool Player::IsHoldingUp() const {
    return m_scriptedInput[kScripted_UpHeld] || (m_hasControl && ActionHeldOrPressed("up"));
}

bool Player::IsLeftPressed() const { return m_hasControl && ActionPressed(LeftActionName()); }
bool Player::IsRightPressed() const { return m_hasControl && ActionPressed(RightActionName()); }
bool Player::IsDownPressed() const { return m_hasControl && ActionPressed("down"); }
bool Player::IsUpPressed() const { return m_hasControl && ActionPressed("up"); }

bool Player::IsRelicPressed() const {
    if (!m_hasControl) return false;
    if (m_relicOnButtonC) return ActionPressed("buttonC");
    return ActionHeldOrPressed("up") && ActionPressed("buttonB");
}

bool Player::IsRelicHeld() const {
    if (!m_hasControl) return false;
    if (m_relicOnButtonC) return ActionHeldOrPressed("buttonC");
    return ActionHeldOrPressed("up") && ActionHeldOrPressed("buttonB");
}

bool Player::IsDownHeld() const { return ActionHeldOrPressed("down") || m_forceDownHeld; }

bool Player::IsUpHeld() const { return ActionHeldOrPressed("up"); }

bool Player::WantsToEnter() const {
    // Only the player's bytes decide: the screen keeps no entrance lock, as nothing would set one.
    constexpr int32 kNoEntranceType = 234;
    return m_hasControl && ActionPressed("up") && m_flags.HasAnyFlag(kCondition_Chest) && m_enterFlag &&
           m_contactType != kNoEntranceType;
}

void Player::SetInputEnabled(bool enabled) {
    if (enabled && !m_hasControl) {
        for (uint8& button : m_scriptedInput) button = 0;
        m_speedX = 0.0f;
        m_turnSpeed = 0.0f;
        m_scriptedPressCount = 0;
        if (m_state.GetState() == kPlayerState_Idle) m_flags.SetFlags(kCondition_ControlReturned);
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPlayersHaveControl(true);
    } else if (!enabled && m_hasControl) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPlayersHaveControl(false);
    }
    m_hasControl = enabled;
}

void Player::SetScriptedInput(int32 index, bool on) {
    if (index < 0 || index >= kScriptedButtonCount) {
        tbLog("Player %d: scripted button %d does not exist\n", m_playerIndex, index);
        return;
    }
    if (index == kScripted_JumpPressed) {
        m_scriptedPressCount = on ? m_scriptedPressCount + 1 : 0;
        m_scriptedInput[index] = on ? 1 : 0;
        return;
    }
    if (index == kScripted_JumpOnce) {
        // A one-shot press: a release has nothing to let go.
        if (!on) return;
        m_scriptedInput[kScripted_JumpPressed] = 1;
        m_scriptedPressCount = 1;
        return;
    }
    m_scriptedInput[index] = on ? 1 : 0;
}

bool Player::GetScriptedInput(int32 index) const {
    return index >= 0 && index < kScriptedButtonCount && m_scriptedInput[index] != 0;
}

void Player::ClearScriptedInput() {
    for (uint8& button : m_scriptedInput) button = 0;
    m_scriptedPressCount = 0;
}

void Player::UpdateInputBuffers(f32) {
    const auto step = [](int32* buffer, bool pressed) {
        if (pressed) {
            *buffer = kPressBufferFrames;
        } else if (*buffer > 0) {
            --*buffer;
        }
    };
    step(&m_relicBuffer, IsRelicPressed());
    step(&m_jumpBuffer, IsJumpPressed());
    step(&m_attackBuffer, IsAttackPressed());
}

void Player::UpdateRecordedInput(f32 dt) {
    if (!m_recordInput) return;
    m_actRecorder.Update(dt);
    if (IsRelicPressed()) m_relicBuffer = kPressBufferFrames;
    if (IsJumpPressed()) m_jumpBuffer = kPressBufferFrames;
    if (IsAttackPressed()) m_attackBuffer = kPressBufferFrames;
}

int32 Player::ApplyRecordedAct(int32 kind, int32 value) {
    // A recording comes from outside: every value is held to the range its field allows.
    switch (kind) {
        case kAct_SubWeapon:
            m_subWeaponType = (value < 0 || value >= kRecordedSubWeaponLimit) ? 0 : value;
            return m_subWeaponType;
        case kAct_Magic: {
            const int32 magic = value < 0 ? 0 : (value > kRecordedMagicLimit ? kRecordedMagicLimit : value);
            m_magic = m_maxMagic = magic;
            return magic;
        }
        case kAct_Armor: {
            m_armor = (value < 0 || value >= kRecordedArmorLimit) ? 0 : value;
            const int32 largest = m_maxMagic;
            ApplyEquipment();
            m_magic = m_maxMagic = largest;
            return m_armor;
        }
        case kAct_Weapon: m_weapon = value; return m_weapon;
        case kAct_Upgrades: m_upgradeFlags = uint32(value) & kRecordedUpgradeMask; return int32(m_upgradeFlags);
        case kAct_RelicBinding: {
            m_relicBindingMask = value;
            const uint32 campaign = g_saveSlot.uPlayerType & 31u;
            m_relicOnButtonC = ((uint32(value - 1) >> campaign) & 1u) != 0;
            return m_relicBindingMask;
        }
        default: return value;
    }
}

void Player::OnRecordedAct(void* player, int32 kind, int32 value) {
    if (player) static_cast<Player*>(player)->ApplyRecordedAct(kind, value);
}

// --- Idle poses ------------------------------------------------------------------------------------

bool Player::StartHeroIdlePose(f32, bool) { return false; }

void Player::OnDownHeld(f32, bool up) {
    if (up || m_iconMode) return;
    if (GetHeroRow().Has(kHeroTrait_DownPoseKeepsFrame) && m_anim && m_anim->IsPlaying("idle")) {
        m_anim->SetSequenceByName("idleDown");
        m_anim->SetFrame(0);
    } else if (m_anim) {
        m_anim->PlaySequence("idleDown", -1, 1.0f);
    }
    m_lastAnimHash = tbHash::HashString("idleDown");
    m_downPoseActive = true;
}

void Player::OnDownReleased() {
    m_downPoseActive = false;
    m_downPoseTime = 0.0f;
}

void Player::UpdateIdlePose() {
    const f32 dt = m_state.GetDeltaTime();
    if (IsAnyPlaying(m_anim, kPoseBlockers, int32(TB_ARRAY_SIZE(kPoseBlockers)))) {
        if (m_downPoseActive) OnDownReleased();
        m_sweatActive = m_lookUpActive = false;
        m_downPoseTime = 0.0f;
        return;
    }
    // A poke: a touch on the player.
    if (m_controller && m_screen && m_screen->GetGameCamera()) {
        const bool touching =
            m_controller->GetTouchDown(1, 0) > 0.0f || (m_sweatActive && m_controller->GetTouchHeld(1, 0) > 0.0f);
        if (touching) {
            const tbShape box(GetPosition(), kPokeReach * m_collisionOffset.x, kPokeReach * m_collisionOffset.y,
                              kPokeDepth);
            tbTouchView view;
            const tbGameCamera* camera = m_screen->GetGameCamera();
            view.width = camera->GetViewWidth();
            view.height = camera->GetViewHeight();
            view.position = camera->GetPosition();
            if (m_controller->IsTouchInShape(box, &view, 1, false, 0)) {
                m_sweatActive = true;
                m_lookUpActive = false;
                if (m_downPoseActive) OnDownReleased();
                PlayAnim("poked", -1, 1.0f, 0);
                return;
            }
        }
    }
    if (m_downPoseFlag) {
        if (IsDownHeld()) {
            m_forceDownHeld = false;
            m_sweatActive = m_lookUpActive = false;
            m_downPoseTime += dt;
            f32 t = 0.0f;
            if (IsAnyPlaying(m_anim, kDownPoses, int32(TB_ARRAY_SIZE(kDownPoses)))) t = m_anim->GetSequenceTime();
            if (m_downPoseActive || !UsesPlainDownPose()) {
                if (!StartHeroIdlePose(t, false)) return;
            }
            OnDownHeld(t, false);
            return;
        }
        if (CanLookUp() && IsUpHeld()) {
            m_forceDownHeld = false;
            m_sweatActive = false;
            m_lookUpActive = true;
            m_downPoseTime += dt;
            if (m_downPoseActive || !UsesPlainDownPose()) {
                if (!StartHeroIdlePose(m_downPoseTime, true)) return;
            }
            OnDownHeld(m_downPoseTime, true);
            return;
        }
    }
    if ((m_anim && m_anim->IsPlaying("poked")) || m_downPoseActive) {
        m_sweatActive = m_lookUpActive = false;
        if (m_downPoseActive) OnDownReleased();
        PlayAnim("idle", -1, 1.0f, 0);
        return;
    }
    m_sweatActive = m_lookUpActive = false;
    m_downPoseTime = 0.0f;
}

// --- Input processing ------------------------------------------------------------------------------

void Player::ProcessInput(f32 dt) {
    if (!m_inputProcessing) return;
    m_relicOnButtonC = SaveData::UsesRelicInputForCampaign();
    if (m_relicBindingMask != 0)
        m_relicOnButtonC = ((uint32(m_relicBindingMask - 1) >> (g_saveSlot.uPlayerType & 31u)) & 1u) != 0;
    StepPassByRecorders(dt);
    m_prevRelicOnButtonC = m_relicOnButtonC;
    if (m_recordInput) m_actRecorder.Update(dt);
    if (m_jumpHeld && m_scriptedPressCount == 0 && (!m_hasControl || !ActionHeld("buttonA"))) m_jumpHeld = false;
    if (m_flags.HasAnyFlag(kPlayerCond_DownToFall) && !m_scriptedInput[kScripted_DownHeld] &&
        (!m_hasControl || !ActionHeldOrPressed("down"))) {
        RequestState(kPlayerState_Fall);
    }
    m_attackHeldTimePrev = m_attackHeldTime;
    const bool attackHeld =
        m_scriptedInput[kScripted_AttackHeld] || ActionHeld("buttonB") || (!m_relicOnButtonC && ActionHeld("buttonC"));
    m_attackHeldTime = attackHeld ? m_attackHeldTime + dt : 0.0f;
    UpdateInputBuffers(dt);
    if (m_slideAllowed && !m_sliding) {
        if (m_moveFlags & kMove_OnIce) {
            m_doubleTapTimer = 0.0f;
            m_doubleTap = false;
        } else {
            const auto press = [this](f32 window) {
                if (m_doubleTapTimer == 0.0f) {
                    m_doubleTapTimer = window;
                    m_doubleTap = false;
                } else if ((m_doubleTapTimer > 0.0f) == (window > 0.0f)) {
                    m_doubleTap = true;
                    m_doubleTapTimer = window;
                } else {
                    m_doubleTapTimer = 0.0f;
                    m_doubleTap = false;
                }
            };
            if (IsRightPressed()) press(kPlayerDoubleTapWindow);
            if (IsLeftPressed()) press(-kPlayerDoubleTapWindow);
            if (m_doubleTapTimer != 0.0f) {
                const f32 before = m_doubleTapTimer;
                m_doubleTapTimer += before > 0.0f ? -dt : dt;
                if ((m_doubleTapTimer > 0.0f) != (before > 0.0f) || m_doubleTapTimer == 0.0f) {
                    m_doubleTapTimer = 0.0f;
                    m_doubleTap = false;
                }
            }
        }
    }
    UpdateHeroInput(dt);
    UpdateRelicSelection(dt);
    // The state requests of this frame; what was pending before them tells a new request apart.
    const bool hadRequest = m_state.IsStatePending();
    const int32 remembered = m_state.GetPendingState();
    ProcessRequests(dt);
    // Ladder grab.
    tbPhysicsComponentBox2D* ladder = LiveLadder();
    if (m_flags.HasAnyFlag(kPlayerCond_Ladder) && m_touchingLadder && ladder && m_ladderRegrabDelay <= 0.0f) {
        const f32 margin = (m_body && m_body->IsOnGround()) ? -m_collisionOffset.y - 0.1f : 0.0f;
        const bool up = IsHoldingUp();
        const bool down = IsHoldingDown();
        const bool grab = (up && !IsAtLadderTop()) || (down && !up && !IsBelowLadderBottom(margin) &&
                                                       !m_flags.HasAnyFlag(kPlayerCond_NoLadderDown));
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 at = GetPosition();
        if (grab && (!camera || camera->IsPointOnScreen(at.x, at.y, at.z, 0.25f, true)))
            RequestState(kPlayerState_Ladder);
    }
    ProcessRiseControl(dt);
    // Horizontal control knows whether this frame asked for a new state.
    const bool requestMade = m_state.IsStatePending() && (!hadRequest || m_state.GetPendingState() != remembered);
    ProcessHorizontal(requestMade, dt);
}

void Player::StepPassByRecorders(f32 dt) {
    tbControllerActRecorder* first = g_sessionManager.GetRecorder1();
    switch (g_sessionManager.GetPassByMode()) {
        case SessionManager::kPassBy_Record:
            if (!first || !first->IsRecording()) return;
            if (m_subWeaponType != m_prevSubWeaponType) {
                first->PushAct({first->GetRecordClock(), uint16(m_subWeaponType), uint16(kAct_SubWeapon)});
            }
            if (m_relicOnButtonC != m_prevRelicOnButtonC) {
                // The replay reads the binding back as a mask one above the save's binding word.
                first->PushAct(
                    {first->GetRecordClock(), uint16(g_saveRecord.uRelicInputType + 1u), uint16(kAct_RelicBinding)});
            }
            first->Update(dt);
            m_prevSubWeaponType = m_subWeaponType;
            return;
        case SessionManager::kPassBy_Race:
            if (first && first->IsPlaying()) first->Update(dt);
            return;
        case SessionManager::kPassBy_Test: {
            tbControllerActRecorder* recorder =
                m_playerIndex == 0 ? first : (m_playerIndex == 1 ? g_sessionManager.GetRecorder2() : nullptr);
            if (recorder && recorder->IsPlaying()) recorder->Update(dt);
            return;
        }
        default: return;
    }
}

void Player::ProcessRequests(f32) {
    const auto blocked = [this](uint32 bit) { return (m_blockedActions & bit) != 0; };
    const bool attack = IsAttackPressed() || (m_hasControl && m_attackBuffer > 0);
    const bool relicPress = IsRelicPressed() || (m_hasControl && m_relicBuffer > 0);
    if (m_flags.HasAnyFlag(kPlayerCond_Chest) && m_chestLink) {
        RequestState(kPlayerState_ChestRummage, true);
        return;
    }
    const bool jump =
        m_scriptedInput[kScripted_JumpPressed] || (m_hasControl && (ActionPressed("buttonA") || m_jumpBuffer > 0));
    if (m_flags.HasAnyFlag(kPlayerCond_Jump) && jump && !blocked(0x10)) {
        m_jumpBuffer = 0;
        RequestState(kPlayerState_Jump, true);
        if (m_contactType == kEntity_Lilypad) {
            if (JoltSource* pad = dynamic_cast<JoltSource*>(m_contactEntity.Get())) {
                pad->OnJumpedFrom();
                Jolt(pad->GetJoltSpeed(), pad->GetJoltTime());
            }
        }
        return;
    }
    if (m_flags.HasAnyFlag(kPlayerCond_Relic) && m_subWeaponType != 0 && m_subWeaponType != kNoSubWeapon &&
        relicPress && !blocked(0x4)) {
        if (GetHeroRow().Has(kHeroTrait_RelicNeedsMagic) && GetRelicCost() > m_magic) {
            m_relicBuffer = m_attackBuffer = 0;
            PlaySound(kPlayerSound_Refused);
        } else {
            UseSubWeapon(m_subWeaponType);
        }
        return;
    }
    const bool relicTakesAttack = GetHeroRow().Has(kHeroTrait_RelicOnAttack) && !m_relicOnButtonC && relicPress;
    if (m_flags.HasAnyFlag(kPlayerCond_Attack) && attack && !blocked(0x1) && !m_attacksBlocked) {
        if (relicTakesAttack) {
            m_relicBuffer = m_attackBuffer = 0;
        } else {
            StartAttack();
        }
        return;
    }
    if (m_attacksBlocked && m_flags.HasAnyFlag(kPlayerCond_Attack) && attack) {
        if (relicTakesAttack) {
            m_relicBuffer = m_attackBuffer = 0;
        } else {
            RequestState(kPlayerState_Shaken);
        }
        return;
    }
    if (m_flags.HasAnyFlag(kPlayerCond_Down) && IsHoldingDown() && !blocked(0x2)) {
        if (StartDownThrust()) return;
    }
    if (m_flags.HasAnyFlag(kPlayerCond_Attack) && !blocked(0x8) && !m_scriptedInput[kScripted_AttackHeld]) {
        const bool stillHeld = m_hasControl && (ActionHeld("buttonB") || (!m_relicOnButtonC && ActionHeld("buttonC")));
        if (!stillHeld && m_attackHeldTimePrev > 0.0f && m_hasControl && TryChargedAttack(m_attackHeldTimePrev)) return;
    }
    if (m_flags.HasAnyFlag(kPlayerCond_RunStart) && (IsHoldingLeft() || IsHoldingRight())) {
        RequestState(kPlayerState_Run);
        m_flags.SetFlags(kPlayerCond_RunControl);
    }
}

void Player::ProcessRiseControl(f32 dt) {
    if (!m_flags.HasAnyFlag(kPlayerCond_RiseControl) || !m_body) {
        m_jumpHoldTime = m_hoverTime = 0.0f;
        return;
    }
    f32 rise = m_airJumpCount > 0 ? m_move.airJumpSpeed : m_move.jumpSpeed;
    f32 cap = m_move.maxRiseSpeed;
    f32 minHold = m_move.jumpMinHold;
    f32 maxHold = m_move.jumpMaxHold;
    if (m_moveFlags & kMove_WaterJump) {
        rise = m_move.bounceJumpSpeed;
        cap = m_move.bounceRiseSpeed;
        minHold = m_move.bounceMinHold;
        maxHold = m_move.bounceMaxHold;
    } else if (m_moveFlags & kMove_InWater) {
        rise = m_move.bounceJumpSpeed;
        cap = m_move.bounceRiseSpeed;
    } else if (m_moveFlags & 0x20u) {
        rise = cap = kPlayerDeepJumpSpeed;
        minHold = maxHold = kDeepJumpHold;
    }
    if (g_sessionManager.IsFlagSet(kFlag_HighJump)) {
        maxHold *= 1.33f;
        rise *= 1.33f;
    }
    if (g_sessionManager.IsFlagSet(kFlag_HigherJump)) {
        maxHold *= 2.0f;
        rise *= 2.0f;
    }
    m_jumpHoldTime += dt;
    if (m_body->IsTouchingCeiling() && m_jumpHoldTime < maxHold) m_jumpHoldTime = maxHold + kInputFrame;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    if (m_jumpHoldTime <= minHold || (m_jumpHoldTime < maxHold && m_jumpHeld)) {
        if (v.y < rise) v.y = rise;
    } else if (v.y > cap) {
        v.y = cap;
    }
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
}

void Player::ProcessHorizontal(bool requestMade, f32 dt) {
    const bool left = IsHoldingLeft();
    const bool right = IsHoldingRight();
    if (m_flags.HasAnyFlag(kPlayerCond_RunControl)) {
        f32 accel = m_move.runAccel;
        if (GetHeroRow().Has(kHeroTrait_SlideRun) && m_hasControl && m_slideTime > 0.0f)
            accel = m_move.slideSpeedScale / 14.0f * 60.0f;
        const bool iceRule = (m_moveFlags & kMove_OnIce) && m_flags.HasAnyFlag(kPlayerCond_Running) && m_hasControl;
        if (iceRule) accel *= 0.5f;
        if (m_sliding) {
            m_speedX += (IsFacingRight() ? accel : -accel) * dt;
        } else if (right || left) {
            const f32 dir = right ? 1.0f : -1.0f;
            const bool facingAway = right ? !IsFacingRight() : IsFacingRight();
            if (facingAway && m_speedX * dir <= -kSkidSpeed) {
                if (m_flags.HasAnyFlag(kPlayerCond_Skid) && !iceRule && !requestMade)
                    RequestState(kPlayerState_Skid, true);
            } else if (m_state.GetState() != kPlayerState_Skid) {
                if (facingAway) m_turnSpeed = m_speedX;
                if (!m_flags.HasAnyFlag(kPlayerCond_NoTurn)) {
                    if (right)
                        FaceRight();
                    else
                        FaceLeft();
                }
            }
            if (!m_hasControl) {
                m_speedX = dir * m_move.maxRunSpeed;
                m_turnSpeed = m_slideTime = 0.0f;
            } else {
                m_speedX += dir * accel * dt;
            }
        }
        f32 limit = m_move.maxRunSpeed > m_move.slideSpeedScale * m_slideTime ? m_move.maxRunSpeed
                                                                              : m_move.slideSpeedScale * m_slideTime;
        if (m_flags.HasAnyFlag(kPlayerCond_Slow)) limit = kSlowLimit;
        m_speedX = ClampF(m_speedX, -limit, limit);
        if (!iceRule && m_body) m_body->AddMovementX(m_speedX);
        return;
    }
    if (!m_flags.HasAnyFlag(kPlayerCond_AirControl)) return;
    f32 target = m_move.maxRunSpeed;
    if (m_sliding && m_move.slideSpeedScale * m_slideTime > target) target = m_move.slideSpeedScale * m_slideTime;
    if (!m_sliding) {
        if (m_keepMomentum) {
            if (left || right) {
                const f32 dir = right ? 1.0f : -1.0f;
                const bool away = right ? !IsFacingRight() : IsFacingRight();
                m_speedX = ClampF(m_speedX + dir * m_move.runAccel * dt * (away ? 2.0f : 1.0f), -target, target);
            } else {
                DecelerateX(m_move.runDecel * dt);
            }
        } else {
            m_speedX = left ? -target : (right ? target : 0.0f);
        }
        if (!m_flags.HasAnyFlag(kPlayerCond_NoTurn)) {
            if (left)
                FaceLeft();
            else if (right)
                FaceRight();
        }
    } else {
        m_speedX = IsFacingRight() ? target : -target;
        if (!m_flags.HasAnyFlag(kPlayerCond_NoTurn)) {
            if (left)
                FaceLeft();
            else if (right)
                FaceRight();
        }
    }
    f32 speed = m_speedX;
    if (m_fadeStartX != 0.0f && m_velocityFade.GetFadeX() >= 0.5f) speed = 0.0f;
    if (m_flags.HasAnyFlag(kPlayerCond_Slow)) speed = ClampF(speed, -kSlowLimit, kSlowLimit);
    if (m_body) m_body->AddMovementX(speed);
}

void Player::UpdateRelicSelection(f32) {
    if (SaveManager::GetSaveData().uRelicQuickSelect == 0 || !HasAnySubWeapon(false) || m_relicSelectLocked) return;
    if (m_exchangePlayer || tbGameFlow::IsChangingState() || !m_controller) return;
    int32 first = 1, last = 10, tries = 14;
    switch (g_saveSlot.uPlayerType) {
        case kPlayerType_Devove:
            if (SaveManager::GetSaveData().uAlchemyQuickSelect != 0) return;
            first = 93, last = 101, tries = 9;
            break;
        case kPlayerType_Devedid: first = 13, last = 24, tries = 13; break;
        case kPlayerType_Zova: first = 25, last = 34, tries = 13; break;
        default: break;
    }
    const auto cycle = [&](bool forward, const char* other) {
        if (m_controller->ActionHeldTimeOrPressed(other) > 0.0f) {
            if (m_subWeaponType != 0) {
                PlaySound(kSound_RelicClear);
                SetSubWeapon(0, false, false, true);
            }
            return;
        }
        int32 number = m_subWeaponType;
        for (int32 i = 0; i < tries; ++i) {
            if (forward) {
                number = (number == 0 || number > last || number + 1 > last) ? first : number + 1;
            } else {
                number = (number == 0 || number == first || number - 1 < 1 || number < first) ? last : number - 1;
            }
            if (HasSubWeapon(number)) {
                if (number != m_subWeaponType) {
                    PlaySound(kSound_RelicNext);
                    SetSubWeapon(number, false, false, true);
                }
                return;
            }
        }
    };
    if (m_controller->ActionPressed("buttonR") > 0.0f) {
        cycle(true, "buttonL");
    } else if (m_controller->ActionPressed("buttonL") > 0.0f) {
        cycle(false, "buttonR");
    }
    SelectRelicByKey(first);
}

void Player::SelectRelicByKey(int32 first) {
    if (!m_controller->AnyKeyPressed()) return;
    const int32 before = m_subWeaponType;
    // The number row picks the range's first ten, later keys winning.
    for (int32 i = 0; i < kRelicKeyCount; ++i) {
        if (m_controller->GetKeyDown(kRelicKeyFirst + i) > 0.0f) SetSubWeapon(first + i, true, false, true);
    }
    if (m_subWeaponType == before) {
        if (m_controller->GetKeyDown(kRelicKeyTenth) > 0.0f) {
            SetSubWeapon(first + 9, true, false, true);
        } else if (m_controller->GetKeyDown(kRelicKeyEleventh) > 0.0f) {
            SetSubWeapon(first + 10, true, false, true);
        } else if (m_controller->GetKeyDown(kRelicKeyTwelfth) > 0.0f) {
            SetSubWeapon(first + 11, true, false, true);
        } else if (m_controller->GetKeyDown(kRelicKeyClear) > 0.0f && m_subWeaponType != 0) {
            SetSubWeapon(0, false, false, true);
            PlaySound(kSound_RelicDirect);
        }
    }
    if (m_subWeaponType != before && m_subWeaponType != 0) PlaySound(kSound_RelicDirect);
}
