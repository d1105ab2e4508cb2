#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/WaterSurfaceFloat.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class WaterListener;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A floating pad that heroes stand on and bounce from: it keeps to the water's surface (and
/// falls where there is none), dips a little while stood on and plays its "depress" when it
/// is bounced on or struck. Entity type 339.
class Lilypad : public tbActor, public tbStateListener, public CombatListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 339;
    static constexpr const char* kBundle = "objects/lilypad.anb";
    enum State : int32 { kState_Rest = 0, kState_Bounced = 1, kState_Struck = 2 };
    static constexpr f32 kDefaultBounceSpeed = 42.0f;
    static constexpr f32 kBounceTime = 0.46666667f;
    static constexpr f32 kBounceHeightScale = 6.5f;
    static constexpr f32 kBounceHeightBase = 9.5f;
    static constexpr f32 kDip = 0.1f;
    /// The pad floats with this point, below its place, on the surface.
    static constexpr f32 kWaterline = -0.8f;
    static constexpr uint32 kWaterCategories = kPhysCategory_Kill | kPhysCategory_Water;
    static constexpr int32 kBounceFrames = 2;

    Lilypad(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Lilypad() override;

    /// A hero or an enemy bounced off the pad.
    void Bounce();
    f32 GetBounceSpeed() const { return m_bounceSpeed; }
    f32 GetBounceTime() const { return m_bounceTime; }
    /// The bounce speed of a pad with that "bounceHeight"; 0 or less keeps the default.
    static f32 BounceSpeedFor(f32 bounceHeight);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    const tbVector3& GetDipOffset() const { return m_dipOffset; }
    int32 GetBounceCountdown() const { return m_bounceCountdown; }
    WaterSurfaceFloat::Result GetLastResult() const { return m_lastResult; }

private:
    void SetDip(const tbVector3& dip);

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_stoodOn = 0;
    int32 m_bounceCountdown = 0;
    tbVector3 m_dipOffset;
    tbVector3 m_baseOffset;
    f32 m_bounceSpeed = kDefaultBounceSpeed;
    f32 m_bounceTime = kBounceTime;
    WaterListener* m_pWater = nullptr;
    WaterSurfaceFloat m_float;
    WaterSurfaceFloat::Result m_lastResult = WaterSurfaceFloat::kResult_Dry;
};
