#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A glowing ball that heroes knock about: struck, it flies up in an arc and, as soon as it
/// stops rising, holds still for a moment and bursts into four waves of light along the axes.
/// A downward thrust in the air slams it down instead: it bounces at most twice along the
/// floor and lies still without bursting.
class GhostOrb : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 175;
    static constexpr const char* kBundle = "objects/ghostOrb.anb";
    static constexpr f32 kGravity = -64.0f;
    static constexpr uint32 kDefenseMask = 2;
    static constexpr f32 kBurstFreeze = 0.2f;
    static constexpr f32 kWaveSpeed = 27.0f;
    static constexpr f32 kWaveStart = 0.6f;
    static constexpr f32 kFloorSpeed = 4.0f;
    static constexpr int32 kMaxBounces = 2;

    static constexpr uint32 kAnswer_Knock = 0x101;
    static constexpr uint32 kAnswer_Charge = 0x40001;
    static constexpr uint32 kAnswer_Thrust = 0x41;

    enum Sound : int32 { kSound_Hit = 374, kSound_Burst = 450 };

    /// Only the x of `direction` is read: negative faces the orb left. Without a spawn point
    /// (a boss throws it) it starts moving at (x * 2, 18).
    GhostOrb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    /// Struck, the orb takes no damage.
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    /// The four light waves and their shake and sound.
    void Burst();

    bool IsSpent() const { return m_spent != 0; }
    int32 GetBounces() const { return m_bounces; }
    f32 GetFreezeTime() const { return m_freezeTime; }
    const tbVector3& GetSavedVelocity() const { return m_savedVelocity; }
    int32 GetAttackerIndex() const { return m_attackerIndex; }
    tbVector3 GetVelocity() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_pPhysics; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void SetVelocity(const tbVector3& velocity);

    tbPhysicsCharacterBox2D* m_pPhysics = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_spent = 1;
    uint8 m_bounces = 0;
    tbVector3 m_savedVelocity;
    f32 m_freezeTime = 0.0f;
    int32 m_attackerIndex = -1;
};
