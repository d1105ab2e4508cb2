#include "player/Player.h"

#include "framework/SaveManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"

Player::Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex)
    : tbActor(env, spawnPoint), m_state(this), m_flags(nullptr, &m_state, nullptr), m_playerIndex(playerIndex) {
    AddComponent(&m_state, false);
    AddComponent(&m_flags, false);
    // Players leave a level only by their own states, never by the screen's culling.
    SetCullMode(0);
    SetPosition(position);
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

void Player::Update(float dt) { tbActor::Update(dt); }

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
