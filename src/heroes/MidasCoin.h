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
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The spinning coin the first hero's coin relic launches: it rolls along the ground one way,
/// strikes what it meets and bounces off it faster, can be batted back by the hero, and puffs
/// away at a wall, at a breaking blow or where it cannot fit.
class MidasCoin : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 184;
    static constexpr const char* kBundle = "player/midasCoin.anb";
    enum State : int32 { kState_Roll = 0, kState_Puff = 1 };
    static constexpr f32 kRollSpeed = 9.75f, kBouncedRollSpeed = 13.75f;
    static constexpr f32 kHopSpeed = 22.0f;
    /// A wall met this early in the roll does not end it: the coin leaves the hero's hand at one.
    static constexpr f32 kWallGrace = 0.1f;
    /// The batting hit of one coin that unlocks its achievement.
    static constexpr int32 kBatAchievementHits = 5, kBatAchievement = 24;
    static constexpr int32 kAttack_Bat = 5, kAttack_Break = 6;
    static constexpr uint32 kHitFlags_Bounce = 321u, kHitFlags_Plain = 65u;

    /// `directionX` above 0 rolls right; `attackFlags` are the creator's attack mask.
    MidasCoin(tbEnv* screen, const tbVector3& point, f32 directionX, uint32 attackFlags, int32 playerIndex);
    ~MidasCoin() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    bool IsMovingRight() const { return m_right; }
    int32 GetBounceCount() const { return m_bounces; }
    int32 GetBatCount() const { return m_batted; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() { return m_combat; }

private:
    void Hop();

    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    bool m_right = true;
    int32 m_bounces = 0;
    int32 m_batted = 0;
};
