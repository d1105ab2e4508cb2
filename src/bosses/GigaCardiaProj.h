#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// What the giant card sorceress's crystals release when they burst (type word 414): lanterns
/// that fire shots at the player, spiral orbs that fan out and dash, ring orbs that circle
/// the burst point and fling outward, flame lanterns that drop flames which split into two
/// waves along the floor. They are never hit, and every one ends when she is defeated (or is
/// gone).
class GigaCardiaProj final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 414;
    static constexpr const char* kBundle = "enemies/gigaCardiaCrystal.anb";
    static const AttackDef kAttack;

    enum Kind : int32 {
        kKind_Lantern = 0,
        kKind_Spiral = 1,
        kKind_Ring = 2,
        kKind_FlameLantern = 3,
        kKind_Shot = 4,
        kKind_Flame = 5,
        kKind_Wave = 6,
        kKindCount = 7,
    };
    enum State : int32 { kState_Flight = 0, kState_End = 1, kState_Dash = 2, kState_Pause = 3 };

    /// A kind's look: its sequence and palette (0: none).
    struct KindRow {
        const char* sequence;
        uint16 palette;
    };
    /// The row of `kind`, or null above the last kind (such a projectile keeps
    /// "lanternProjectile" and no palette).
    static const KindRow* GetKindRow(int32 kind);
    /// The seconds a ring orb of a crystal placed in `mode` waits before its pulse begins.
    static f32 RingDelay(int32 mode) { return mode > 0 ? 2.0f * f32(mode - 1) : 0.0f; }
    /// The side offsets of spiral orb `index` across the aim line (+: left of it) and how far
    /// it pulls back along it.
    static f32 SpiralSpread(int32 index);
    static f32 SpiralPullBack(int32 index) { return (index == 0 || index == 3) ? 2.0f : 0.0f; }

    GigaCardiaProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~GigaCardiaProj() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& /*attack*/) override { return 0; }
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    void SetIndex(int32 index) { m_index = index; }
    void SetMode(int32 mode) { m_mode = mode; }
    void SetFlameDelay(f32 seconds) { m_flameDelay = seconds; }
    /// Puts the next shot or flame off by `seconds`.
    void AddToTimer(f32 seconds) { m_timer += seconds; }

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbListNode& GetListNode() { return m_listNode; }
    int32 GetCount() const { return m_count; }
    f32 GetTimer() const { return m_timer; }
    f32 GetRadius() const { return m_radius; }
    int32 GetIndex() const { return m_index; }
    int32 GetMode() const { return m_mode; }
    const tbVector3& GetFanTarget() const { return m_target; }

private:
    void EnterFlight();
    void UpdateFlight(f32 dt);
    void UpdateLantern(f32 dt);
    void UpdateRing(f32 dt);
    void UpdateFlameLantern(f32 dt);
    /// A new projectile of `kind` here, added to the screen.
    GigaCardiaProj* Release(const tbVector3& offset, const tbVector3& velocity, int32 kind);
    /// Vanishes in a puff (the boss was hit into a hop or cancelled her crystals).
    void PoofAway();
    void Remove();

    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    int32 m_kind;
    int32 m_count = 0;
    f32 m_timer = 0.0f;
    int32 m_index = 0;
    tbTween m_tween;
    tbVector3 m_start, m_target;
    f32 m_radius = 0.0f;
    int32 m_mode = 0;
    f32 m_facingSign = 1.0f;
    tbListNode m_listNode;
    f32 m_flameDelay = 0.0f;
    f32 m_frameTime = 0.0f;
};
