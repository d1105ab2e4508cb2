#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

/// The small hopping enemy with a propeller hat: asleep until a player comes near, it hops
/// toward the player and attacks with a lunge that ends in a skid or with a jumping attack;
/// falling toward a pit it spins its propeller, flies back up and hovers. On the airship it
/// appears only while the hub scene runs; in the ending fly-by it is harmless. Entity type 45.
class PropellerMinion final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 45;
    static constexpr const char* kBundle = "enemies/propellerMinion.anb";
    static constexpr int32 kPalette = 20;
    static constexpr int32 kEndingGameState = 308;
    enum PropellerMinionState : int32 {
        kMinionState_Asleep = 1,
        kMinionState_Ready = 15,
        kMinionState_Hop,
        kMinionState_Fall,
        kMinionState_Land,
        kMinionState_Recover,
        kMinionState_Hover,
        kMinionState_Lunge,
        kMinionState_Skid,
        kMinionState_JumpAttack,
    };
    static constexpr f32 kHopSpeed = 26.0f;
    static constexpr f32 kGravity = -96.0f;
    static const AttackDef kAttack;

    /// A hop at |dx| from the target: its x speed along the facing (0 in place) and the odds out
    /// of 200 of a lunge; false when the target is too far for a hop.
    static bool HopChoice(f32 absDx, f32* speed, int32* odds);
    /// The next attack of a drawn number: 21 (lunge) below the odds, else 23 (jump attack).
    static int32 AttackFor(uint32 draw, int32 odds);
    /// The hover height `t` seconds into a hover from `base`.
    static f32 HoverHeight(f32 base, f32 t);

    PropellerMinion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~PropellerMinion() override;

    void OnWaveStart() override;
    gkEnvPlayer* GetTarget(bool option = false) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    void FaceDefault();

    int32 GetNextAttack() const { return m_nextAttack; }
    f32 GetJumpSpeed() const { return m_jumpSpeed; }
    f32 GetHopCooldown() const { return m_hopCooldown; }
    void SetHopCooldown(f32 seconds) { m_hopCooldown = seconds; }
    bool IsFloorCheck() const { return m_floorCheck; }
    bool IsAirship() const { return m_airship; }
    bool IsEnding() const { return m_ending; }
    /// The airship hub scene is in a state that sends the minion hovering in.
    static bool IsHubHovering();

private:
    bool IsPitBelow() const;
    bool MayMove() const;
    void TurnAbout();
    void UpdateAsleep(f32 t);
    void UpdateReady(f32 t, f32 dt);
    void UpdateHop(f32 t, f32 vy);
    void UpdateFall(f32 t, f32 vy);
    void UpdateSkid();

    f32 m_jumpSpeed = 0.0f;
    f32 m_hopCooldown = 0.6333333f;
    KnockbackComponent m_knockback;
    int32 m_nextAttack = kMinionState_Ready;
    f32 m_hoverBase = 0.0f;
    bool m_spawnerMade = false;
    bool m_floorCheck = false;
    bool m_airship = false;
    bool m_ending = false;
};
