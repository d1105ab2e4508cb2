#pragma once

#include "core/tbTypes.h"
#include "cutscenes/BossIntroScene.h"

class tbParticleEffectComponent;

/// The introduction of the tower: the airship is sent away, comes back, holds while the camera
/// shakes and the tower window bursts in a shower of jewel fragments, and leaves; then the
/// players jump in through the broken window. Each middle state waits for the airship to hover
/// again before it moves on.
class TowerWindowScene final : public BossIntroScene {
public:
    enum State : int32 {
        kState_WaitForShip = 0,
        kState_WalkUp = 1,
        kState_ArmsCrossed = 2,
        kState_Wait = 3,
        kState_Impact = 4,
        kState_Burst = 5,
        kState_ShipLeaves = 6,
        kState_Entry = 7,
    };
    static constexpr uint32 kWindowBlocks = 1;

    TowerWindowScene(gkEnv* env, StorybookSceneController* owner);
    ~TowerWindowScene() override;

    void OnEnterState() override;
    void UpdateState() override;

    int32 GetIntactWindow() const { return m_intactWindow; }
    int32 GetBrokenWindow(int32 i) const { return m_brokenWindows[i]; }
    tbParticleEffectComponent* GetFragments() const { return m_fragments; }

private:
    void UpdateWait();
    void UpdateImpact();
    void UpdateShipLeaves();
    void UpdateEntry();

    int32 m_intactWindow = -1;
    int32 m_brokenWindows[2] = {-1, -1};
    tbParticleEffectComponent* m_fragments = nullptr;
};
