#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class WaterListener;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The rat the king throws with a bomb orb on its back: it lands, runs along the ground, hops
/// over gaps and turns at walls. Struck, it loses the orb, which flies off and bursts; when its
/// own body strikes something, or it has run for 7.0 s, it bursts where it stands. Bounce pads
/// spring it up; kill areas burst it. Entity type 330.
class DoroDoduzuBombRat : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 330;
    static constexpr const char* kBundle = "playerZova/bombRat.anb";
    static constexpr const char* kBattleBundle = "battle/btBombRat.anb";
    enum State : int32 {
        kState_Launched = 0,
        kState_Walk = 1,
        kState_Hop = 2,
        kState_TurnHop = 3,
        kState_Fall = 4,
        kState_Sprung = 5,
        kState_OrbLost = 6,
        kState_Burst = 7,
        kState_Defeated = 8,
        kState_Recalled = 9,
    };
    static constexpr f32 kHalfSize = 0.6f;
    static constexpr f32 kWalkLife = 7.0f, kBattleWalkLife = 4.0f;
    static constexpr f32 kWalkSpeed = 12.0f, kBattleWalkSpeed = 9.0f;
    static constexpr f32 kHopRise = 23.0f, kTurnHopRise = 14.0f;
    static constexpr f32 kFallCap = 42.0f, kWaterFallCap = 10.0f;
    static constexpr f32 kTurnCooldown = 0.23333333f;
    static const AttackDef kAttack;

    struct Def {
        tbVector3 fallback;
        tbVector3 position;
        f32 facing = 0.0f;
        uint32 flags = 0;
        int32 playerIndex = 0;
        bool battle = false;
    };
    /// `fallback` is where it goes when it was thrown into a wall (the thrower's place);
    /// `flags` is the thrower's attack mask.
    DoroDoduzuBombRat(tbEnv* env, const Def& def);
    ~DoroDoduzuBombRat() override;

    void Update(float dt) override;

    void SetLaunchVelocity(const tbVector3& velocity) { m_launch = velocity; }
    const tbVector3& GetLaunchVelocity() const { return m_launch; }
    /// What the versus opponents read as its threat.
    tbVector3 GetHopVelocity() const;
    tbVector3 GetVelocity() const;
    tbVector3 GetGravity() const;
    /// Out and still running with its orb (states below 6).
    bool IsActive() const { return m_state.GetState() < kState_OrbLost; }
    bool IsWalking() const { return m_state.GetState() == kState_Walk; }
    void SetPaletteIndex(int32 index);
    /// A walking rat hops about (true); any other answers false.
    bool TryTurn();
    /// Gone in a blink, unless it has already lost its orb, burst or been defeated.
    void Recall();
    /// The versus king's second press: a walking rat turns about (true); any other answers false.
    bool Redirect() { return TryTurn(); }
    /// Bursts where it stands, unless it has already lost its orb, burst or been defeated.
    void Detonate();

    /// The hit flags a hit of that attack gets: `ownIndex` is the rat's player, `battle` a
    /// versus battle, `fromRat` the attacker is another bomb rat.
    static uint32 HitFlagsFor(int32 type, int32 attackerIndex, int32 ownIndex, bool battle, bool fromRat,
                              uint32 defenseMask);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    bool HasDroppedOrb() const { return m_orbDropped; }
    bool IsBattle() const { return m_battle; }
    f32 GetAge() const { return m_age; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }
    /// The orbs it dropped and the bursts it made, counted for the tests and the log.
    int32 GetBurstCount() const { return m_bursts; }

private:
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }
    bool IsGrounded() const;
    bool BoxBlocked(const tbVector3& centre) const;
    void CapFall();
    void ZeroBlockedSpeed();
    void SetBodyVelocity(const tbVector3& v);
    void TurnAbout();
    void UpdateDespawn();
    void UpdateWalk(f32 t);
    void UpdateHop(f32 t);
    void EnterBlink(f32 gravity, f32 rise);
    void EnterOrbless(int32 s);
    void Burst();
    void DropOrb(const tbVector3& at);

    tbStateComponent m_state;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbPhysicsComponentBox2D* m_sensor = nullptr;
    WaterListener* m_water = nullptr;
    tbVector3 m_launch;
    tbVector3 m_hop;
    uint32 m_flags = 6;
    int32 m_playerIndex = -1;
    f32 m_turnCooldown = 0.0f;
    f32 m_age = 0.0f;
    bool m_battle = false;
    bool m_seen = false;
    bool m_orbDropped = false;
    /// The latest contact of its body was with a block.
    bool m_blockContact = false;
    int32 m_bursts = 0;
};
