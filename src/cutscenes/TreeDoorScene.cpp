#include "cutscenes/TreeDoorScene.h"

#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/FairyFollower.h"
#include "scene/tbActor.h"

namespace {

constexpr int32 kTreeDoorDropSound = 435;
constexpr int32 kTreeDoorRiseSound = 195;
constexpr int32 kTreeDoorLandSound = 203;
constexpr int32 kTreeDoorAlertSound = 326;
constexpr f32 kTreeDoorShake = 40.0f;
constexpr f32 kTreeDoorWalkUp = 8.8f;
constexpr f32 kTreeDoorCharge = 100.0f;
constexpr f32 kTreeDoorHitShake = 12.0f;
constexpr f32 kTreeDoorHitShakeTime = 0.2f;
/// Where a fairy flies off to, from its own position.
const tbVector3 kTreeDoorFairyFlight(30.0f, -2.5f, 0.0f);

}  // namespace

TreeDoorScene::TreeDoorScene(gkEnv* env, StorybookSceneController* owner) : BossIntroScene(env, owner) {
    m_stateMachine.SetState(kState_WaitForShip);
    m_doorLayer = FindLayer("bossTreeDoor");
    m_doorFrom = tbVector3(0.0f, kDoorRise, 0.0f);
    m_doorTo = tbVector3();
    m_doorTween.Start(0, 1.0f);
}

TreeDoorScene::~TreeDoorScene() = default;

void TreeDoorScene::Update(float dt) {
    m_airship.Update(dt);
    m_dt = dt;
    UpdateDoor();
    StoryBookSceneEvent::Update(dt);
}

void TreeDoorScene::UpdateDoor() {
    const f32 v = m_doorTween.m_value;
    tbVector3 pos = m_doorFrom + (m_doorTo - m_doorFrom) * v;
    if (!m_doorTween.IsDone() && m_doorMoving) pos.x += StepDoorShake(kTreeDoorShake).x;
    if (m_doorMoving) {
        const bool wasDone = m_doorTween.IsDone();
        m_doorTween.Update(m_dt);
        if (!wasDone && m_doorTween.IsDone()) {
            if (m_stateMachine.GetState() != kState_Bash) ShakeCamera(2.0f, 0.1f);
            if (m_doorTo.y == 0.0f) PlaySceneSound(kTreeDoorLandSound, kEffectsScene);
        }
    }
    m_doorPos = pos;
    SetLayerOffset(m_doorLayer, pos);
}

void TreeDoorScene::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_WalkUp:
            JumpOffShip();
            m_doorMoving = true;
            break;
        case kState_Bash:
            m_pressPending = true;
            m_hits = 0;
            StartGrumbles();
            break;
        case kState_ArmsCrossed:
            HoldPose("armsCrossed");
            SetCollisionLayerCategory("no_climb", 0);
            PlayerUtil::ReleaseAllButtonsAllActive();
            break;
        case kState_BackOff:
            PlayerUtil::RequestStateAllActive(kPlayerIdle);
            PlayerUtil::UpdateAllActive(0.0f);
            break;
        case kState_DoorOpens:
            PlayerUtil::ReleaseAllButtonsAllActive();
            HoldPose("armsCrossed");
            PlayerUtil::FaceAllActiveLeft();
            PlaySceneSound(671, kVoicesScene);
            break;
        case kState_Charge:
            PlayerUtil::RequestStateAllActive(kPlayerIdle);
            PlayerUtil::UpdateAllActive(0.0f);
            m_pressPending = true;
            m_hits = 0;
            PlayerUtil::SetAllActiveScriptedButton(kButtonAttackPress, true);
            PlayerUtil::SetAllActiveScriptedButton(kButtonAttackHold, true);
            PlaySceneSound(672, kVoicesScene);
            break;
        default: break;
    }
}

