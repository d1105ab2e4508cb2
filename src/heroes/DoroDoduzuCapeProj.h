#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/LanternFlame.h"
#include "scene/tbActor.h"

class AnimTrailComponent;
class tbAnimComponent;
class tbSoundComponent;

/// The fire shot a lantern flame turns into when the king's cape counter throws it back: it
/// flies straight while circling its own path, strikes with a cape attack whose strength grows
/// with its level, and burns out after 1.9 s. Entity type 344.
class DoroDoduzuCapeProj : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 344;
    static constexpr const char* kBundle = "playerZova/capeCounter.anb";
    static constexpr f32 kLifetime = 1.9f;
    static constexpr f32 kDefaultOrbitSpeed = 8.0f;
    static constexpr int32 kTrailCores = 3;
    static const AttackDef kCapeFlameAttack;
    static const AttackDef kCapeFlameStrongAttack;
    static const AttackDef kCapeFinalAttack;

    /// The attack a shot of that level strikes with, and the one its trail copies strike with
    /// (null when its trail does not strike).
    static const AttackDef& AttackForLevel(int32 level);
    static const AttackDef* TrailAttackForLevel(int32 level);
    /// The looping sequence of a level (null for the levels that show only their trail) and
    /// the sequence its trail copies show (null without a trail).
    static const char* AnimForLevel(int32 level);
    static const char* TrailForLevel(int32 level);
    static f32 OrbitRadiusForLevel(int32 level) { return level == 6 ? 0.7f : 1.2f; }

    /// The lantern flame's cast: builds the shot of that row, launches it along x and adds it.
    static tbActor* MakeFromCast(tbEnv* env, const LanternFlame::CastShot& shot);

    DoroDoduzuCapeProj(tbEnv* env, const tbVector3& position, int32 level, uint32 creator, int32 attackId);
    ~DoroDoduzuCapeProj() override;

    void Update(float dt) override;
    /// Sends it off: it faces by vx (the knockback follows) and a purely vertical shot is drawn
    /// turned a quarter up or down.
    void Launch(f32 vx, f32 vy, f32 vz);
    void SetOrbitAngle(f32 radians) { m_orbitAngle = radians; }
    void SetOrbitSpeed(f32 radiansPerSecond) { m_orbitSpeed = radiansPerSecond; }
    void SetLevelAnim(int32 level);
    void SetupAttack(int32 level);

    int32 GetLevel() const { return m_level; }
    uint32 GetCreator() const { return m_creator; }
    int32 GetAttackId() const { return m_attackId; }
    f32 GetAge() const { return m_age; }
    f32 GetOrbitAngle() const { return m_orbitAngle; }
    f32 GetOrbitSpeed() const { return m_orbitSpeed; }
    f32 GetOrbitRadius() const { return m_orbitRadius; }
    const tbVector3& GetCentre() const { return m_centre; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    AnimTrailComponent* GetTrail() const { return m_trail; }
    /// The extra cores on the trail copies; null where the level has none.
    CombatCore* GetTrailCore(int32 i) const { return i >= 0 && i < kTrailCores ? m_trailCores[i] : nullptr; }

private:
    int32 m_level;
    uint32 m_creator;
    int32 m_attackId;
    CombatCore m_combat;
    CombatCore* m_trailCores[kTrailCores] = {};
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    AnimTrailComponent* m_trail = nullptr;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbVector3 m_centre;
    f32 m_orbitAngle = 0.0f;
    f32 m_orbitSpeed = kDefaultOrbitSpeed;
    f32 m_orbitRadius = 1.2f;
    f32 m_age = 0.0f;
};
