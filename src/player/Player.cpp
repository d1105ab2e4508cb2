#include "player/Player.h"

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbGameCamera.h"

namespace {

/// The contact bits a script clears when it takes a player over.
constexpr uint32 kContactFlags = 0x470u;
/// The bits a celebration and a scripted hit clear.
constexpr uint32 kStatusFlags = 0x80000c7fu;
/// Cleared by the campfire and catapult poses.
constexpr uint32 kFlag_Four = 0x4u;
constexpr uint32 kScriptedHitFlag = 0x8u;
constexpr uint32 kBattleHitFlag = 0x400u;
/// Leaves a script flag as it is.
constexpr int32 kFlag_KeepScriptFlag = 107;
constexpr int32 kBattleWordVersus = 1;
constexpr f32 kCelebrateBelowView = 4.8f;
constexpr f32 kCelebrateTime = 4.0f;
constexpr f32 kFancyCelebrateTime = 8.0f;
constexpr f32 kAlchemistFancyCelebrateTime = 11.0f;
constexpr f32 kChallengeCelebrateCut = 2.0f;
constexpr int32 kBaseMagic = 30;
constexpr int32 kMagicPerUpgrade = 10;
constexpr int32 kMaxMagicLimit = 200;
constexpr uint32 kPlayerCategory = 8u;
constexpr uint32 kPlayerMask = 35559u;
constexpr uint32 kGhostMask = 0x140u;

/// A character body moves by its own velocity; a plain body by the rigid body's.
void SetBodyVelocity(tbPhysicsComponentBox2D* body, const tbVector3& v) {
    if (!body) return;
    body->SetLinearVelocity(v);
    if (tbPhysicsCharacterBox2D::IsCharacter(body)) static_cast<tbPhysicsCharacterBox2D*>(body)->SetVelocity(v);
}

}  // namespace

Player::Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex)
    : tbActor(env, spawnPoint), m_state(this), m_flags(nullptr, &m_state, nullptr), m_playerIndex(playerIndex) {
    AddComponent(&m_state, false);
    AddComponent(&m_flags, false);
    // Players leave a level only by their own states, never by the screen's culling.
    SetCullMode(0);
    SetPosition(position);
    m_frameStartX = position.x;
    const int32 magic = kBaseMagic + kMagicPerUpgrade * int32(g_saveSlot.uPlayerMagicUpgrade);
    m_maxMagic = magic < kMaxMagicLimit ? magic : kMaxMagicLimit;
    m_magic = m_maxMagic;
}

Player::~Player() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_flags);
    // A player deleted while its screen runs leaves the screen's lists and takes its HUD along.
    if (g_currentEnv) {
        g_currentEnv->SetPlayerActive(this, false, true);
        g_currentEnv->RemovePlayer(this);
    }
}

void Player::Update(float dt) {
    m_frameStartX = GetPosition().x;
    tbActor::Update(dt);
}

void Player::SetBody(tbPhysicsComponentBox2D* body) {
    m_body = body;
    AttachPhysicsComponent(body, true);
}

bool Player::IsOnGround() const { return m_body && m_body->IsOnGround(); }

bool Player::IsDeadSettled() const {
    const int32 state = m_state.GetState();
    if (state == kPlayerState_DeadWait || state == kPlayerState_Ghost) return true;
    return state == kPlayerState_Dead &&
           m_state.GetTimeInState() > (m_quickDeath ? kQuickDeadSettleTime : kDeadSettleTime);
}

bool Player::IsInScriptedState() const {
    const int32 state = m_state.GetState();
    return (state >= 35 && state <= 39) || state == 43 || state == 44 || state == 46;
}

bool Player::IsDying() const {
    const int32 state = m_state.GetState();
    return (state >= 19 && state <= 24) || state == 26;
}

bool Player::IsDeadOrCelebrating() const {
    const int32 state = m_state.GetState();
    return state == kPlayerState_Celebrate || (state >= 27 && state <= 29);
}

void Player::StartFalling() {
    if (m_state.GetState() != kPlayerState_Fall) m_state.SetState(kPlayerState_Fall);
}

void Player::StartHiddenPose(tbActor*) { m_state.SetState(kPlayerState_HiddenRespawn); }

void Player::KeepBufferedInput(f32) {}

bool Player::AllowsRoomChange() const {
    return (m_hasControl || m_replayInput) && m_flags.HasAnyFlag(kCondition_Contacts);
}

