#include "cutscenes/AirshipFlyby.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/AirshipCrewMember.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kAirshipFlybyLayers[AirshipFlyby::kLayerCount] = {
    "Airship", "AirshipWheel", "Airship_fancy1", "Airship_fancy2", "PF_BG0_STATUE_CARD", "PF_BG0_STATUE_MERIT",
};
constexpr uint32 kAirshipFlybyBobCurve = 18;
constexpr f32 kAirshipFlybyBobStart = 0.01f;
constexpr f32 kAirshipFlybyBobYTime = 1.7f;
constexpr f32 kAirshipFlybyBobXTime = 2.5f;
constexpr f32 kAirshipFlybyBobSwing = 0.48f;
constexpr f32 kAirshipFlybyBobHalf = 0.24f;
constexpr f32 kAirshipFlybyShake = 3.0f;
constexpr f32 kAirshipFlybyShakeTime = 0.8f;

}  // namespace

const char* AirshipFlyby::GetLayerName(int32 layer) {
    return (layer >= 0 && layer < kLayerCount) ? kAirshipFlybyLayers[layer] : "";
}

AirshipFlyby::AirshipFlyby(gkEnv* env, StorybookSceneController* owner) : StoryBookSceneEvent(env, owner) {
    m_stateMachine.SetState(kState_FlyIn);
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    for (int32 i = 0; i < kLayerCount; ++i) {
        m_layers[i] = layers ? layers->GetLayerIndex(kAirshipFlybyLayers[i]) : -1;
        if (m_layers[i] >= 0) m_layerDepths[i] = layers->GetLayerBatchValue(m_layers[i]);
    }
    auto hide = [&](int32 layer) {
        if (layers && m_layers[layer] >= 0) layers->SetLayerVisible(m_layers[layer], false);
    };
    // The hull the king's abilities dress it in.
    if (ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancierHub)) {
        hide(kLayer_Hull);
        hide(kLayer_Fancy1);
    } else if (ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyHub)) {
        hide(kLayer_Hull);
        hide(kLayer_Fancy2);
    } else {
        hide(kLayer_Fancy1);
        hide(kLayer_Fancy2);
    }
    if (!(g_saveSlot.uDialogueFlags & kCardStatueFlag)) hide(kLayer_StatueCard);
    if (g_saveSlot.uCoinCollectablesTurnedIn < kMeritCoins) hide(kLayer_StatueMerit);
    m_bobY.Start(kAirshipFlybyBobCurve, kAirshipFlybyBobStart);
    m_bobX.Start(kAirshipFlybyBobCurve, kAirshipFlybyBobStart);
    m_arriveTime = kArriveTime;
}

AirshipFlyby::~AirshipFlyby() = default;

void AirshipFlyby::Update(float dt) { StoryBookSceneEvent::Update(dt); }

void AirshipFlyby::StartMove(uint32 curveX, f32 timeX, uint32 curveY, f32 timeY, const tbVector3& to) {
    m_from = m_pos;
    m_to = to;
    m_moveX.Start(curveX, timeX);
    m_moveY.Start(curveY, timeY);
}

void AirshipFlyby::AdvanceMove() {
    m_moveX.Update(m_dt);
    m_moveY.Update(m_dt);
}

tbVector3 AirshipFlyby::MovePosition() const {
    return tbVector3(m_from.x + (m_to.x - m_from.x) * m_moveX.m_value, m_from.y + (m_to.y - m_from.y) * m_moveY.m_value,
                     m_from.z + (m_to.z - m_from.z) * m_moveX.m_value);
}

void AirshipFlyby::UpdateBob() {
    m_bobY.Update(m_dt);
    if (m_bobY.m_progress >= 1.0f) {
        m_bobY.Start(kAirshipFlybyBobCurve, kAirshipFlybyBobYTime);
        m_bobYDown = !m_bobYDown;
    }
    const f32 vy = m_bobY.m_value;
    m_bobYOffset = m_bobYDown ? kAirshipFlybyBobHalf - kAirshipFlybyBobSwing * vy
                              : kAirshipFlybyBobSwing * vy - kAirshipFlybyBobHalf;
    m_bobX.Update(m_dt);
    if (m_bobX.m_progress >= 1.0f) {
        m_bobX.Start(kAirshipFlybyBobCurve, kAirshipFlybyBobXTime);
        m_bobXBack = !m_bobXBack;
    }
    const f32 vx = m_bobX.m_value;
    m_bobXOffset = m_bobXBack ? kAirshipFlybyBobHalf - kAirshipFlybyBobSwing * vx
                              : kAirshipFlybyBobSwing * vx - kAirshipFlybyBobHalf;
}

void AirshipFlyby::PlaceLayers(bool withDepth) {
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 i = 0; i < kLayerCount; ++i) {
        if (m_layers[i] < 0) continue;
        layers->SetLayerOffset(m_layers[i], m_pos.x, m_pos.y, m_pos.z);
        if (withDepth) layers->SetLayerBatchValue(m_layers[i], m_layerDepths[i] + m_shift);
    }
}

