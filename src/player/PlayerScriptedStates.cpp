// The scripted and level-object states of the player base: the level-clear celebration, chests
// and presented items, being grabbed or held, flip doors, being flung and squeezed, the
// catapult, camp fires, the cutscene hold, poses and the room-transition and relocation pauses.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPickup.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"
#include "player/PlayerChest.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

Player::ScriptedPickupHooks Player::s_scriptedPickupHooks;

namespace {

constexpr f32 kPlayerScriptedStatesCelebrateTime = 2.0f;
constexpr f32 kChallengeCelebrateTime = 0.01f;
constexpr f32 kRummageTime = 1.4f;
constexpr f32 kPresentTime = 1.2f, kHeldUpTime = 2.5f;
constexpr f32 kDoorWaitTime = 2.5f;
constexpr f32 kFlingSpeed = 42.0f, kFlingStraightReach = 4.8f;
constexpr uint32 kSqueezeMask = kPhysMask_Solid;
constexpr uint32 kPlayerCategory = kPhysCategory_Player;
constexpr f32 kSqueezeHold = 0.2f;
constexpr f32 kFarDropLower = 64.0f;
constexpr f32 kCatapultPassAbove = 3.2f;
constexpr int32 kFarCatapultMode = 5;
constexpr f32 kPlayerScriptedStatesShakeTime = 0.075f, kPlayerScriptedStatesShakeReach = 0.1f;
constexpr f32 kPlayerScriptedStatesLungeTime = 0.2f, kPlayerScriptedStatesLungeSpeed = 3.0f,
              kPlayerScriptedStatesLungeEnd = 2.0f;
constexpr int32 kWaitHiddenFrames = 3;
/// The item a present-drop shows before the presenter names it: the id of the character "0".
constexpr int32 kPresentPlaceholderItem = '0';
constexpr int32 kPlayerScriptedStatesSound_Rummage = 153, kPlayerScriptedStatesSound_Take = 154,
                kPlayerScriptedStatesSound_DoorOut = 163, kPlayerScriptedStatesSound_Lunge = 193;
constexpr int32 kSound_CatapultDrop = 339, kSound_CatapultLand = 306;

PlayerChest* AsChest(tbActor* actor) { return dynamic_cast<PlayerChest*>(actor); }

/// A character body moves by its own velocity, a plain body by the rigid body's.
tbVector3 VelocityOf(const tbPhysicsComponentBox2D* body) { return tbPhysicsUtils::GetBodyVelocity(body); }

void SetBodyVelocityTo(tbPhysicsComponentBox2D* body, const tbVector3& v) { tbPhysicsUtils::SetBodyVelocity(body, v); }

void SetBodyVelocityX(tbPhysicsComponentBox2D* body, f32 x) {
    tbVector3 v = VelocityOf(body);
    v.x = x;
    SetBodyVelocityTo(body, v);
}

void SetBodyVelocityY(tbPhysicsComponentBox2D* body, f32 y) {
    tbVector3 v = VelocityOf(body);
    v.y = y;
    SetBodyVelocityTo(body, v);
}

}  // namespace

bool Player::IsScriptedStateId(int32 state) {
    return (state >= kPlayerState_Celebrate && state <= kPlayerState_ScriptHold) || state == kPlayerState_Lunge ||
           state == kPlayerState_PoseIntro || state == kPlayerState_WaitHidden || state == kPlayerState_Relocate;
}

f32 Player::GetCelebrateTime() const {
    if (g_currentEnv && g_currentEnv->IsModeChallenge()) return kChallengeCelebrateTime;
    const f32 own = GetHeroRow().celebrateTime;
    return own > 0.0f ? own : kPlayerScriptedStatesCelebrateTime;
}

void Player::SetDisplacerSolid(bool solid) {
    m_displacer.SetMode(solid ? ProximityDisplacerListener::kMode_Stand : ProximityDisplacerListener::kMode_Push);
}

void Player::HideSprite(bool hidden) {
    if (m_anim) m_anim->SetVisible(!hidden);
}

