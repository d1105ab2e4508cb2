#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbEnv;
class tbTransformComponent;

/// The air bubble that carries a pickup up through water: it follows the pickup's transform,
/// pops when it leaves the water (or is struck, when hittable) and plays its burst before the
/// pickup lets it go.
class BubbleDizadi : public tbComponent, public CombatListener {
    TB_COMPONENT_TYPE(BubbleDizadi)
public:
    static constexpr const char* kBundle = "objects/digPileBubbles.anb";
    static constexpr uint32 kWaterCategory = kPhysCategory_Water;
    static constexpr f32 kHittableAge = 0.25f;

    BubbleDizadi(tbEnv* env, tbTransformComponent* owner, bool side, bool hittable);
    ~BubbleDizadi() override;

    void Update(float dt) override;

    void Pop();
    bool IsIntact() const { return !m_combat.IsDead(); }
    /// The burst has played out (the sprite is hidden).
    bool IsFinished() const;
    bool IsPopped() const { return m_popped; }
    bool GetSide() const { return m_side; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

private:
    tbTransformComponent* m_owner;
    tbEnv* m_env;
    tbAnimComponent* m_sprite = nullptr;
    CombatCore m_combat;
    f32 m_age = 0.0f;
    bool m_popped = false;
    bool m_side;
};
