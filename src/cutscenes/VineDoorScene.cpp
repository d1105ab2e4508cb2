#include "cutscenes/VineDoorScene.h"

#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/FairyFollower.h"
#include "scene/tbActor.h"

namespace {

constexpr const char* kVineDoorLayers[VineDoorScene::kLayerCount] = {
    "vines", "PFMG_DOOR", "PF_DOOR_R", "PF_DOOR_L", "PF_DOOR_BACK", "vines2",
};
constexpr int32 kVineDoorRight = 2;
constexpr int32 kVineDoorLeft = 3;
constexpr f32 kVineDoorShake = 30.0f;
constexpr f32 kVineDoorWalk = 8.8f;
constexpr f32 kVineDoorWalkOff = 80.0f;
const tbVector3 kVineDoorFairyOffset(0.0f, -5.0f, 0.0f);

}  // namespace

const char* VineDoorScene::GetLayerName(int32 i) { return (i >= 0 && i < kLayerCount) ? kVineDoorLayers[i] : ""; }

VineDoorScene::VineDoorScene(gkEnv* env, StorybookSceneController* owner) : BossIntroScene(env, owner) {
    m_stateMachine.SetState(kState_WaitForShip);
    for (int32 i = 0; i < kLayerCount; ++i) m_vineLayers[i] = FindLayer(kVineDoorLayers[i]);
}

VineDoorScene::~VineDoorScene() = default;

void VineDoorScene::Update(float dt) { BossIntroScene::Update(dt); }

void VineDoorScene::ClearFirstPlayerCombo() const {
    gkEnvPlayer* first = FirstPlayer();
    if (auto* king = first ? dynamic_cast<DoroDoduzu*>(first->GetActor()) : nullptr) king->ClearComboValues();
}

void VineDoorScene::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_WaitForShip:
            SetCollisionLayer("collision_hard_castle", false);
            SetCollisionLayer("no_climb", false);
            SetCollisionLayer("collision_hard_door", false);
            break;
        case kState_WalkUp: JumpOffShip(); break;
        case kState_Impatient:
            HoldPose("idle");
            SetCrewWave();
            StartGrumbles();
            break;
        case kState_BackOff:
            PlayerUtil::RequestStateAllActive(kPlayerIdle);
            PlayerUtil::UpdateAllActive(0.0f);
            PlaySceneSound(671, kVoicesScene);
            break;
        case kState_Jump:
            PlayerUtil::RequestStateAllActive(kPlayerJump);
            PlayerUtil::FaceAllActiveRight();
            PlayerUtil::ReleaseAllButtonsAllActive();
            SetCollisionLayer("collision_hard_castle", true);
            SetCollisionLayer("no_climb", true);
            PlayerUtil::SetSpriteOffsetZAllActive(-2.0f);
            break;
        case kState_Bash: ClearFirstPlayerCombo(); break;
        case kState_Finale:
            ClearFirstPlayerCombo();
            BashNow();
            PlaySceneSound(672, kVoicesScene);
            for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
                if (FairyFollower* fairy = FairyOf(PlayerUtil::GetPlayerActive(i)))
                    fairy->SetFollowOffset(kVineDoorFairyOffset);
            }
            break;
        default: break;
    }
}

void VineDoorScene::UpdateState() {
    switch (m_stateMachine.GetState()) {
        case kState_WaitForShip:
            if (IsAirshipHovering()) Request(kState_WalkUp);
            break;
        case kState_WalkUp:
            WalkTo(kVineDoorWalk);
            if (At(0.8f)) SetCrewWave();
            if (At(1.0f)) Request(kState_Impatient);
            break;
        case kState_Impatient:
            if (At(0.4f)) PlayerUtil::PlayAnimAllActive("armsCrossed", -1, 1.0f, 0);
            if (At(1.0f)) {
                PlayerUtil::FaceAllActiveLeft();
                PlayerUtil::PlayAnimAllActive("timeOut", -1, 1.0f, 0);
            }
            if (At(1.8f)) {
                PlayerUtil::PlayAnimAllActive("armsCrossed", -1, 1.0f, 0);
                PlayerUtil::FaceAllActiveRight();
            }
            if (At(2.5f)) Request(kState_BackOff);
            break;
        case kState_BackOff: {
            if (Time() <= 1.1f) {
                WalkTo(-kVineDoorWalk);
                break;
            }
            WalkTo(kVineDoorWalk);
            gkEnvPlayer* first = FirstPlayer();
            if (first && first->GetActor() && !first->GetActor()->IsFacingLeft()) {
                m_bashCount = 0;
                Request(kState_Jump);
            }
            break;
        }
        case kState_Jump:
            if (m_bashCount == 0) {
                Request(kState_Bash);
                m_bashCount = 1;
            } else if (m_bashCount == 1) {
                if (At(0.4f)) {
                    PlayerUtil::ReleaseAllButtonsAllActive();
                    Request(kState_Bash);
                    m_bashCount = 2;
                }
            } else {
                PlayerUtil::SetAllActiveScriptedButton(kButtonJump, true);
                if (At(0.5f)) Request(kState_Finale);
            }
            break;
        case kState_Bash:
            if (Time() < 0.1f) HoldAndPressAttack();
            if (At(0.1f)) PlayerUtil::ReleaseAllButtonsAllActive();
            if (At(0.2f)) {
                m_doorShakeTime = 0.2f;
                PlayerUtil::ReleaseAllButtonsAllActive();
            }
            if (PlayerUtil::AllActiveOnGround()) Request(kState_Jump);
            break;
        case kState_Finale: UpdateFinale(); break;
        default: break;
    }
    UpdateDoor();
}

void VineDoorScene::UpdateFinale() {
    if (At(0.2f)) m_doorShakeTime = 1.5f;
    if (At(1.22f) || At(2.0f)) {
        PlaySceneSound(326, kEffectsScene);
        ExclaimOverPlayers();
    }
    if (At(2.5f)) SetCrewCheer();
    if (At(2.78f)) {
        PlayerUtil::PlayAnimAllActive("stunned", -1, 1.0f, 0);
        StopGrumbles();
    }
    if (Time() > 3.65f) WalkTo(kVineDoorWalkOff);
    if (At(6.0f)) {
        m_doorFrom.x = 0.0f;
        m_doorTo.x = kWingTravel;
        PlaySceneSound(195, kEffectsScene);
        m_doorTween.Start(0, 1.5f);
    }
    if (At(8.5f)) Finish();
}

void VineDoorScene::UpdateDoor() {
    if (m_doorShakeTime > 0.0f) {
        tbVector3 o = StepDoorShake(kVineDoorShake);
        m_doorShakeTime -= m_dt;
        if (m_doorShakeTime <= 0.0f) {
            m_doorShakeTime = 0.0f;
            o = tbVector3();
        }
        for (int32 layer : m_vineLayers) SetLayerOffset(layer, o);
        return;
    }
    const tbVector3 d = m_doorFrom + (m_doorTo - m_doorFrom) * m_doorTween.m_value;
    m_doorTween.Update(m_dt);
    SetLayerOffset(m_vineLayers[kVineDoorRight], d);
    SetLayerOffset(m_vineLayers[kVineDoorLeft], tbVector3(-d.x, d.y, d.z));
}