bool Player::ScriptedAnimDone(const char* name) const {
    return !m_anim || !m_anim->IsPlaying(name) || m_anim->HasFinished(name);
}

void Player::ShakeSpriteOnPresses() {
    if (!m_anim) return;
    const bool pressed = IsHoldingLeft() || IsHoldingRight() || IsHoldingUp() || IsDownHeld();
    if (pressed) m_shakeTimer = kPlayerScriptedStatesShakeTime;
    tbVector3 offset = m_anim->GetOffset();
    if (m_shakeTimer > 0.0f) {
        m_shakeTimer -= m_state.GetDeltaTime();
        offset.x =
            (m_shakeTimer * 997.0f - std::floor(m_shakeTimer * 997.0f)) * 2.0f * kPlayerScriptedStatesShakeReach -
            kPlayerScriptedStatesShakeReach;
    } else {
        offset.x = 0.0f;
    }
    m_anim->SetOffset(offset);
}

void Player::HoldAt(const tbVector3& point) {
    m_scriptTarget = point;
    m_flags.ClearFlags(kCondition_ForcedStateMask);
    m_state.SetState(kPlayerState_HeldInPlace, true);
}

void Player::EnterBarrel(const tbVector3& target) { HoldAt(target); }

void Player::LaunchFromBarrel() { m_state.SetState(kPlayerState_FlungToPoint, true); }

void Player::StartRelocate(const tbVector3& target, f32 delay, bool faceLeft) {
    m_relocateTarget = target;
    m_relocateDelay = delay;
    m_relocateFaceLeft = faceLeft;
    m_forcedState = kPlayerState_Relocate;
    m_state.SetState(kPlayerState_Relocate);
}

void Player::SitAtCampfire() {
    m_flags.ClearFlags(0x4u);
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    m_state.SetState(kPlayerState_CampfireSit);
}

void Player::SleepAtCampfire() {
    m_flags.ClearFlags(0x4u);
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    m_state.SetState(kPlayerState_CampfireSleep);
}

void Player::EnterScriptedState(int32 state) {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kPlayerState_Celebrate: EnterCelebrate(); break;
        case kPlayerState_HoldingReriruVovade: PlayAnim("holdingReriruVovade1", -1, 1.0f, 1); break;
        case kPlayerState_ChestRummage: EnterChestRummage(facing); break;
        case kPlayerState_ChestPresent: EnterChestPresent(); break;
        case kPlayerState_ThrownBack:
            SetDisplacerSolid(true);
            PlayAnim("getHit", 1, 1.0f, 1);
            m_speedX = (g_sessionManager.IsCoop() ? -12.0f : -9.0f) * facing;
            SetBodyVelocityTo(m_body, tbVector3(m_speedX, 14.0f, 0.0f));
            m_chestLink = nullptr;
            m_scriptChest.Set(nullptr);
            break;
        case kPlayerState_PresentDrop: EnterPresentDrop(facing); break;
        case kPlayerState_TakePresented: {
            PlaySound(kPlayerScriptedStatesSound_Take);
            tbActor* pickup = m_presentPickup.Get();
            if (pickup && s_scriptedPickupHooks.setPickupItem)
                s_scriptedPickupHooks.setPickupItem(pickup, m_presentArg);
            if (gkEnvPickup* p = dynamic_cast<gkEnvPickup*>(pickup)) p->TryCollectBy(this);
            break;
        }
        case kPlayerState_PresentItem:
            PlayAnim("presentItem", 1, 1.0f, 1);
            SetDisplacerSolid(true);
            break;
        case kPlayerState_UseItemHeld:
            PlayAnim("useItemHeld", -1, 1.0f, 1);
            SetDisplacerSolid(true);
            break;
        case kPlayerState_Grabbed:
        case kPlayerState_DoorWait:
        case kPlayerState_DoorHidden:
        case kPlayerState_DoorFollow:
        case kPlayerState_DoorFlop: EnterDoorState(state); break;
        case kPlayerState_HeldInPlace:
            PlayAnim("idle", 1, 1.0f, 1);
            StopBody();
            SetBodyGravity(0.0f);
            break;
        case kPlayerState_FlungToPoint: EnterFlungToPoint(); break;
        case kPlayerState_Squeezed:
            m_flags.SetFlagWord(0x4000000u);
            m_stateTimer = 0.0f;
            break;
        case kPlayerState_CatapultFlight:
        case kPlayerState_CatapultFling:
        case kPlayerState_CatapultFlingFar: EnterCatapultFlight(state, facing); break;
        case kPlayerState_CatapultDrop:
        case kPlayerState_CatapultDropFar: EnterCatapultDrop(state, camera); break;
        case kPlayerState_CatapultLand:
        case kPlayerState_CatapultLandFar: EnterCatapultLand(state); break;
        case kPlayerState_CampfireSit:
        case kPlayerState_CampfireSleep: EnterCampfireSit(state); break;
        case kPlayerState_ScriptHold:
            SetBodyGravity(m_gravity);
            m_displacer.SetEnabled(false);
            ResetAttackMask();
            ResetTeamMask();
            break;
        case kPlayerState_Lunge: m_flags.SetFlagWord(0); break;
        case kPlayerState_PoseIntro: PlayAnim("poseIntro", 1, 1.0f, 1); break;
        case kPlayerState_WaitHidden:
            HideSprite(true);
            m_flags.SetFlagWord(0);
            m_waitFrames = 0;
            break;
        case kPlayerState_Relocate:
            Deactivate();
            HideSprite(true);
            m_flags.SetFlagWord(0);
            SetPosition(m_relocateTarget, false);
            m_forcedState = -1;
            break;
        default: break;
    }
}

