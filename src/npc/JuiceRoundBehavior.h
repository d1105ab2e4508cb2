#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

class tbActorComponent;
class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// The barkeep's juice round ("juiceRound"): when his talk reaches "TriggerJuiceRound", twelve
/// patrons walk in from both sides, three barrels roll in, the king and his partners drain them
/// one after another while the crowd cheers, the empty barrels roll away and the barkeep hands
/// the king item 194. Every beat runs off the state clock with the players under script.
class JuiceRoundBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(JuiceRoundBehavior)

public:
    enum State : int32 {
        kState_Idle = 0,
        kState_WaitDialogue = 1,
        kState_Crowd = 2,
        kState_Barrels = 3,
        kState_Drink = 4,
        kState_BarrelsLeave = 5,
        kState_Reward = 6,
    };
    static constexpr int32 kPatronCount = 12;
    static constexpr int32 kBarrelCount = 3;
    static constexpr int32 kRewardItem = 194;
    /// uSubWeaponCollected: the reward was collected.
    static constexpr uint64 kRewardBit = uint64(1) << 34;
    static constexpr const char* kDoneLine = "barkeep_complete_01";
    static constexpr const char* kTrigger = "TriggerJuiceRound";
    static constexpr const char* kBarrelBundle = "objects/juiceBarrel.anb";
    static constexpr int32 kPasserbyRectType = 143;

    explicit JuiceRoundBehavior(const Context& context);
    ~JuiceRoundBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateCrowd(f32 t);
    void UpdateBarrels(f32 t);
    void UpdateDrink(f32 t);
    void UpdateBarrelsLeave(f32 t);
    void OnEvent(int32 code) override;

    tbActorComponent* GetPatron(int32 i) const { return (i >= 0 && i < kPatronCount) ? m_patrons[i] : nullptr; }
    tbActorComponent* GetBarrel(int32 i) const { return (i >= 0 && i < kBarrelCount) ? m_barrels[i] : nullptr; }
    tbActorComponent* GetBarrelBreak(int32 i) const {
        return (i >= 0 && i < kBarrelCount) ? m_barrelBreaks[i] : nullptr;
    }

private:
    void LineUpPatrons();
    void RollInBarrels();
    void PlayArrivedPatrons(const char* name);
    void PatronsDrink(f32 maxX);
    void DrainBarrel(int32 b);
    void HideBreak(int32 b);
    void EndRound();
    void PlayAll(const char* name, int32 loops = -1, f32 speed = 1.0f);
    tbVector3 CameraCentre() const;
    f32 ViewWidth() const;
    static void SetPasserbysEnabled(tbEnv* env, bool on);

    tbActorComponent* m_patrons[kPatronCount] = {};
    bool m_patronLeft[kPatronCount] = {};
    tbActorComponent* m_barrels[kBarrelCount] = {};
    tbActorComponent* m_barrelBreaks[kBarrelCount] = {};
    tbPhysicsComponentBox2D* m_barrelBodies[kBarrelCount] = {};
    bool m_barrelStopped[kBarrelCount] = {};
    bool m_barrelShaken = false;
    bool m_armsCrossed = false;
    tbVector3 m_centre;
};