void TreeDoorScene::UpdateState() {
    switch (m_stateMachine.GetState()) {
        case kState_WaitForShip:
            if (At(0.3f)) PlaySceneSound(kTreeDoorDropSound, kEffectsScene);
            if (IsAirshipHovering()) Request(kState_WalkUp);
            break;
        case kState_WalkUp:
            WalkTo(kTreeDoorWalkUp);
            if (At(0.8f)) SetCrewWave();
            if (At(0.9f)) Request(kState_Bash);
            break;
        case kState_Bash: UpdateBash(); break;
        case kState_ArmsCrossed:
            if (At(0.9f)) Request(kState_BackOff);
            break;
        case kState_BackOff:
            if (Time() > 0.6f) {
                Request(kState_DoorOpens);
                WalkTo(0.0f);
            } else {
                WalkTo(-kTreeDoorWalkUp);
            }
            break;
        case kState_DoorOpens: UpdateDoorOpens(); break;
        case kState_Charge: UpdateCharge(); break;
        default: break;
    }
}

void TreeDoorScene::UpdateBash() {
    // A scripted press stays down until let go: each lasts the one frame it is given.
    PlayerUtil::SetAllActiveScriptedButton(kButtonAttackPress, false);
    if (CountHit()) ShakeCamera(kTreeDoorHitShake, kTreeDoorHitShakeTime);
    ReleaseHitLatch();
    // One press follows every landing; it waits until the players stand or walk again, so that
    // it neither rolls a bash nor falls into the bounce off the door.
    if (!PlayerUtil::AllActiveOnGround()) {
        m_pressPending = true;
    } else if (m_pressPending && ArePlayersReadyToBash()) {
        if (m_hits >= kHitsToGiveUp) {
            Request(kState_ArmsCrossed);
        } else {
            PlayerUtil::SetAllActiveScriptedButton(kButtonAttackPress, true);
            m_pressPending = false;
        }
    }
    PlayerUtil::SetAllActiveScriptedButton(kButtonAttackHold, true);
}

void TreeDoorScene::UpdateDoorOpens() {
    if (At(0.5f)) {
        m_doorMoving = true;
        m_doorFrom = tbVector3();
        m_doorTo = tbVector3(0.0f, kDoorRise, 0.0f);
        m_doorTween.Start(0, 1.2f);
        PlaySceneSound(kTreeDoorRiseSound, kEffectsScene);
    }
    if (At(1.2f)) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            FairyFollower* fairy = FairyOf(player);
            if (!fairy) continue;
            const tbVector3 to = fairy->GetPosition() + kTreeDoorFairyFlight;
            fairy->FlyToPoint(to.x, to.y, to.z);
            player->SetFairySpriteOffsetZ(2.0f);
        }
    }
    PlayerUtil::SetFairySpriteDepthAllActive(9.0f * m_stateMachine.GetProgress(2.0f, 1.2f));
    if (At(1.4f) || At(1.8f)) {
        SetCrewCheer();
        ShowCrewAlerts();
    }
    if (At(1.4f) || At(1.5f) || At(1.7f)) PlaySceneSound(kTreeDoorAlertSound, kEffectsScene);
    if (At(2.7f)) {
        PlayerUtil::FaceAllActiveRight();
        PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
        m_doorFrom = tbVector3(0.0f, kDoorRise, 0.0f);
        m_doorTo = tbVector3();
        m_doorTween.Start(0, 1.6f);
        PlaySceneSound(kTreeDoorDropSound, kEffectsScene);
    }
    if (At(3.3f)) {
        PlaySceneSound(kTreeDoorAlertSound, kEffectsScene);
        ExclaimOverPlayers();
    }
    if (At(3.5f)) Request(kState_Charge);
}

void TreeDoorScene::UpdateCharge() {
    if (At(0.1f)) PlayerUtil::ReleaseAllButtonsAllActive();
    if (At(0.4f)) {
        HoldAndPressAttack();
        PlayerUtil::SetSpriteOffsetZAllActive(5.0f);
        PlayerUtil::SetFairySpriteDepthAllActive(5.0f);
    }
    PlayerUtil::SetSpriteDepthAllActive(9.0f * m_stateMachine.GetProgress(0.4f, 0.0f));
    if (At(0.6f)) PlayerUtil::ReleaseAllButtonsAllActive();
    if (Time() > 0.6f) WalkTo(kTreeDoorCharge);
    if (At(1.0f)) SetCrewCheer();
    if (At(2.8f)) {
        SetCrewCheer();
        Finish();
    }
}