// The hero shows what the chest held, held up or presented, and receives it.
void Player::EnterChestPresent() {
    PlayerChest* chest = AsChest(m_scriptChest.Get());
    PlayAnim(chest && chest->PresentsHeldUp() ? "useItemHeld" : "presentItem",
             chest && chest->PresentsHeldUp() ? -1 : 1, 1.0f, 1);
    if (chest) chest->GiveContent(this);
    m_chestLink = nullptr;
    SetDisplacerSolid(true);
}

// Grabbed or passing a door the hero is hidden; the flip door shows its flop.
void Player::EnterDoorState(int32 state) {
    switch (state) {
        case kPlayerState_Grabbed:
            PlayAnim("idle", 1, 1.0f, 1);
            EndInvulnerability();
            HideSprite(true);
            break;
        case kPlayerState_DoorWait:
            PlayAnim("idle", 1, 1.0f, 1);
            HideSprite(true);
            m_invulnBlinkTime = 0.0f;
            break;
        case kPlayerState_DoorHidden: HideSprite(true); break;
        case kPlayerState_DoorFollow:
            HideSprite(true);
            m_displacer.SetEnabled(false);
            m_invulnBlinkTime = 0.0f;
            break;
        case kPlayerState_DoorFlop: PlayAnim("flipDoorFlop", 1, 1.0f, 1); break;
        default: break;
    }
}

// The catapult flings the hero up, ahead or far to the right, passing through everything.
void Player::EnterCatapultFlight(int32 state, f32 facing) {
    switch (state) {
        case kPlayerState_CatapultFlight:
            PlayAnim("catapultFling", -1, 1.0f, 1);
            if (m_body) {
                SetBodyVelocityTo(m_body, tbVector3(0.0f, 40.0f, 0.0f));
                m_body->SetCollisionFilter(0, 0);
            }
            SetBodyGravity((g_sessionManager.IsCoop() ? 0.6f : 0.5f) * m_gravity);
            break;
        case kPlayerState_CatapultFling:
            PlayAnim("catapultFling", -1, 1.0f, 1);
            if (m_body) {
                SetBodyVelocityTo(m_body, tbVector3(100.0f * facing, 100.0f, 0.0f));
                m_body->SetCollisionFilter(0, 0);
            }
            break;
        case kPlayerState_CatapultFlingFar:
            PlayAnim("catapultFling", -1, 1.0f, 1);
            if (IsFacingLeft()) FlipFacing();
            if (m_body) {
                SetBodyVelocityTo(m_body, tbVector3(80.0f, 120.0f, 0.0f));
                m_body->SetCollisionFilter(0, 0);
            }
            SetInputEnabled(true);
            break;
        default: break;
    }
}

