#pragma once

#include <vector>

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "sound/tbSoundComponent.h"

class ProjectileTracker;
class tbAnimComponent;
class tbEnv;

/// The alchemist's chaining component bomb: a short blast on the spot that, while its sprite
/// shows the "chain" marker, links with any other chain bomb whose reach it is in. The other
/// one grows a stage and this one disappears into it; a chain that reaches its third stage ends
/// in a core blast of four projectiles along the axes and an ellipse of eight explosions.
class ExplosionChain : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 218;
    static constexpr int32 kProjectileTypeKey = 461;
    static constexpr int32 kCoreStage = 3;

    static const AttackDef kChainAttack;
    static const AttackDef kChainAttackBattle;
    static const AttackDef kChainProjectileAttack;
    static const AttackDef kChainProjectileAttackBattle;

    ExplosionChain(tbEnv* env, const tbVector3& position, int32 playerIndex, bool battle);
    ~ExplosionChain() override;

    void Update(float dt) override;
    void OnBattleOver() override;

    /// Raises the stage: stage 2 and 3 restart their sequence with a fresh attack.
    void Advance();
    /// True while the sprite shows the "chain" marker and the point is within reach
    /// (1.6, 2.8 at stage 2).
    bool IsInChainRange(const tbVector3& point) const;
    /// Advances the first other live chain whose reach holds this one; false when none does.
    bool LinkToNeighbour();
    void EnableSelfAdvance();
    void SetKnockbackX(f32 x);
    /// The projectiles of the core blast go into the owner's tracker while the owner lives.
    void SetTracker(tbActor* owner, ProjectileTracker* tracker);

    int32 GetStage() const { return m_stage; }
    int32 GetChainWindow() const { return m_chainWindow; }
    bool IsBattle() const { return m_battle; }
    bool HasFiredCore() const { return m_coreFired; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() { return m_combat; }
    /// Where the latest chains were made, oldest first (the most recent kRecentCount).
    static const std::vector<tbVector3>& GetRecent() { return s_recent; }
    static void ClearRecent() { s_recent.clear(); }
    static constexpr size_t kRecentCount = 64;

    /// Every sound event the chain has played, oldest first.
    const std::vector<int32>& GetPlayedSounds() const { return m_played; }

private:
    void PlaySound(int32 event);
    void Shake(f32 magnitude, f32 seconds);
    void FreshAttack();
    void FireCore();
    void FireProjectiles();
    bool IsVersus() const;

    f32 m_baseZOffset = -1.0f;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore m_combat;
    f32 m_linger = 0.0f;
    int32 m_chainWindow = 0;
    tbSoundComponent m_sound;
    uint8 m_stage = 1;
    bool m_selfAdvance = false;
    f32 m_autoTimer = 0.0f;
    bool m_battle;
    ProjectileTracker* m_pTracker = nullptr;
    tbActorRef m_trackerOwner;
    bool m_coreFired = false;
    std::vector<int32> m_played;

    static std::vector<tbVector3> s_recent;
};
