#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The reaper hero's glowing stone: it flies diagonally at a fixed speed, bounces off walls,
/// floors, ceilings and the edges of the view, trails three blinking afterimages, cycles its
/// palettes and bursts after its flight time or on a hit. The hero's scythe sends it off anew.
class ReboundStone : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr const char* kBundle = "playerDevedid/reboundStone.anb";
    enum State : int32 { kState_Flying = 0, kState_Burst = 1 };
    static constexpr int32 kTrailLength = 14;
    static constexpr int32 kAfterimageCount = 3;
    static constexpr int32 kPaletteCount = 6;
    static constexpr int32 kPalette_Normal = 427;
    static constexpr int32 kPalette_Upgraded = 433;
    static constexpr f32 kLifetime = 3.0f;
    static constexpr f32 kPaletteStep = 0.13333334f;
    static constexpr f32 kHitCooldown = 0.13333334f;
    static constexpr f32 kSpeedX = 18.0f, kSpeedY = 13.0f;
    /// Under the session's double-speed modifier.
    static constexpr f32 kFastSpeedX = 36.0f, kFastSpeedY = 26.0f;

    /// `direction`'s x sign gives the throw's side; `fallback` is the thrower's position, whose x
    /// is used when the level fills `position`.
    ReboundStone(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& direction,
                 int32 upgraded, f32 baseSpeedX);
    ~ReboundStone() override;

    /// The next hit bursts the stone; it strikes heroes only.
    void MakeFragile();

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    bool CanBeHit(const AttackData&) override { return true; }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    f32 GetDirX() const { return m_dirX; }
    f32 GetDirY() const { return m_dirY; }
    bool IsFragile() const { return m_fragile; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    f32 GetHitCooldown() const { return m_hitCooldown; }
    const tbVector3& GetTrailPoint(int32 i) const { return m_vPosTrail[i]; }
    tbAnimComponent* GetAfterimage(int32 i) const { return m_afterimages[i]; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() { return m_combat; }

private:
    void StepTrail();
    void StepPalette(f32 dt);
    void UpdateFlight();

    tbPhysicsComponentBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    f32 m_lifetime = kLifetime;
    f32 m_flightTime = 0.0f;
    f32 m_dirX = 0.0f, m_dirY = 0.0f, m_dirZ = 0.0f;
    int32 m_upgraded = 0;
    uint8 m_paletteIndex = 0;
    f32 m_paletteTimer = kPaletteStep;
    bool m_fragile = false;
    tbAnimComponent* m_afterimages[kAfterimageCount] = {};
    tbVector3 m_vPosTrail[kTrailLength];
    f32 m_trailTimer = 0.0f;
    f32 m_baseSpeedX = 0.0f;
    f32 m_hitCooldown = 0.0f;
};
