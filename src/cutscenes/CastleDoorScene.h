#pragma once

#include "core/tbTypes.h"
#include "cutscenes/BossIntroScene.h"

/// The introduction of the first world's boss: the airship brings the players to a chained
/// castle door; they jump down, walk up, cross their arms, bash the door until it bursts at the
/// fifth hit and walk in through the doorway.
class CastleDoorScene final : public BossIntroScene {
public:
    enum State : int32 {
        kState_WaitForShip = 0,
        kState_WalkUp = 1,
        kState_ArmsCrossed = 2,
        kState_Bash = 3,
        kState_WalkIn = 4,
    };
    static constexpr int32 kDoorLayerCount = 8;
    static constexpr int32 kHitsToBurst = 5;

    /// What one hit does to the door: the layer it hides, its debris, the door's own jitter
    /// and the camera shakes that follow (a zero magnitude leaves a value as it was).
    struct HitRow {
        const char* hideLayer;
        f32 burstWidth, burstHeight;
        int32 burstCount;
        f32 doorShake, doorShakeTime;
        f32 shakeA, shakeATime, shakeB, shakeBTime;
        int32 sound;
    };
    static const HitRow& GetHitRow(int32 hit);

    CastleDoorScene(gkEnv* env, StorybookSceneController* owner);
    ~CastleDoorScene() override;

    void OnEnterState() override;
    void UpdateState() override;

    static const char* GetDoorLayerName(int32 i);
    int32 GetDoorLayer(int32 i) const { return m_doorLayers[i]; }
    f32 GetDoorShakeTime() const { return m_doorShakeTime; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }

private:
    void UpdateBash();
    void OnHit();
    void UpdateWalkIn();

    int32 m_doorLayers[kDoorLayerCount] = {};
    int32 m_bashFrames = 0;
    f32 m_doorShakeTime = 0.0f;
    tbVector3 m_doorOffset;
};
