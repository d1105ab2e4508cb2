#include "cutscenes/TowerWindowScene.h"

#include "anim/tbParticleEffectComponent.h"
#include "cutscenes/StorybookSceneController.h"
#include "effects/ParticlePresets.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kTowerWindowWalkUp = 9.6f;
constexpr f32 kTowerWindowWait = 16.0f;
constexpr f32 kTowerWindowLedge = -1.6f;
constexpr f32 kTowerWindowFrontDepth = 1.5f;
constexpr const char* kTowerWindowFrontLayers[] = {"PF_WindowR_Cover", "door_side", "door"};

}  // namespace

TowerWindowScene::TowerWindowScene(gkEnv* env, StorybookSceneController* owner) : BossIntroScene(env, owner) {
    m_stateMachine.SetState(kState_WaitForShip);
    m_intactWindow = FindLayer("PF3_Window");
    m_brokenWindows[0] = FindLayer("PF_Window_Right");
    m_brokenWindows[1] = FindLayer("PF_Left_Window");
    SetLayerVisible(m_intactWindow, true);
    for (int32 layer : m_brokenWindows) SetLayerVisible(layer, false);
    // The window does not block until the players jump through it.
    SetCollisionLayerCategory("collision_hard_window", 0);
}

TowerWindowScene::~TowerWindowScene() = default;

void TowerWindowScene::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_WalkUp: JumpOffShip(); break;
        case kState_ArmsCrossed: HoldPose("armsCrossed"); break;
        case kState_Wait: m_airship.GetStateMachine().SetState(AirshipFlyby::kState_SwingAway); break;
        case kState_Impact:
            m_airship.GetStateMachine().SetState(AirshipFlyby::kState_SwingBack);
            PlaySceneSound(205, kEffectsScene);
            break;
        case kState_Burst: {
            m_airship.GetStateMachine().SetState(AirshipFlyby::kState_Hold);
            ShakeCamera(20.0f, 0.8f);
            PlaySceneSound(184, kEffectsScene);
            PlaySceneSound(417, kEffectsScene);
            for (const char* name : kTowerWindowFrontLayers) SetLayerDepth(FindLayer(name), kTowerWindowFrontDepth);
            SetLayerVisible(m_intactWindow, false);
            for (int32 layer : m_brokenWindows) SetLayerVisible(layer, true);
            if (!m_fragments && m_env && m_controller) {
                m_fragments = ParticlePresets::JewelFragments(m_env);
                if (m_fragments) {
                    const tbGameCamera* camera = Camera();
                    const tbVector3 at = camera ? camera->GetPosition() : tbVector3();
                    m_fragments->SetEffectOffset(at - m_controller->GetPosition());
                    m_fragments->SetEmitting(true);
                    m_controller->AddComponent(m_fragments, true);
                }
            }
            break;
        }
        case kState_ShipLeaves:
            m_airship.GetStateMachine().SetState(AirshipFlyby::kState_Leave);
            PlaySceneSound(206, kEffectsScene);
            break;
        case kState_Entry:
            PlayerUtil::SetSpriteOffsetZAllActive(0.0f);
            PlayerUtil::ReleaseAllButtonsAllActive();
            PlayerUtil::RequestStateAllActive(kPlayerJump);
            break;
        default: break;
    }
}

void TowerWindowScene::UpdateState() {
    switch (m_stateMachine.GetState()) {
        case kState_WaitForShip:
            if (IsAirshipHovering()) Request(kState_WalkUp);
            break;
        case kState_WalkUp:
            WalkTo(kTowerWindowWalkUp);
            if (At(1.2f)) SetCrewWave();
            if (PlayerUtil::AllActiveOnGround() && Time() > 1.2f) Request(kState_ArmsCrossed);
            break;
        case kState_ArmsCrossed:
            if (At(0.4f)) {
                StartGrumbles();
            }
            if (At(0.8f)) Request(kState_Wait);
            break;
        case kState_Wait: UpdateWait(); break;
        case kState_Impact:
            UpdateImpact();
            if (IsAirshipHovering()) Request(kState_Burst);
            break;
        case kState_Burst:
            PlayerUtil::SetSpriteOffsetZAllActive(-3.0f);
            if (At(1.6f)) PlayerUtil::FaceAllActiveLeft();
            if (IsAirshipHovering()) Request(kState_ShipLeaves);
            break;
        case kState_ShipLeaves: UpdateShipLeaves(); break;
        case kState_Entry: UpdateEntry(); break;
        default: break;
    }
}