void AirshipFlyby::PlacePlayers() {
    const tbVector3 at = m_pos + m_playerOffset;
    PlayerUtil::SetPositionAllActive(at.x, at.y, at.z, kPlayerSpacing, 0);
}

void AirshipFlyby::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_FlyIn: {
            m_pos = tbVector3(-12.8f, -1.6f, 0.0f);
            StartMove(33, 1.5f, 1, 1.6f, tbVector3(0.0f, 0.0f, 0.0f));
            m_playerOffset = tbVector3();
            if (PlayerUtil::GetPlayerActiveCount() > 0) PlayerUtil::GetRightmostActivePlayerPosition(&m_playerOffset);
            PlayerUtil::RequestStateAllActive(kScriptIdleState);
            if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr)
                camera->AddShake(kAirshipFlybyShake, kAirshipFlybyShakeTime);
            break;
        }
        case kState_Hover:
            if (m_stateMachine.GetPreviousState() == kState_FlyIn) PlayerUtil::RequestStateAllActive(kJumpState);
            break;
        case kState_SwingAway:
            StartMove(1, 3.0f, 0, 3.0f, tbVector3(-9.6f, -6.4f, 0.0f));
            SetCrewIdle();
            if (AirshipCrewMember* rooster = Crew(kRoosterRow))
                rooster->GetStateMachine().SetState(AirshipCrewMember::kState_RunToWheel);
            if (AirshipCrewMember* helmsman = Crew(kHelmsmanRow))
                helmsman->GetStateMachine().SetState(AirshipCrewMember::kState_WalkOff);
            m_depthFrom = 0.0f;
            m_depthTo = kDepthShift;
            break;
        case kState_SwingBack: StartMove(4, 1.0f, 0, 1.0f, tbVector3(10.400001f, -4.8f, 0.0f)); break;
        case kState_Hold: {
            StartMove(0, 1.0f, 0, 1.0f, m_pos);
            AirshipCrewMember* rooster = Crew(kRoosterRow);
            if (rooster && rooster->GetAnim()) rooster->GetAnim()->SetSpeed(0.0f);
            if (tbAnimComponent* wheel = GetWheelAnim()) wheel->SetSpeed(0.0f);
            break;
        }
        case kState_Leave:
            StartMove(2, 5.0f, 2, 5.0f, m_pos + tbVector3(-12.8f, 1.6f, 0.0f));
            if (AirshipCrewMember* rooster = Crew(kRoosterRow))
                rooster->GetStateMachine().SetState(AirshipCrewMember::kState_Steering, true);
            m_depthFrom = m_depthTo;
            m_depthTo = 0.0f;
            break;
        default: break;
    }
}

void AirshipFlyby::UpdateState() {
    const tbStateComponent& sm = m_stateMachine;
    const f32 t = sm.GetTimeInState();
    switch (sm.GetState()) {
        case kState_FlyIn:
            AdvanceMove();
            UpdateBob();
            m_pos = MovePosition() + tbVector3(m_bobXOffset, m_bobYOffset, 0.0f);
            PlaceLayers(false);
            PlacePlayers();
            if (t > m_arriveTime) m_stateMachine.SetState(kState_Hover);
            break;
        case kState_Hover:
            AdvanceMove();
            UpdateBob();
            m_pos = MovePosition() + tbVector3(m_bobXOffset, m_bobYOffset, 0.0f);
            PlaceLayers(false);
            break;
        case kState_SwingAway:
        case kState_Leave: {
            const bool leaving = sm.GetState() == kState_Leave;
            if (leaving || t > kSwingWait) AdvanceMove();
            m_pos = MovePosition();
            m_shift = m_depthFrom + (m_depthTo - m_depthFrom) * m_moveX.m_value;
            PlaceLayers(true);
            SetCrewDepth(m_shift);
            if (!leaving && sm.PassedTime(kSteerIntenseAt)) {
                AirshipCrewMember* rooster = Crew(kRoosterRow);
                if (rooster && rooster->GetAnim() && rooster->GetAnim()->HasSequence("steeringIntense"))
                    rooster->GetAnim()->PlaySequence("steeringIntense", -1, 1.0f, true);
                if (rooster) {
                    tbAnimComponent* wheel = GetWheelAnim();
                    if (wheel && wheel->HasSequence("steeringIntense"))
                        wheel->PlaySequence("steeringIntense", -1, 1.0f, true);
                }
            }
            if (leaving && sm.PassedTime(kCheerAt)) SetCrewCheer();
            if (m_moveX.IsDone() && m_moveY.IsDone()) m_stateMachine.SetState(kState_Hover);
            break;
        }
        case kState_SwingBack:
        case kState_Hold:
            AdvanceMove();
            m_pos = MovePosition();
            m_shift = m_depthTo;
            PlaceLayers(true);
            SetCrewDepth(m_depthTo);
            if (sm.GetState() == kState_Hold) {
                if (t > kHoldTime) m_stateMachine.SetState(kState_Hover);
            } else if (m_moveX.IsDone() && m_moveY.IsDone()) {
                m_stateMachine.SetState(kState_Hover);
            }
            break;
        default: break;
    }
}
