#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/StoryBookSceneEvent.h"
#include "math/tbVector3.h"

/// The king's airship in a boss introduction: it glides into view carrying the players, hovers
/// while they jump off, swings away into the distance and back, holds, and leaves while the crew
/// cheers. It moves six level layers together by their offsets (the crew rides along through
/// them), bobs while it hovers and shifts the layers' depth as it turns away. The boss
/// introduction that embeds it updates it every frame and requests its states.
class AirshipFlyby : public StoryBookSceneEvent {
public:
    enum State : int32 {
        kState_FlyIn = 0,
        kState_Hover = 1,
        kState_SwingAway = 2,
        kState_SwingBack = 3,
        kState_Hold = 4,
        kState_Leave = 5,
    };
    static constexpr int32 kLayerCount = 6;
    enum Layer : int32 {
        kLayer_Hull = 0,
        kLayer_Wheel = 1,
        kLayer_Fancy1 = 2,
        kLayer_Fancy2 = 3,
        kLayer_StatueCard = 4,
        kLayer_StatueMerit = 5,
    };
    static constexpr f32 kArriveTime = 0.7f;
    static constexpr f32 kSwingWait = 0.5f;
    static constexpr f32 kSteerIntenseAt = 3.0f;
    static constexpr f32 kHoldTime = 2.0f;
    static constexpr f32 kCheerAt = 4.0f;
    static constexpr f32 kDepthShift = 8.0f;
    static constexpr f32 kPlayerSpacing = 1.5f;
    static constexpr int32 kScriptIdleState = 165;
    static constexpr int32 kJumpState = 6;
    static constexpr int32 kHelmsmanRow = 1;
    static constexpr int32 kRoosterRow = 2;
    static constexpr uint32 kCardStatueFlag = 0x20000000u;
    static constexpr uint32 kMeritCoins = 135;

    AirshipFlyby(gkEnv* env, StorybookSceneController* owner);
    ~AirshipFlyby() override;

    void Update(float dt) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

    /// The layer names, in the order of `Layer`.
    static const char* GetLayerName(int32 layer);
    int32 GetLayerIndex(int32 layer) const { return m_layers[layer]; }
    f32 GetSavedDepth(int32 layer) const { return m_layerDepths[layer]; }
    const tbVector3& GetShipPosition() const { return m_pos; }
    f32 GetBobX() const { return m_bobXOffset; }
    f32 GetBobY() const { return m_bobYOffset; }
    f32 GetDepthShift() const { return m_shift; }

private:
    void StartMove(uint32 curveX, f32 timeX, uint32 curveY, f32 timeY, const tbVector3& to);
    void AdvanceMove();
    tbVector3 MovePosition() const;
    void UpdateBob();
    void PlaceLayers(bool withDepth);
    void PlacePlayers();
    AirshipCrewMember* Crew(int32 row) const { return GetCrew(row); }

    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_moveX;
    tbTween m_moveY;
    tbVector3 m_playerOffset;
    tbVector3 m_pos;
    int32 m_layers[kLayerCount] = {-1, -1, -1, -1, -1, -1};
    f32 m_layerDepths[kLayerCount] = {};
    tbTween m_bobY;
    bool m_bobYDown = false;
    f32 m_bobYOffset = 0.0f;
    tbTween m_bobX;
    bool m_bobXBack = false;
    f32 m_bobXOffset = 0.0f;
    f32 m_depthFrom = 0.0f;
    f32 m_depthTo = 0.0f;
    f32 m_arriveTime = kArriveTime;
    f32 m_shift = 0.0f;
};