void Player::EnterCelebrate() {
    m_celebratePending = m_celebrateRequested = false;
    PlayAnim("celebrate", -1, 1.0f, 1);
    if (IsFacingLeft()) FlipFacing();
    if (g_currentEnv && g_currentEnv->IsModeChallenge()) {
        if (gkEnvChallenge* challenge = g_currentEnv->GetChallengeManager()) challenge->ShowClear();
    }
    if (m_celebrateEndsLevel && g_currentEnv) g_currentEnv->OnLevelExit();
    if (m_combat.GetHealth() < 1.0f) m_combat.SetHealth(g_saveSlot.uPlayerType == kPlayerType_Zova ? 2.0f : 1.0f);
    StopBody();
    m_speedX = 0.0f;
}

void Player::EnterChestRummage(const f32 facing) {
    m_scriptChest.Set(m_chestLink);
    PlayerChest* chest = AsChest(m_chestLink);
    if (!chest) {
        // Nothing to open (the chest went, or the link is not a chest): back to Idle.
        tbLog("Player %d: a chest rummage without a chest ends at once\n", m_playerIndex);
        m_state.SetState(kPlayerState_Idle);
        return;
    }
    PlayAnim("chestRummage", -1, 1.0f, 1);
    SetDisplacerSolid(true);
    chest->BeginOpen(this);
    {
        const f32 back = GetHeroRow().chestStepBack;
        tbVector3 at = GetPosition();
        at.x -= back * facing;
        SetPosition(at, false);
    }
    SetBodyGravity(0.0f);
    m_speedX = 0.0f;
    PlaySound(kPlayerScriptedStatesSound_Rummage);
}

void Player::EnterPresentDrop(const f32 facing) {
    PlayAnim("presentItem", 1, 1.0f, 1);
    const tbVector3 offset =
        GetHeroRow().Has(kHeroTrait_PresentsAbove) ? tbVector3(0.8f * facing, 2.2f, 0.0f) : GetThrowVelocity(false);
    tbActor* pickup =
        s_scriptedPickupHooks.makePresentPickup
            ? s_scriptedPickupHooks.makePresentPickup(GetEnv(), GetPosition() + offset, kPresentPlaceholderItem)
            : nullptr;
    if (!pickup) tbLog("Player %d: no pickup to present\n", m_playerIndex);
    m_presentPickup.Set(pickup);
    SetDisplacerSolid(true);
}

void Player::EnterFlungToPoint() {
    PlayAnim("jumpRise", 1, 1.0f, 1);
    m_spriteDepth = 4.0f;
    if (m_body) m_body->SetCollisionFilter(0, 0);
    SetBodyGravity(0.0f);
    const tbVector3 d = m_scriptTarget - GetPosition();
    tbVector3 direction;
    if (std::fabs(d.x) <= kFlingStraightReach) {
        direction = tbVector3(0.0f, d.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
    } else {
        if ((d.x < 0.0f) != IsFacingLeft()) FlipFacing();
        direction = tbVector3(d.x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
    }
    SetBodyVelocityTo(m_body, direction * kFlingSpeed);
}

void Player::EnterCatapultDrop(int32 state, tbGameCamera* camera) {
    const bool far = state == kPlayerState_CatapultDropFar;
    PlayAnim("catapultFall", -1, 1.0f, 1);
    m_catapultStart = GetPosition();
    if (far) {
        m_catapultLand = GetPosition();
        if (m_catapultMode != kFarCatapultMode) m_catapultLand.y -= kFarDropLower;
        m_respawnPoint = m_catapultLand;
    }
    const f32 view = camera ? camera->GetViewHeight() : 0.0f;
    SetPosition(GetPosition() + tbVector3(0.0f, 4.0f * view, 0.0f), false);
    SetBodyGravity(0.0f);
    if (m_body) {
        m_body->SetCollisionFilter(0, 0);
        SetBodyVelocityY(m_body, -70.0f);
        if (far) SetBodyVelocityX(m_body, 0.0f);
    }
    if (far && m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, -3.2f, o.z - 15.0f));
    }
    PlaySound(kSound_CatapultDrop);
}