bool Player::AllowsRoomChangeUp() const {
    if (!m_flags.HasAnyFlag(kCondition_ClimbUp)) return false;
    return m_roomUpHeight == 0.0f || m_roomUpHeight < GetPosition().y;
}

void Player::BeginRoomTransition(bool, int32 state, tbActor* carrier) {
    m_inRoomTransition = true;
    m_roomTransitionState = state;
    if (carrier) m_carrier = carrier;
}

void Player::EndRoomTransition(bool) { m_inRoomTransition = false; }

void Player::MoveBetweenPoints(f32, bool, const tbVector3& from, const tbVector3& to, f32 fraction) {
    SetPosition(from + (to - from) * fraction);
}

void Player::SnapToRoom(bool force) {
    if (!force) return;
    m_state.SetState(kPlayerState_RoomEntry);
    Update(0.0f);
}

void Player::TakeCarriedValues(const PlayerStageRecord&) {}

void Player::RespawnAtCheckpoint(const CheckpointRecord& checkpoint) {
    SetPosition(checkpoint.m_position);
    m_respawnPoint = checkpoint.m_position;
}

void Player::PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) {
    SetPosition(position);
    m_respawnPoint = position;
    m_state.SetState(kPlayerState_Spawn);
    if (faceRight) FaceRight();
}

void Player::StartCatapultLanding() {
    if (m_state.GetState() == kPlayerState_CatapultLanding) return;
    m_state.SetState(g_saveSlot.uPlayerType == kPlayerType_Devove ? kPlayerState_AlchemistCatapultLanding
                                                                   : kPlayerState_CatapultLanding);
}

void Player::SetActive(bool active) {
    if (g_currentEnv) g_currentEnv->SetPlayerActive(this, active, false);
    m_isActive = active;
}

// --- What the player utilities ask of a player -----------------------------------------------------

tbController* Player::GetController() const {
    return tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
}

void Player::RequestIdle() {
    if (m_state.GetState() != kPlayerState_Idle) m_state.SetState(kPlayerState_Idle);
}

bool Player::IsDeathOrCelebrationDone(f32 seconds) const {
    if (!IsDeadOrCelebrating()) return false;
    f32 limit = seconds;
    if (limit == 0.0f) {
        limit = kCelebrateTime;
        if (m_celebrateFancy) {
            limit = g_saveSlot.uPlayerType == kPlayerType_Devove ? kAlchemistFancyCelebrateTime : kFancyCelebrateTime;
        }
    }
    if (g_currentEnv && g_currentEnv->IsModeChallenge()) limit -= kChallengeCelebrateCut;
    return m_state.GetTimeInState() > limit;
}

bool Player::CanHostRespawn(bool requireHealthy) const {
    if (!m_placed) return false;
    return !requireHealthy || (m_health > 1.0f && m_hasControl);
}

void Player::SetGemWait(f32 seconds, tbActor* gem) {
    m_gemWaitTime = seconds;
    m_gemWaitTarget = gem;
}

void Player::SetInputEnabled(bool enabled) {
    if (enabled) {
        ClearScriptedInput();
        m_speedX = 0.0f;
    }
    m_hasControl = enabled;
}

void Player::SetScriptedInput(int32 button, bool pressed) {
    if (button < 0 || button >= kScriptedButtonCount) {
        tbLog("Player %d: scripted button %d does not exist\n", m_playerIndex, button);
        return;
    }
    if (pressed && !m_scriptedButtons[button]) ++m_scriptedPressCount;
    m_scriptedButtons[button] = pressed ? 1 : 0;
}

void Player::ClearScriptedInput() {
    for (uint8& button : m_scriptedButtons) button = 0;
    m_scriptedPressCount = 0;
}

bool Player::IsScriptedButtonHeld(int32 button) const {
    return button >= 0 && button < kScriptedButtonCount && m_scriptedButtons[button] != 0;
}

void Player::ClearContactFlags() { m_flags.ClearFlags(kContactFlags); }

void Player::StopAndIdle() {
    ClearContactFlags();
    m_state.SetState(kPlayerState_Idle);
    SetBodyVelocity(m_body, tbVector3());
    if (m_body) m_body->ClearMovement();
    m_speedX = 0.0f;
}