void TowerWindowScene::UpdateWait() {
    if (At(0.4f)) {
        PlaySceneSound(202, kEffectsScene);
        PlaySceneSound(163, kEffectsScene);
    }
    if (At(1.2f)) {
        PlayerUtil::FaceAllActiveLeft();
        PlaySceneSound(671, kVoicesScene);
    }
    if (At(2.0f)) {
        PlaySceneSound(326, kEffectsScene);
        ExclaimOverPlayers();
        PlayerUtil::RequestStateAllActive(kPlayerJump);
    }
    // A player that cannot reach its place keeps the others facing as they were.
    if (Time() > 2.5f && WalkTo(kTowerWindowWait)) PlayerUtil::FaceAllActiveLeft();
    if (At(2.7f)) PlaySceneSound(166, kEffectsScene);
    if (At(3.5f)) PlayerUtil::RequestStateAllActive(kPlayerJump);
    if (Time() > 4.0f && IsAirshipHovering()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        PlayerUtil::SetAllActiveIdle(false);
        Request(kState_Impact);
    }
}

void TowerWindowScene::UpdateImpact() {
    if (At(0.2f)) PlayerUtil::RequestStateAllActive(kPlayerJump);
    if (At(0.5f)) {
        PlaySceneSound(206, kEffectsScene);
        PlaySceneSound(772, kEffectsScene);
        PlaySceneSound(672, kVoicesScene);
    }
    if (At(0.7f)) {
        HoldPose("stunned");
        gkEnvPlayer* first = FirstPlayer();
        if (auto* hero = first ? dynamic_cast<Player*>(first->GetActor()) : nullptr) hero->StartHitStop(1.0f);
    }
    if (Time() > 0.8f) PlayerUtil::FaceAllActiveRight();
}

void TowerWindowScene::UpdateShipLeaves() {
    if (At(0.7f)) {
        PlayerUtil::RequestStateAllActive(kPlayerJump);
        PlayerUtil::SetSpriteOffsetZAllActive(1.0f);
        PlayerUtil::FaceAllActiveLeft();
        StopGrumbles();
    }
    if (Time() > 1.3f && WalkTo(kTowerWindowLedge)) PlayerUtil::FaceAllActiveRight();
    if (At(3.3f)) {
        HoldPose("idleReadyUp");
    }
    if (At(4.3f)) Request(kState_Entry);
}

void TowerWindowScene::UpdateEntry() {
    if (Time() < 0.4f) PlayerUtil::SetAllActiveScriptedButton(kButtonJump, true);
    if (At(0.4f)) {
        BashNow();
        SetCollisionLayerCategory("collision_hard_window", kWindowBlocks);
    }
    const f32 p = m_stateMachine.GetProgress(0.9f, 0.4f);
    PlayerUtil::SetSpriteDepthAllActive(8.0f * p);
    PlayerUtil::SetFairySpriteDepthAllActive(8.0f * p);
    if (At(0.65f)) BashNow();
    if (Time() > 0.65f) WalkTo(kTowerWindowWait);
    if (At(0.75f)) PlayerUtil::SetSpriteOffsetZAllActive(7.0f);
    if (At(1.0f)) PlayerUtil::SetFairySpriteOffsetZAllActive(2.0f);
    if (At(3.8f)) Finish();
}
