#include "cutscenes/CastleDoorScene.h"

#include <cmath>

#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kCastleDoorLayers[CastleDoorScene::kDoorLayerCount] = {
    "PF_DOOR", "chains2",       "PF_Doorframe_Back", "PF_BG_Castle", "PF_Doorframe_Front",
    "chains1", "PF_DoorCrack1", "PF_DoorCrack2",
};
constexpr CastleDoorScene::HitRow kCastleDoorHits[] = {
    {"PF_DOOR", 3.2f, 4.0f, 6, 40.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, -1},
    {nullptr, 3.2f, 4.0f, 10, 80.0f, 0.3f, 5.0f, 0.2f, 0.0f, 0.0f, -1},
    {"PF_DoorCrack1", 3.2f, 4.0f, 14, 100.0f, 0.4f, 7.0f, 0.2f, 0.0f, 0.0f, -1},
    {nullptr, 3.2f, 4.0f, 16, 120.0f, 0.5f, 10.0f, 0.2f, 0.0f, 0.0f, -1},
    {"PF_DoorCrack2", 3.2f, 3.2f, 20, 0.0f, 0.0f, 18.0f, 0.3f, 10.0f, 1.0f, 105},
};
/// Hits past the fifth only count and knock.
constexpr CastleDoorScene::HitRow kCastleDoorLaterHit = {nullptr, 0.0f, 0.0f, 0,    0.0f, 0.0f,
                                                         0.0f,    0.0f, 0.0f, 0.0f, -1};
static_assert(sizeof(kCastleDoorHits) / sizeof(kCastleDoorHits[0]) == CastleDoorScene::kHitsToBurst, "a row per hit");

constexpr int32 kCastleDoorKnock = 193;
constexpr f32 kCastleDoorPointHeight = 1.6f;
constexpr f32 kCastleDoorWalkUp = 8.8f;
constexpr f32 kCastleDoorBashTo = 24.0f;
constexpr f32 kCastleDoorWalkInTo = 24.8f;
constexpr int32 kCastleDoorPressFrames = 2;

}  // namespace

const CastleDoorScene::HitRow& CastleDoorScene::GetHitRow(int32 hit) {
    return (hit >= 1 && hit <= kHitsToBurst) ? kCastleDoorHits[hit - 1] : kCastleDoorLaterHit;
}

const char* CastleDoorScene::GetDoorLayerName(int32 i) {
    return (i >= 0 && i < kDoorLayerCount) ? kCastleDoorLayers[i] : "";
}

CastleDoorScene::CastleDoorScene(gkEnv* env, StorybookSceneController* owner) : BossIntroScene(env, owner) {
    m_stateMachine.SetState(kState_WaitForShip);
    for (int32 i = 0; i < kDoorLayerCount; ++i) m_doorLayers[i] = FindLayer(kCastleDoorLayers[i]);
}

CastleDoorScene::~CastleDoorScene() = default;

void CastleDoorScene::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_WalkUp: JumpOffShip(); break;
        case kState_ArmsCrossed:
            HoldPose("armsCrossed");
            StartGrumbles();
            break;
        case kState_Bash:
            PlayerUtil::RequestStateAllActive(kPlayerIdle);
            PlayerUtil::UpdateAllActive(0.0f);
            m_bashFrames = kCastleDoorPressFrames;
            m_hitLatched = false;
            m_hits = 0;
            m_doorShakeTime = 0.0f;
            PlaySceneSound(671, kVoicesScene);
            break;
        case kState_WalkIn:
            HoldPose("timeOut");
            PlayerUtil::UpdateAllActive(0.0f);
            SetCrewCheer();
            break;
        default: break;
    }
}

void CastleDoorScene::UpdateState() {
    switch (m_stateMachine.GetState()) {
        case kState_WaitForShip:
            if (IsAirshipHovering()) Request(kState_WalkUp);
            break;
        case kState_WalkUp:
            WalkTo(kCastleDoorWalkUp);
            if (At(0.8f)) SetCrewWave();
            if (At(1.5f)) Request(kState_ArmsCrossed);
            break;
        case kState_ArmsCrossed:
            if (At(0.8f)) PlayerUtil::PlayAnimAllActive("idleReadyUp", -1, 1.0f, 0);
            if (At(1.8f)) Request(kState_Bash);
            break;
        case kState_Bash: UpdateBash(); break;
        case kState_WalkIn: UpdateWalkIn(); break;
        default: break;
    }
}