void Player::EnterCatapultLand(int32 state) {
    PlayAnim("catapultLand", 1, 1.0f, 1);
    SetBodyGravity(m_gravity);
    if (state == kPlayerState_CatapultLand) SetDisplacerSolid(true);
    m_shakeTimer = 0.0f;
    if (state == kPlayerState_CatapultLandFar && m_anim) {
        const tbVector3 o = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(o.x, o.y, o.z + 15.0f));
    }
}

void Player::EnterCampfireSit(int32 state) {
    PlayAnim(state == kPlayerState_CampfireSit ? "campfireSit" : "campfireSleep", -1, 1.0f, 1);
    SetBodyGravity(m_gravity);
    m_displacer.SetEnabled(false);
    ResetAttackMask();
    ResetTeamMask();
    if (state == kPlayerState_CampfireSleep) {
        m_shakeTimer = 0.0f;
        EndInvulnerability();
        AlignSpriteToBody();
        m_spriteDepth = 1.2f;
    }
}

void Player::UpdateScriptedState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kPlayerState_Celebrate:
            if (m_state.PassedTime(GetCelebrateTime()) && m_celebrateEndsLevel && m_celebrateFlag) BankLevelMoney();
            break;
        case kPlayerState_ChestRummage: UpdateChestRummage(t); break;
        case kPlayerState_ThrownBack:
            if (m_body && m_body->IsOnGround() && VelocityOf(m_body).y <= 0.0f) {
                StopBody();
                m_state.SetState(kPlayerState_Idle);
            }
            break;
        case kPlayerState_TakePresented:
            if (t >= kPresentTime) m_state.SetState(kPlayerState_Idle);
            break;
        case kPlayerState_ChestPresent:
        case kPlayerState_PresentItem:
        case kPlayerState_UseItemHeld: {
            const bool heldUp = m_anim && m_anim->IsPlaying("useItemHeld");
            if (t >= (heldUp ? kHeldUpTime : kPresentTime)) m_state.SetState(kPlayerState_Idle);
            break;
        }
        case kPlayerState_DoorWait:
            if (m_state.PassedTime(kDoorWaitTime)) {
                PlaySound(kPlayerScriptedStatesSound_DoorOut);
                m_state.SetState(kPlayerState_DoorHidden);
            }
            break;
        case kPlayerState_DoorHidden:
        case kPlayerState_DoorFollow: {
            const f32 lift = (m_body ? m_body->GetHalfExtents().y : 0.0f) + 0.00075f;
            SetPosition(m_scriptTarget + tbVector3(0.0f, lift, 0.0f), false);
            StopBody();
            break;
        }
        case kPlayerState_DoorFlop:
            if (ScriptedAnimDone("flipDoorFlop")) m_state.SetState(kPlayerState_Idle);
            break;
        case kPlayerState_Squeezed: UpdateSqueezed(); break;
        case kPlayerState_CatapultFlight:
            if (m_body && VelocityOf(m_body).y <= 0.0f && m_body->IsOnGround()) m_state.SetState(kPlayerState_Fall);
            break;
        case kPlayerState_CatapultDrop:
        case kPlayerState_CatapultDropFar: UpdateCatapultDrop(state); break;
        case kPlayerState_CatapultLand:
        case kPlayerState_CatapultLandFar: UpdateCatapultLand(state); break;
        case kPlayerState_CampfireSleep: ShakeSpriteOnPresses(); break;
        case kPlayerState_Lunge: UpdateScriptedLunge(t); break;
        case kPlayerState_PoseIntro:
            if (m_anim && m_anim->IsPlaying("poseIntro") && ScriptedAnimDone("poseIntro"))
                PlayAnim("pose", -1, 1.0f, 1);
            if (m_anim && m_anim->IsPlaying("pose") && !IsDownHeld()) m_state.SetState(kPlayerState_Idle);
            break;
        case kPlayerState_WaitHidden: UpdateWaitHidden(); break;
        case kPlayerState_Relocate: UpdateRelocate(t); break;
        default: break;
    }
}

