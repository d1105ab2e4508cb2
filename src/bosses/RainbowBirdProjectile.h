#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"

/// The rainbow bird's fireball. A large ball (kind 0) flies straight, trembles and bursts after
/// 2.0 s into eight cluster balls; a cluster ball (kind 1) flies on its own path, pointed along
/// its motion, and bursts on the hero it strikes. The cluster balls the bird rains may be slashed
/// apart in their first half second.
class RainbowBirdProjectile final : public EnemyShot {
public:
    static constexpr const char* kBundle = "enemies/birdBossRainbows.anb";
    enum Kind : int32 { kKind_Large = 0, kKind_Cluster = 1 };
    static constexpr f32 kBurstAge = 2.0f, kTrembleAge = 1.8f;
    static constexpr int32 kClusterCount = 8;
    static constexpr f32 kClusterSpeed = 15.0f, kClusterSpread = 0.5f;
    /// A slashable ball can be burst this long after it was born.
    static constexpr f32 kSlashWindow = 0.5f;
    static const AttackDef kAttack;

    RainbowBirdProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind,
                          tbVector3 acceleration);

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    void SetHittable(bool on) { m_hittable = on; }
    bool IsHittable() const { return m_hittable; }
    bool IsBursting() const;
    int32 GetKind() const { return m_kind; }
    f32 GetAge() const { return m_age; }
    const tbVector3& GetVelocity() const { return m_velocity; }

    /// The sequence and angle a cluster ball shows for its velocity.
    static const char* Orientation(const tbVector3& velocity, f32* angle);

private:
    void UpdateOrientation();
    void Burst();
    void SplitIntoClusters();

    bool m_hittable = false;
    tbVector3 m_origin;
    f32 m_age = 0.0f;
    int32 m_kind = kKind_Large;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
};
