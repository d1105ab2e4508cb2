#pragma once

#include "bosses/ZidizoDovazuShot.h"

/// The walking machine's bouncing gear bomb. It bounces on the floor forever (y speed 32 at every
/// landing) and off walls until its fuse runs out; then it flashes for 1.5 s and bursts into four
/// explosions. Players can bat it back. In the variant the first wall bursts it at once.
class ZidizoDovazuGearBall final : public ZidizoDovazuShot {
public:
    enum State : int32 { kState_Armed = 0, kState_Flashing = 1, kState_Burst = 2 };
    static constexpr f32 kGravity = -80.0f, kBounceSpeed = 32.0f;
    static constexpr f32 kFuse = 1.5f, kVariantFuse = 1.1f, kFlashTime = 1.5f, kFlashRate = 0.8f;
    static constexpr uint16 kFlashPalette = 64;
    static const AttackDef kAttack;

    ZidizoDovazuGearBall(tbEnv* env, const tbVector3& position, const tbVector3& velocity);

    void SetFuse(f32 seconds) { m_fuse = seconds; }
    f32 GetFuse() const { return m_fuse; }
    bool IsBursting() const { return m_bursting; }
    tbVector3 GetVelocity() const { return BodyVelocity(); }
    /// One frame of the ball's flight on a body with these contacts; public for the tests.
    void Bounce(bool landed, bool wall);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    f32 m_fuse = kFuse;
    f32 m_flash = 0.0f;
    f32 m_paletteRow = 0.0f;
    bool m_bursting = true;
};
