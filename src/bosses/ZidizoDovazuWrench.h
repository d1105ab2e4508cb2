#pragma once

#include "bosses/ZidizoDovazuShot.h"

/// The pumbis knight's thrown wrench. A straight one (mode 0) flies out for 0.75 s, then homes in
/// on the knight at its throw speed and is caught within 1.0 of him; a lobbed one (mode 1) and
/// the variant's throws (mode 2) fall under their gravity until they leave the screen. Hits
/// clank off it. It has no body: it moves itself, by a midpoint step.
class ZidizoDovazuWrench final : public ZidizoDovazuShot {
public:
    static constexpr int32 kTypeKey = 359;
    enum Mode : int32 { kMode_Straight = 0, kMode_Lob = 1, kMode_Variant = 2, kMode_Return = 3 };
    enum State : int32 { kState_Fly = 0, kState_Gone = 1 };
    static constexpr f32 kOutTime = 0.75f;
    static constexpr f32 kCatchDistanceSq = 1.0f;
    static constexpr f32 kLobGravity = -64.0f, kVariantGravity = -48.0f;
    static const AttackDef kAttack;
    static constexpr const char* kBundle = "enemies/zidizoDovazu.anb";

    ZidizoDovazuWrench(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 mode);

    /// The gravity of a throw mode (zero for the straight throw and the return).
    static tbVector3 GravityFor(int32 mode);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetMode() const { return m_mode; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetSpeed() const { return m_speed; }

private:
    int32 m_mode = kMode_Straight;
    f32 m_speed = 0.0f;
    tbVector3 m_gravity;
};