void Player::UpdateChestRummage(f32 t) {
    PlayerChest* chest = AsChest(m_scriptChest.Get());
    if (!chest) {
        m_state.SetState(kPlayerState_Idle);
        return;
    }
    if (t < kRummageTime) return;
    if (chest->HasPresentableContent()) {
        m_state.SetState(kPlayerState_ChestPresent);
    } else if (chest->ThrowsBack()) {
        m_state.SetState(kPlayerState_ThrownBack);
    } else {
        m_state.SetState(kPlayerState_Idle);
    }
}

void Player::UpdateSqueezed() {
    if (!m_body) return;
    if (m_stateTimer <= 0.0f) {
        if (m_body->GetMaskBits() == 0) {
            tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
            const tbVector3 half = m_body->GetHalfExtents();
            if (!world ||
                !world->QueryShape(tbShape(GetPosition(), half.x, half.y, half.z), kSqueezeMask, 0, false, 0)) {
                RestoreCollisionFilter();
            }
        } else if (m_body->GetContactFlags() != 0) {
            m_stateTimer = kSqueezeHold;
            StopBody();
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(10.0f, 0.3f);
        }
        return;
    }
    m_stateTimer -= m_state.GetDeltaTime();
    if (m_stateTimer <= 0.0f) {
        const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
        SetBodyVelocityTo(m_body, tbVector3(-4.0f * facing, 15.0f, 0.0f));
        m_state.SetState(kPlayerState_Stagger);
    }
}

void Player::UpdateCatapultDrop(int32 state) {
    if (!m_body) return;
    const bool far = state == kPlayerState_CatapultDropFar;
    const f32 landY = far ? m_catapultLand.y : m_catapultStart.y;
    if (!m_body->IsOnGround()) {
        if (m_body->GetMaskBits() == 0 && GetPosition().y <= landY + kCatapultPassAbove) {
            m_body->SetCollisionFilter(kPlayerCategory, kBodyMask);
        }
        return;
    }
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(9.0f, 0.3f);
    m_state.SetState(far ? kPlayerState_CatapultLandFar : kPlayerState_CatapultLand);
    SetBodyVelocityY(m_body, 0.0f);
    if (far) SetBodyVelocityX(m_body, 0.0f);
    ApplyGravity();
    PlaySound(kSound_CatapultLand);
}

void Player::UpdateCatapultLand(int32 state) {
    if (m_anim && m_anim->IsPlaying("catapultLand") && ScriptedAnimDone("catapultLand")) {
        if (state == kPlayerState_CatapultLand) m_flags.SetFlagWord(0x8u);
        PlayAnim("catapultOnGround", -1, 1.0f, 1);
    }
    if (m_anim && m_anim->IsPlaying("catapultOnGround")) {
        ShakeSpriteOnPresses();
        if (state == kPlayerState_CatapultLandFar && m_catapultMode == kFarCatapultMode && IsJumpPressed()) {
            m_state.SetState(kPlayerState_Jump);
        }
    }
}

void Player::UpdateScriptedLunge(f32 t) {
    if (t < kPlayerScriptedStatesLungeTime && m_body)
        m_body->AddMovementX((IsFacingRight() ? 1.0f : -1.0f) * kPlayerScriptedStatesLungeSpeed *
                             m_state.GetDeltaTime());
    if (m_state.PassedTime(kPlayerScriptedStatesLungeTime)) PlaySound(kPlayerScriptedStatesSound_Lunge);
    if (t >= kPlayerScriptedStatesLungeEnd || (t > 0.0f && ScriptedAnimDone("lunge")))
        m_state.SetState(kPlayerState_Idle);
}

