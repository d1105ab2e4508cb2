#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class gkEnvPlayer;
class tbActor;
class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbTexture;

/// A hero's shadow double: a second copy of the hero's sprite, in one of two flickering
/// palettes, standing a fixed distance in front of the hero, mirroring its poses frame by frame
/// and carrying a copy of its current attack so that it strikes together with the hero. When
/// the hero turns, the shadow slides through to the other side, blinking (and, for the first
/// hero, harmless) while it moves. It may collect pickups it touches for the hero, and a boss's
/// shadow can be struck.
class ShadowRuzezeComponent : public tbComponent, public CombatListener {
public:
    enum Mode : int32 { kMode_Follow = 0, kMode_Warning = 1, kMode_ComingOut = 2, kMode_GoingBack = 3 };
    static constexpr f32 kStep = 1.0f / 60.0f;
    static constexpr f32 kFlickerStep = 8.0f / 60.0f;
    static constexpr f32 kFollowSpeed = 6.5f, kSlowSpeed = 3.0f;
    static constexpr f32 kOffsetX = 6.4f, kDepth = -2.2f;
    static constexpr f32 kMaxDamage = 1.0f;

    /// A hero's shadow: the hero's pickups can be collected by it.
    ShadowRuzezeComponent(tbAnimComponent* source, const char* bundle, gkEnvPlayer* player, CombatCore* sourceCombat,
                          tbPhysicsComponentBox2D* physics, tbEnv* env);
    /// A shadow of another owner (a boss): it collects nothing.
    ShadowRuzezeComponent(tbAnimComponent* source, const char* bundle, tbActor* owner, CombatCore* sourceCombat,
                          tbPhysicsComponentBox2D* physics, tbEnv* env);
    ~ShadowRuzezeComponent() override;

    void Update(float dt) override;
    /// On: the shadow comes out of the hero. Off: it goes back, hidden and harmless.
    virtual void SetEnabled(bool on);

    /// A palette of its own; null goes back to taking the hero's.
    void SetPalette(const tbTexture* palette);
    void SetFlickerPalettes(int32 first, int32 second);
    /// Switches the shadow off after `seconds`; a running timer is kept.
    void StartOffTimer(f32 seconds);
    void DeferOwnUpdate() { m_deferOwnUpdate = true; }
    /// Plays a sequence of the shadow's own once; it stops mirroring until that ends.
    void PlayOwnAnim(const char* sequence);
    void SetCollectPickups(bool on) { m_collectPickups = on; }
    /// How long an enabled shadow stays out before it switches itself off; 0 for no limit.
    void SetDuration(f32 seconds) { m_lifeLeft = seconds; }
    f32 GetLifeLeft() const { return m_lifeLeft; }
    void SetUpgraded(bool on) { m_upgraded = on; }
    bool IsUpgraded() const { return m_upgraded; }
    /// Set by the first update of an enabled shadow: one that never ran may be taken back unseen.
    bool IsArmed() const { return m_armed; }
    /// With `togglePalette` the shadow swaps to the other flicker palette.
    void SetAnimResource(const char* bundle, bool togglePalette);
    /// The shadow can be struck (it never loses health): a defence and an attack box.
    void MakeHittable();

    // Owners write the mode while the shadow is on (warning, sent back).
    void SetMode(int32 mode) { m_mode = mode; }
    int32 GetMode() const { return m_mode; }
    bool IsEnabled() const { return m_enabled; }
    f32 GetDistance() const { return m_distance; }
    int32 GetNodeRule() const { return m_nodeRule; }
    bool WasHit() const { return m_wasHit; }
    void ClearWasHit() { m_wasHit = false; }
    bool IsHittable() const { return m_hittable; }
    bool IsPlayingOwn() const { return m_playingOwn; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }
    int32 GetLastAttackId() const { return m_lastAttackId; }
    const tbVector3& GetOffset() const { return m_offset; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

private:
    void Init(const char* bundle);
    void CollectPickups();
    void Flicker();
    /// The shadow's own stand when the hero's frame is no shadow frame.
    void TestFrameNode();
    /// Returns whether the shadow stands settled at its place.
    bool CopyStep(f32 dt);
    void MirrorAttack(bool settled);
    const tbTexture* FlickerPalette(int32 which) const;

    tbEnv* m_env;
    tbAnimComponent* m_source;
    tbAnimComponent* m_anim = nullptr;
    bool m_enabled = false;
    bool m_customPalette = false;
    bool m_deferOwnUpdate = false;
    int32 m_mode = kMode_Follow;
    bool m_playingOwn = false;
    bool m_wasHit = false;
    f32 m_tickTimer = 0.0f;
    f32 m_offTimer = 0.0f;
    f32 m_distance = 0.0f;
    gkEnvPlayer* m_player = nullptr;
    tbActor* m_owner = nullptr;
    CombatCore m_combat;
    CombatCore* m_sourceCombat;
    int32 m_lastAttackId = 0;
    f32 m_flickerTimer = 0.0f;
    tbVector3 m_offset;
    int32 m_flickerPalettes[2] = {0, 0};
    bool m_collectPickups = false;
    int32 m_nodeRule = 1;
    tbPhysicsComponentBox2D* m_physics;
    bool m_hittable = false;
    bool m_armed = false;
    bool m_upgraded = false;
    f32 m_lifeLeft = 0.0f;
};
