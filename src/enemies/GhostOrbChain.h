#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class EntitySplineComponent;
class tbAnimComponent;
class tbSoundComponent;

/// A glowing orb hanging on a chain from a fixed anchor. It never takes damage: a hero's blow
/// flashes it out of sight for a second, sends four light waves out for that hero and sets it
/// swinging, the swing bouncing between limits that close in as it dies away. Placed with a
/// path, orb, chain and anchor travel along it; with "BOSS" the path waits for SetPathSpeed.
class GhostOrbChain final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 401;
    static constexpr const char* kBundle = "objects/ghostOrbTethered.anb";
    static constexpr const char* kWaveBundle = "effects/lightWave.anb";
    enum : int32 { kOrbState_Hanging = 0, kOrbState_PhasedOut = 1 };
    static constexpr int32 kMaxLinks = 20;
    enum Sound : int32 { kSound_Burst = 450, kSound_Hit = 801 };  // "EFFECT_WIZARD_FIRE", "..._LANTERN_HIT"
    static constexpr uint32 kAnswer_Knock = 0x101, kAnswer_Charge = 0x40001, kAnswer_Thrust = 0x41;
    static constexpr f32 kHitSpeed = 5.0f, kChargeHitSpeed = 20.0f;

    GhostOrbChain(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~GhostOrbChain() override;

    void OffsetStoredPositions(const tbVector3& offset) override;

    /// With a path: lets it run at `value` times its speed (negative runs it backward).
    void SetPathSpeed(f32 value);
    void SetHittable(bool on) { m_hittable = on; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The links below the base link that a chain of `height` tiles holds, kept to what fits.
    static int32 LinkCountFor(f32 height);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetLinkCount() const { return m_linkCount; }
    tbAnimComponent* GetLink(int32 i) const { return i >= 0 && i < kMaxLinks ? m_links[i] : nullptr; }
    f32 GetSwingAngle() const { return m_swingAngle; }
    f32 GetSwingSpeed() const { return m_swingSpeed; }
    f32 GetSwingDir() const { return m_swingDir; }
    f32 GetSwingMargin() const { return m_swingMargin; }
    f32 GetSwingFactor() const { return m_swingFactor; }
    int32 GetBounces() const { return m_bounces; }
    int32 GetHitPlayer() const { return m_hitPlayer; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    bool HasPath() const;
    bool IsPathPaused() const;
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void Burst();
    void SwingStep(f32 dt);
    void PlaceChain();
    void ShowAll(bool orbVisible);

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    bool m_hittable = true;
    f32 m_swingDir = 0.0f;
    int32 m_linkCount = 0;
    tbAnimComponent* m_links[kMaxLinks] = {};
    f32 m_chainLength = 0.0f;
    f32 m_swingWidth = 0.0f;
    f32 m_swingHeight = 0.0f;
    tbVector3 m_anchor;
    f32 m_swingAngle = 0.0f;
    tbVector3 m_home;
    EntitySplineComponent* m_path = nullptr;
    bool m_halfTile = false;
    bool m_chainBack = false;
    f32 m_swingSpeed = 0.0f;
    int32 m_hitPlayer = -1;
    f32 m_swingMargin = 0.0f;
    int32 m_bounces = 0;
    f32 m_swingFactor = 0.0f;
    f32 m_blinkTime = 0.0f;
    bool m_bossPath = false;
};