void CastleDoorScene::UpdateBash() {
    // A scripted press stays down until let go: each lasts the one frame it is given.
    PlayerUtil::SetAllActiveScriptedButton(kButtonAttackPress, false);
    WalkTo(kCastleDoorBashTo);
    // Two more presses follow every landing. A press given mid-bash would turn it into a roll,
    // which strikes no door, and one given in the bounce off the door is not taken: the presses
    // wait until the players stand or walk again.
    if (!PlayerUtil::AllActiveOnGround()) {
        m_bashFrames = kCastleDoorPressFrames;
    } else if (m_bashFrames > 0 && ArePlayersReadyToBash()) {
        --m_bashFrames;
        if (m_hits >= kHitsToBurst) {
            Request(kState_WalkIn);
        } else {
            PlayerUtil::SetAllActiveScriptedButton(kButtonAttackPress, true);
        }
    }
    PlayerUtil::SetAllActiveScriptedButton(kButtonAttackHold, true);
    if (CountHit()) OnHit();
    m_doorOffset = tbVector3();
    if (m_doorShakeTime > 0.0f) {
        m_doorOffset = StepDoorShake(m_doorShake.GetMagnitude());
        m_doorShakeTime -= m_dt;
    }
    for (int32 layer : m_doorLayers) SetLayerOffset(layer, m_doorOffset);
    ReleaseHitLatch();
}

void CastleDoorScene::OnHit() {
    const tbSpawnManager* spawns = m_env ? m_env->GetSpawnManager() : nullptr;
    tbVector3 door;
    if (spawns && spawns->FindMarker("door_pos")) door = spawns->GetMarkerPosition("door_pos");
    door.y += kCastleDoorPointHeight;
    PlaySceneSound(kCastleDoorKnock, kEffectsScene);
    const HitRow& row = GetHitRow(m_hits);
    if (row.hideLayer) {
        for (int32 i = 0; i < kDoorLayerCount; ++i) {
            if (kCastleDoorLayers[i] == row.hideLayer) SetLayerVisible(m_doorLayers[i], false);
        }
    }
    for (int32 i = 0; i < row.burstCount && m_env; ++i) {
        const tbVector3 at = door + tbVector3(tbRandom::Range(-0.5f, 0.5f) * row.burstWidth,
                                              tbRandom::Range(-0.5f, 0.5f) * row.burstHeight, 0.0f);
        DebrisEffect::SpawnRandomPiece(m_env, at, at.x < door.x ? -1.0f : 1.0f);
    }
    if (row.doorShake > 0.0f) {
        m_doorShake.SetMagnitude(row.doorShake);
        m_doorShakeTime = row.doorShakeTime;
    }
    if (row.shakeA > 0.0f) ShakeCamera(row.shakeA, row.shakeATime);
    if (row.shakeB > 0.0f) ShakeCamera(row.shakeB, row.shakeBTime);
    if (row.sound >= 0) PlaySceneSound(row.sound, kEffectsScene);
}

void CastleDoorScene::UpdateWalkIn() {
    if (At(0.8f)) PlaySceneSound(672, kVoicesScene);
    if (At(1.25f)) {
        PlayerUtil::RequestStateAllActive(kPlayerIdle);
        PlayerUtil::UpdateAllActive(0.0f);
        // The door frame no longer blocks.
        SetCollisionLayerCategory("no_climb", 0);
    }
    if (Time() > 1.25f) {
        WalkTo(kCastleDoorWalkInTo);
        const f32 p = m_stateMachine.GetProgress(0.5f, 1.25f);
        PlayerUtil::SetSpriteDepthAllActive(6.0f * p);
        PlayerUtil::SetFairySpriteDepthAllActive(6.0f * p);
    }
    if (At(1.75f)) PlayerUtil::SetFairySpriteOffsetZAllActive(2.0f);
    if (At(2.75f)) Finish();
}
