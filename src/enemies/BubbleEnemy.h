#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class EndlessSpawner;

/// A large bubble that rises slowly, swaying, and pops on touching a hero or being struck.
/// Levels place it, bubble dragons breathe it out, endless spawners count it; a held bubble
/// stays where it is.
class BubbleEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 23;
    static constexpr const char* kBundle = "enemies/bubbles.anb";
    enum : int32 {
        kBubbleState_Rise = 1,
        kBubbleState_Launched = EnemyEntity::kState_FirstOwn,
        kBubbleState_Held,
    };
    static constexpr f32 kDefaultRiseSpeed = 3.0f, kMaxRiseSpeed = 15.0f;

    BubbleEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 variant = 0);
    ~BubbleEnemy() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Sends it off at `velocity`; it rises again after half a second.
    void Launch(const tbVector3& velocity);
    /// The spawner told when the bubble goes (none allowed).
    void SetSpawner(EndlessSpawner* spawner);
    void SetRiseSpeed(f32 speed) { m_riseSpeed = speed; }
    f32 GetRiseSpeed() const { return m_riseSpeed; }
    f32 GetTopLimit() const { return m_topLimit; }
    f32 GetHomeX() const { return m_homeX; }
    bool IsHeld() const { return m_held; }

private:
    void UpdateRise();
    void RemoveAboveView();
    void SetBodyVelocity(const tbVector3& velocity);
    tbVector3 GetBodyVelocity() const;

    bool m_held = false;
    f32 m_homeX = 0.0f;
    f32 m_topLimit = 0.0f;
    f32 m_swayPhase = 0.0f;
    f32 m_riseSpeed = kDefaultRiseSpeed;
    tbActorRef m_spawner;
};
