#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class Player;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The vortex chest the rirozudo boss tosses at low health: it lands, opens and draws every hero
/// toward it; a hero it touches is shut inside, pays up to 500 money and is let out after a
/// while. Only the boss's anchor (attack type 1 with hit flag 0x1000) breaks it.
class RirozudoRuzezeChest final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 399;
    enum State : int32 {
        kState_Thrown = 0,
        kState_Opening = 1,
        kState_Vortex = 2,
        kState_Closing = 3,
        kState_Holding = 4,
        kState_Breaking = 5
    };
    static constexpr const char* kBundle = "objects/vortexChest.anb";
    static const AttackDef kChestAttack;
    static const AttackDef kReleaseAttack;
    static constexpr f32 kVortexTime = 5.75f;
    static constexpr f32 kHoldTime = 3.5f;
    static constexpr f32 kPayAt = 1.0f;
    static constexpr f32 kHeldLong = 2.0f;
    static constexpr int32 kMoneyTaken = 500;
    static constexpr f32 kPullSpeed = 8.25f, kReaperPullSpeed = 9.75f;
    static constexpr uint32 kBreakHitFlag = 0x1000;
    static constexpr int32 kBreakAttackType = 1;
    /// Heroes in these states are not drawn in: the dead and the two the hero cannot be moved in.
    static constexpr int32 kUnpulledStates[] = {29, 45, 46};

    RirozudoRuzezeChest(tbEnv* env, const tbVector3& position, f32 direction);
    ~RirozudoRuzezeChest() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    bool IsHoldingPlayer() const { return m_state.GetState() == kState_Holding; }
    bool HasHeldPlayerLong() const { return IsHoldingPlayer() && m_state.GetTimeInState() > kHeldLong; }
    /// Frees a held hero with a harmless blow, or shuts an open chest; the release byte is set.
    void ReleaseOnBossDeath();
    /// Draws every active hero that can be moved toward the chest.
    void PullPlayers();
    /// The pull speed of the current save slot's campaign.
    static f32 PullSpeedFor(uint32 campaign);
    /// What a hero with `money` pays when it is held.
    static int32 MoneyTakenFrom(int32 money) { return money < kMoneyTaken ? money : kMoneyTaken; }

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    Player* GetHeldPlayer() const;
    bool IsReleased() const { return m_released; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetVortexSprite() const { return m_pVortex; }

private:
    void Close();

    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pVortex = nullptr;
    tbActorRef m_held;
    bool m_released = false;
    bool m_paid = false;
};