void Player::StartCelebrate(bool fancy, f32 delay, bool flag) {
    if (m_state.GetState() == kPlayerState_Celebrate) return;
    if (!IsOnGround()) {
        // In the air the pose waits for the ground, unless the player has fallen well below
        // the view, where it would never be seen landing.
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 bottom = camera ? camera->GetPosition().y - camera->GetViewHeight() * 0.5f : 0.0f;
        if (!camera || !(GetPosition().y < bottom - kCelebrateBelowView)) {
            m_celebratePending = true;
            return;
        }
    }
    m_celebrateFancy = fancy;
    m_flags.ClearFlags(kStatusFlags);
    m_state.SetState(kPlayerState_Celebrate);
    m_celebrateDelay = delay;
    m_celebrateFlag = flag;
    m_celebrateRequested = true;
}

void Player::EndCelebrate() {
    if (IsOnGround() && m_state.GetState() == kPlayerState_Celebrate) m_state.SetState(kPlayerState_Idle);
}

void Player::StartCampfireRest() {
    m_flags.ClearFlags(kFlag_Four);
    ClearScriptedInput();
    if (m_body) m_body->ClearMovement();
    SetBodyVelocity(m_body, tbVector3());
    m_state.SetState(kPlayerState_CampfireRest);
}

void Player::StartCampfireSleep(bool) {
    // The sleep bubble is a second sprite, which comes with the player's sprites.
    m_flags.ClearFlags(kFlag_Four);
    m_state.SetState(kPlayerState_CampfireSleep);
}

void Player::StartCatapultFling(bool flag) {
    if (m_state.GetState() == kPlayerState_CatapultFling) return;
    m_flags.ClearFlags(kFlag_Four);
    m_state.SetState(g_saveSlot.uPlayerType == kPlayerType_Devove ? kPlayerState_AlchemistCatapultFling
                                                                   : kPlayerState_CatapultFling);
    if (!flag) g_sessionManager.SetEntryMarker(1);
}

void Player::MoveToPoint(const tbVector3& target, f32 seconds, bool flag) {
    m_moveTarget = target;
    m_moveTime = seconds;
    m_moveFlag = flag;
    m_state.SetState(kPlayerState_MoveToPoint);
}

void Player::TakeScriptedHit(bool clearFlags) {
    // The hit goes to the player's combat listener once the player has a combat core.
    m_lastScriptedHitFlags = kScriptedHitFlag | (m_battleWord == kBattleWordVersus ? kBattleHitFlag : 0u);
    if (clearFlags) m_flags.ClearFlags(kStatusFlags);
}

void Player::PlayAnim(const char* name, int32, f32, uint32) { m_lastAnimHash = name ? tbHash::HashString(name) : 0u; }

void Player::SetPosition(const tbVector3& position, bool) { tbActor::SetPosition(position); }

void Player::RestoreCollisionFilter() {
    if (m_body) m_body->SetCollisionFilter(kPlayerCategory, kPlayerMask);
}

void Player::SetGhostCollisionFilter() {
    if (m_body) m_body->SetCollisionFilter(0u, kGhostMask);
}

void Player::SetHealth(uint8 health, bool refreshHud) {
    m_health = f32(health);
    gkEnvHud* hud = (refreshHud && g_currentEnv) ? g_currentEnv->GetHud(m_playerIndex) : nullptr;
    if (hud) hud->Refresh();
}

void Player::ExtendInvulnerability(f32 seconds) {
    if (seconds > m_invulnTime) m_invulnTime = seconds;
}

void Player::ResetMoneyStreak() {
    m_moneyStreakCount = 0;
    m_moneyStreakTimer = 0.0f;
    m_moneyStreakFlag = false;
}

void Player::AddUpgrades(uint32 mask, bool save) {
    m_upgrades |= mask;
    if (!save) return;
    g_saveSlot.uPlayerUpgrades |= mask;
    g_saveSlot.uPlayerUpgradesActive |= mask;
}

void Player::SetScriptFlag(bool on) {
    if (!g_sessionManager.IsFlagSet(kFlag_KeepScriptFlag)) m_scriptFlag = on;
}

Player::ScriptBytes Player::GetScriptBytes() const {
    return ScriptBytes{m_enterFlag,     m_auxFlag,       m_itemUseFlag, m_relicBlocked, m_bossFlag,
                       m_bossFightFlag, m_heroModeFlag,  m_sceneFlag,   m_displaceFlag, m_inputOverride,
                       m_activeMark,    m_scriptFlag,    m_controlMark, m_noDeathDrop,  m_quickDeath,
                       m_forceDown,     m_celebrateOverride};
}