void Player::UpdateWaitHidden() {
    // The pause lasts while the room moves; three frames after, the player comes back.
    const bool moving = g_currentEnv && g_currentEnv->IsRoomTransitionRunning();
    if (moving) return;
    if (++m_waitFrames < kWaitHiddenFrames) return;
    StopBody();
    m_speedX = 0.0f;
    HideSprite(false);
    m_state.SetState(m_resumeState);
    m_keptTransitionGravity = m_resumeState == kPlayerState_Ladder ? 0.0f : m_gravity;
    if (m_resumeState == kPlayerState_Run) {
        PlayAnim("runLoop", -1, 1.0f, 1);
    } else if (m_resumeState != kPlayerState_Ladder) {
        PlayAnim("fall", -1, 1.0f, 1);
    }
}

void Player::UpdateRelocate(f32 t) {
    HideSprite(true);
    m_flags.SetFlagWord(0);
    if (t < m_relocateDelay) return;
    if (m_relocateFaceLeft != IsFacingLeft()) FlipFacing();
    m_state.SetState(kPlayerState_Idle);
    HideSprite(false);
    Activate();
}

void Player::ExitScriptedState(int32 leaving, int32 entering) {
    switch (leaving) {
        case kPlayerState_ChestRummage:
            if (entering == kPlayerState_ChestPresent) break;
            [[fallthrough]];
        case kPlayerState_ChestPresent:
            SetDisplacerSolid(false);
            SetBodyGravity(m_gravity);
            m_chestLink = nullptr;
            m_scriptChest.Set(nullptr);
            if (m_invulnTime < 0.1f) m_invulnTime = 0.1f;
            break;
        case kPlayerState_ThrownBack:
        case kPlayerState_PresentDrop:
        case kPlayerState_PresentItem:
        case kPlayerState_UseItemHeld: SetDisplacerSolid(false); break;
        case kPlayerState_Grabbed: HideSprite(false); break;
        case kPlayerState_DoorWait:
        case kPlayerState_DoorHidden:
            if (entering == kPlayerState_DoorWait || entering == kPlayerState_DoorHidden) break;
            [[fallthrough]];
        case kPlayerState_DoorFollow:
            if (m_body) m_body->SetCollisionFilter(kPlayerCategory, kBodyMask);
            m_spriteDepth = 1.0f;
            HideSprite(false);
            if (leaving == kPlayerState_DoorFollow) m_displacer.SetEnabled(true);
            break;
        case kPlayerState_HeldInPlace: SetBodyGravity(m_gravity); break;
        case kPlayerState_FlungToPoint:
            if (entering == kPlayerState_Squeezed) break;
            [[fallthrough]];
        case kPlayerState_Squeezed:
            SetBodyGravity(m_gravity);
            AlignSpriteToBody();
            RestoreCollisionFilter();
            m_spriteDepth = 1.0f;
            break;
        case kPlayerState_CatapultLand:
            SetDisplacerSolid(false);
            AlignSpriteToBody();
            break;
        case kPlayerState_CatapultLandFar:
            if (m_catapultMode != kFarCatapultMode) MakeLayersPassable();
            AlignSpriteToBody();
            break;
        case kPlayerState_CampfireSleep:
            if (m_sleepBubble) {
                RemoveComponent(m_sleepBubble);
                delete m_sleepBubble;
                m_sleepBubble = nullptr;
            }
            [[fallthrough]];
        case kPlayerState_CampfireSit:
            AlignSpriteToBody();
            m_spriteDepth = 1.0f;
            m_displacer.SetEnabled(true);
            break;
        case kPlayerState_ScriptHold: m_displacer.SetEnabled(true); break;
        default: break;
    }
}
