#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/BossIntroScene.h"
#include "math/tbVector3.h"

/// The introduction of the pond's boss: a tree door drops shut as the airship arrives; the
/// players bash it twice without effect and back off, the door rises by itself, the fairies fly
/// off, it slams down again, and the players charge in.
class TreeDoorScene final : public BossIntroScene {
public:
    enum State : int32 {
        kState_WaitForShip = 0,
        kState_WalkUp = 1,
        kState_Bash = 2,
        kState_ArmsCrossed = 3,
        kState_BackOff = 4,
        kState_DoorOpens = 5,
        kState_Charge = 6,
    };
    static constexpr int32 kHitsToGiveUp = 2;
    static constexpr f32 kDoorRise = 4.8f;

    TreeDoorScene(gkEnv* env, StorybookSceneController* owner);
    ~TreeDoorScene() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    const tbVector3& GetDoorPosition() const { return m_doorPos; }
    bool IsDoorMoving() const { return m_doorMoving; }

private:
    void UpdateDoor();
    void UpdateBash();
    void UpdateDoorOpens();
    void UpdateCharge();

    int32 m_doorLayer = -1;
    tbVector3 m_doorFrom;
    tbVector3 m_doorTo;
    tbTween m_doorTween;
    bool m_doorMoving = false;
    bool m_pressPending = false;
    tbVector3 m_doorPos;
};
