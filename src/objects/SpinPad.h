#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "player/JoltSource.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A springy pad that throws what lands on it upward: heroes jolt by its bounce speed
/// ("bounceHeight" x 6.5 + 9.5, 42 without one) and time, enemies rebound by its speed. The pad
/// itself sinks and springs back on each landing from above, flinches when struck and, with a
/// "PATH", rides the level path on a spinning propeller.
/// Entity type 268.
class SpinPad : public tbActor,
                public tbStateListener,
                public CombatListener,
                public tbCollisionListener,
                public JoltSource {
public:
    static constexpr int32 kTypeKey = 268;
    static constexpr const char* kBundle = "objects/spinPad.anb";
    static constexpr const char* kMovingBundle = "objects/movingSpinPad.anb";
    enum State : int32 { kState_Idle = 0, kState_Bounce = 1, kState_Struck = 2 };
    static constexpr f32 kDefaultBounceSpeed = 42.0f;
    static constexpr f32 kBounceHeightScale = 6.5f;
    static constexpr f32 kBounceHeightBase = 9.5f;
    static constexpr f32 kBounceTime = 0.46666667f;
    /// Landings closer together than this play one sound.
    static constexpr f32 kSoundGap = 0.083333336f;
    static constexpr int32 kSound_Bounce = 145;
    /// The slab when the bundle has no collision box.
    static constexpr f32 kHalfWidth = 1.2f, kHalfHeight = 0.3f;

    SpinPad(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~SpinPad() override;

    f32 GetBounceSpeed() const { return m_bounceSpeed; }
    f32 GetBounceTime() const { return m_bounceTime; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    int32 GetState() const { return m_state.GetState(); }
    bool HasPath() const { return m_hasPath != 0; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbAnimComponent* GetPropeller() const { return m_propeller; }
    EntitySplineComponent* GetPathMover() const { return m_pathMover; }
    /// The bounce speed of a pad with that "bounceHeight" (42 for none above 0).
    static f32 BounceSpeedFor(f32 bounceHeight) {
        return bounceHeight > 0.0f ? bounceHeight * kBounceHeightScale + kBounceHeightBase : kDefaultBounceSpeed;
    }

    /// Something came down onto the pad: it sinks and springs back, restarting a bounce or a
    /// flinch under way.
    void Land();
    CombatCore& GetCombat() const { return *m_combat; }

    // JoltSource: what a hero landing on the pad is thrown up with.
    f32 GetJoltSpeed() const override { return m_bounceSpeed; }
    f32 GetJoltTime() const override { return m_bounceTime; }

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    // CombatListener.
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

private:
    int32 m_serial = 0;
    tbVector3 m_startPosition;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_propeller = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent m_lightning;
    LightningFlashComponent m_propellerLightning;
    f32 m_sinceBounce = 10.0f;
    f32 m_bounceSpeed = kDefaultBounceSpeed;
    f32 m_bounceTime = kBounceTime;
    uint8 m_hasPath = 0;
    EntitySplineComponent* m_pathMover = nullptr;
};
