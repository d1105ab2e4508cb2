#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/BossIntroScene.h"
#include "math/tbVector3.h"

/// The introduction of the ruins' boss: the players arrive at a door overgrown with vines,
/// gesture, back off, jump and bash the vines twice; the vines shake, the players are startled
/// and stunned and walk off, and the two door wings slide apart.
class VineDoorScene final : public BossIntroScene {
public:
    enum State : int32 {
        kState_WaitForShip = 0,
        kState_WalkUp = 1,
        kState_Impatient = 2,
        kState_BackOff = 3,
        kState_Jump = 4,
        kState_Bash = 5,
        kState_Finale = 6,
    };
    static constexpr int32 kLayerCount = 6;
    static constexpr f32 kWingTravel = 4.8f;

    VineDoorScene(gkEnv* env, StorybookSceneController* owner);
    ~VineDoorScene() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    static const char* GetLayerName(int32 i);
    int32 GetLayer(int32 i) const { return m_vineLayers[i]; }
    int32 GetBashCount() const { return m_bashCount; }
    f32 GetDoorShakeTime() const { return m_doorShakeTime; }

private:
    void UpdateFinale();
    void UpdateDoor();
    /// The king's combo counters are cleared so that the next air bash is allowed; another
    /// hero in front has none.
    void ClearFirstPlayerCombo() const;

    int32 m_vineLayers[kLayerCount] = {};
    tbVector3 m_doorFrom;
    tbVector3 m_doorTo;
    tbTween m_doorTween;
    f32 m_doorShakeTime = 0.0f;
    int32 m_bashCount = 0;
};
