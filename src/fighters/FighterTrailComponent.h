#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class Player;

/// The dust trail of a leading fighter: while it is on it throws coloured puffs out of the
/// fighter, first a spinning pair for a second, then one puff every kEmitInterval on the side
/// away from the fighter's motion. It draws nothing itself; the puffs are debris pieces.
class FighterTrailComponent : public tbComponent {
    TB_COMPONENT_TYPE(FighterTrailComponent)

public:
    static constexpr f32 kEmitInterval = 0.05f;
    static constexpr f32 kBurstTime = 1.0f;
    static constexpr f32 kRadius = 0.6f;
    /// Radians a second the burst spins.
    static constexpr f32 kBurstSpin = 30.0f;
    /// A move this short since the last puff counts as standing still.
    static constexpr f32 kStillDistance = 0.1f;

    /// `owner` whose position the puffs follow (may be null: nothing is thrown).
    explicit FighterTrailComponent(Player* owner);

    void Update(float dt) override;
    /// Every switch from off to on starts a fresh burst.
    void SetActive(bool on);
    bool IsActive() const { return m_active; }
    /// ARGB.
    void SetColor(uint32 color) { m_color = color; }
    uint32 GetColor() const { return m_color; }
    /// The puffs' size (kRadius unless the fighter gives its own).
    void SetRadius(f32 radius) { m_radius = radius; }
    f32 GetRadius() const { return m_radius; }
    Player* GetOwner() const { return m_owner; }
    f32 GetBurstTime() const { return m_burstTime; }
    f32 GetAngle() const { return m_angle; }
    /// The puffs thrown so far.
    int32 GetPuffCount() const { return m_puffCount; }

private:
    void Puff(const tbVector3& centre, f32 angle);

    Player* m_owner;
    bool m_active = false;
    f32 m_emitTimer = 0.0f;
    f32 m_burstTime = 0.0f;
    f32 m_angle = 0.0f;
    tbVector3 m_lastPosition;
    uint32 m_color = 0xffffffffu;
    f32 m_radius = kRadius;
    int32 m_puffCount = 0;
};
