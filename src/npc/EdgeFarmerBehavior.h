#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The farmer at the tower's edge ("edgeFarmer") who admires the reaper's poses: the arms-crossed
/// idle held for a second, or a rail slash held for half a second, near him makes him praise it
/// with a line of its own, and each kind of praise pays 150 gems once.
class EdgeFarmerBehavior : public NPCBehavior {
public:
    /// The hero counts as near closer than this in x.
    static constexpr f32 kNearX = 9.6f;
    static constexpr f32 kPoseSeconds = 1.0f;
    static constexpr f32 kSlashSeconds = 0.5f;
    static constexpr f32 kSlashPraiseSpeed = 1.3f;
    static constexpr uint16 kPraiseTip = 150;
    /// The reaper's rail slash and his arms-crossed idle.
    static constexpr int32 kHeroState_RailSlash = 116;
    static constexpr const char* kHeroPoseSequence = "idleDownArmsCrossed";

    explicit EdgeFarmerBehavior(const Context& context);

    void Update(float dt) override;

    bool IsPraising() const { return m_praising; }
    bool IsPraisingSlash() const { return m_praiseSlash; }
    f32 GetPoseTime() const { return m_poseTime; }
    f32 GetSlashTime() const { return m_slashTime; }

private:
    void StartPraise(const char* key, f32 speed, bool slash, uint32 paidBit);

    bool m_praising = false;
    bool m_wasTalking = false;
    f32 m_poseTime = 0.0f;
    bool m_praiseSlash = false;
    f32 m_slashTime = 0.0f;
};
