#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/Pickup.h"
#include "scene/tbActorRef.h"

/// The gems a hero scatters when it dies (and other scatterings of a money amount): worth a
/// given amount, they bounce along the ground for a while and then blink away. Amounts are
/// 32-bit throughout, so a large scattering is split into gems, never wrapped.
class BounceGemPickup : public Pickup {
public:
    static constexpr int32 kTypeKey = 441;
    static constexpr uint32 kGemValue = 1250;
    static constexpr const char* kBundle = "objects/deathGem.anb";
    enum State : int32 { kState_Bouncing = kState_Sliding, kState_Fading = 36 };
    enum SpawnFlag : uint32 {
        kSpawn_Bubble = 0x1,
        kSpawn_Hover = 0x2,
        kSpawn_HandToFirst = 0x4,
        kSpawn_LowThrow = 0x8,
        kSpawn_Slide = 0x10,
        kSpawn_AlongSpread = 0x20,
        kSpawn_HandAfterLanding = 0x80,
        kSpawn_HalfWidth = 0x100,
        kSpawn_ShortLife = 0x200,
    };

    BounceGemPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, uint32 value, bool shortLife);

    static BounceGemPickup* Spawn(tbEnv* env, const tbVector3& position, uint32 value, f32 spread, uint32 flags,
                                  const tbVector3& velocity);
    /// Gems of at most 1250 each, largest first; returns how many were made.
    static int32 SpawnAmount(tbEnv* env, const tbVector3& position, uint32 amount, f32 spread, uint32 flags,
                             const tbVector3& velocity);
    /// The death scattering: more than four whole gems go round a circle, the rest is thrown.
    /// Returns how many gems were made.
    static int32 Scatter(tbEnv* env, const tbVector3& position, uint32 amount, f32 spread, uint32 flags);

    bool ApplyTo(Player* collector) override;
    void UpdateTimeout() override;
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateBouncing(const f32 t);
    void UpdateAttracted();
    void OnExitState() override;
    void OnCollision(const tbCollisionContact& contact) override;

    uint32 GetValue() const { return m_value; }
    f32 GetLifetime() const { return m_lifetime; }
    void SetLifetime(f32 seconds) { m_lifetime = seconds; }
    void SetSeekDelay(f32 seconds) { m_seekDelay = seconds; }
    /// The death drop gives lying gems a new size when they join a later loss.
    void SetSizeFactor(f32 factor);
    f32 GetSizeFactor() const { return m_sizeFactor; }
    /// The stored velocity a new bounce takes (what the bounce rules change).
    void Bounce();

private:
    bool NearViewBottom() const;

    tbActorRef m_seekTarget;
    f32 m_lifetime = 0.0f;
    uint32 m_value = 0;
    f32 m_seekDelay = 0.0f;
    f32 m_sizeFactor = 1.0f;
};
